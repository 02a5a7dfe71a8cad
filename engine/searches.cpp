// The free name and feast searches: every row whose search form holds the
// sample, listed in vrika in table order. A short sample can match more
// names than vrika holds; the search then keeps the first vrika_size and
// says that the list was cut.
#include <cstring>
#include "engine/engine.h"
#include "model/expect.h"

const char *const search_cut_text = "Βρέθηκαν πάνω από 996 ονόματα: δείχνονται τα πρώτα 996.";

namespace {

void add_hit(search_outcome &out, int side, int row) {
  if (out.count == vrika_size) {
    out.cut = true;
    return;
  }
  vrika[out.count++] = {static_cast<int16_t>(side), static_cast<int16_t>(row)};
}

// A feast title folded for the search, in a copy of its own.
bool title_holds(const mytext *title, const mytext *sample) {
  mytext folded[feast_row_bytes];
  memcpy(folded, title, sizeof folded);
  folded[feast_row_bytes - 1] = MY_END;   // the loader guarantees an earlier one
  atona(folded);
  return mystrstr(folded, sample) == 1;
}

}   // namespace

search_outcome name_search(mytext *sample) {
  atona(sample);
  search_outcome out{0, false};
  for (int i = 0; i < fixed_name_rows; i++)
    if (mystrstr(sonoma_a[i], sample) == 1) add_hit(out, fixed_side, i);
  for (int i = 0; i < movable_name_rows; i++)
    if (mystrstr(konoma_a[i], sample) == 1) add_hit(out, movable_side, i);
  return out;
}

search_outcome feast_search(mytext *sample) {
  atona(sample);
  search_outcome out{0, false};
  for (int i = 0; i < fixed_feast_rows; i++)
    if (title_holds(seort[i], sample)) add_hit(out, fixed_side, i);
  for (int i = 0; i < movable_feast_rows; i++)
    if (title_holds(keort[i], sample)) add_hit(out, movable_side, i);
  return out;
}

day_month name_hit_date(search_hit h) {
  if (h.side == fixed_side) {
    expect(h.row >= 0 && h.row < fixed_name_rows);
    return kept_day(ssee[santist[h.row]], shown_february);
  }
  expect(h.row >= 0 && h.row < movable_name_rows);
  return static_cast<day_month>(ksee[kantist[h.row]]);
}

day_month feast_hit_date(search_hit h) {
  if (h.side == fixed_side) {
    expect(h.row >= 0 && h.row < fixed_feast_rows);
    return kept_day(ssee[h.row], shown_february);
  }
  expect(h.row >= 0 && h.row < movable_feast_rows);
  return static_cast<day_month>(ksee[h.row]);
}
