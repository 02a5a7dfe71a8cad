// The layout of the fourteen table files of PINS/, stated once: the loader
// (feast_tables.cpp) reads this table as it is, and the generator
// tools/make_pins.py reads its rows out of this file, so the two cannot
// differ. A file is `rows` rows of `row_bytes` bytes and nothing else;
// 16-bit numbers are little-endian.
#pragma once

enum class pins_kind {
  text,   // mytext, each row holding its 255
  date,   // a day_month
  value,   // a 16-bit number read as it is (Easter distances, a day_month)
  link,   // a signed 16-bit row number of the table `links_into`
};

struct pins_table {
  const char *file;   // in PINS/
  int row_bytes;
  int rows;
  pins_kind kind;
  const char *links_into;   // the table a link names a row of; nullptr for other kinds
};

// In loading order, one table a line in exactly this form (make_pins.py parses it).
inline constexpr pins_table pins_layout[] = {
    {"PIN_SEORTES.dat", 70, 688, pins_kind::text, nullptr},
    {"PIN_SSEE.dat", 2, 688, pins_kind::date, nullptr},
    {"PIN_KEORTES.dat", 70, 43, pins_kind::text, nullptr},
    {"PIN_KSEE.dat", 2, 43, pins_kind::value, nullptr},
    {"PIN_SONOMA.dat", 20, 3290, pins_kind::text, nullptr},
    {"PIN_SANTIST.dat", 2, 3290, pins_kind::link, "PIN_SEORTES.dat"},
    {"PIN_SONOMA_AT.dat", 20, 3290, pins_kind::text, nullptr},
    {"PIN_KONOMA.dat", 20, 308, pins_kind::text, nullptr},
    {"PIN_KANTIST.dat", 2, 308, pins_kind::link, "PIN_KEORTES.dat"},
    {"PIN_KONOMA_AT.dat", 20, 308, pins_kind::text, nullptr},
    {"PIN_SEORT_SONOMA.dat", 20, 3290, pins_kind::text, nullptr},
    {"PIN_SEORT_AA.dat", 2, 3290, pins_kind::link, "PIN_SEORTES.dat"},
    {"PIN_KEORT_KONOMA.dat", 20, 308, pins_kind::text, nullptr},
    {"PIN_KEORT_AA.dat", 2, 308, pins_kind::link, "PIN_KEORTES.dat"},
};
