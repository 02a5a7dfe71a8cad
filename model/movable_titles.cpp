// Every title each movable feast has had, so that a reminder on a movable
// feast that an older file stored finds its feast's row now.
#include <iterator>
#include "model/text.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

// The movable rows have been numbered three ways. In the first table rows
// 25..29 held Ζωοδόχου Πηγής, Θωμά, Μυροφόρων, Παραλύτου and Mid-Pentecost;
// then Bright Tuesday took row 25, those four moved to 26..29 and
// Mid-Pentecost left; now Mid-Pentecost stands on row 5 again, where
// Cheesefare Saturday stood, which left. Some titles were reworded on the
// way. A record keeps its feast's title as the editor stored it (row 12 with
// the words start-up appends to it), so the title tells the feast whichever
// numbering wrote the record. Here is every title each feast has had, by its
// row now; the table's own titles come first and must stay as the tables
// are built (a test holds them to the loaded table).
constexpr int16_t feast_gone = -1;   // a feast the table no longer has
struct movable_title {
  int16_t row;   // the feast's row now, or feast_gone
  const char *title;
};
const movable_title movable_titles[] = {
    {0, "Κυριακή του Τελώνου και του Φαρισαίου"},
    {1, "Κυριακή του Ασώτου"},
    {2, "Τσικνοπέμπτη"},
    {3, "Ψυχοσάββατο (Σάββατο της Απόκρεω)"},
    {4, "Κυριακή της Απόκρεω"},
    {5, "Μεσοπεντηκοστή"},   // row 29 of the first table
    {6, "Κυριακή της Τυρινής"},
    {7, "Καθαρά Δευτέρα"},
    {8, "Α' Χαιρετισμοί της Θεοτόκου"},
    {9, "Σάββατο του Αγίου Θεοδώρου του Τήρωνος"},
    {10, "Κυριακή της Ορθοδοξίας"},
    {11, "Κυριακή του Αγίου Γρηγορίου του Παλαμά"},
    {12, "Γ' Κυριακή των Νηστειών (Κυρ. Σταυροπροσκυνήσεως)"},
    {13, "Κυριακή του Αγίου Ιωάννου της Κλίμακος"},
    {14, "Κυριακή της Οσίας Μαρίας της Αιγυπτίας"},
    {15, "Σάββατο του Λαζάρου"},
    {16, "Κυριακή των Βαΐων"},
    {17, "Μεγάλη Δευτέρα"},
    {18, "Μεγάλη Τρίτη"},
    {19, "Μεγάλη Τετάρτη"},
    {20, "Μεγάλη Πέμπτη"},
    {21, "Μεγάλη Παρασκευή"},
    {22, "Μεγάλο Σάββατο"},
    {23, "Άγιο Πάσχα - Η Ανάσταση του Κυρίου"},
    {24, "Δευτέρα της Διακαινησίμου"},
    {25, "Λαμπροτρίτη - Αγίων Ραφαήλ, Νικολάου και Ειρήνης των εν Λέσβω"},
    {26, "Παρασκευή της Διακαινησίμου - Ζωοδόχου Πηγής"},   // row 25 of the first table
    {27, "Κυριακή του Θωμά"},   // row 26 of the first table
    {28, "Κυριακή των Μυροφόρων"},   // row 27 of the first table
    {29, "Κυριακή του Παραλύτου"},   // row 28 of the first table
    {30, "Κυριακή της Σαμαρείτιδος"},
    {31, "Κυριακή του Τυφλού"},
    {32, "Ανάληψη του Κυρίου"},
    {33, "Κυριακή των Αγίων Πατέρων της Α' Οικουμενικής Συνόδου"},
    {34, "Ψυχοσάββατο της Πεντηκοστής"},
    {35, "Κυριακή της Πεντηκοστής"},
    {36, "Δευτέρα του Αγίου Πνεύματος"},
    {37, "Κυριακή των Αγίων Πάντων"},
    {38, "Αγίου Γεωργίου του Τροπαιοφόρου"},
    {39, "Κυριακή των Αγίων Προπατόρων"},
    {40, "Εορτή της Χλόης"},
    {41, "Αγίου Μάρκου του Αποστόλου και Ευαγγελιστού"},
    // Earlier wordings.
    {12, "Γ' Κυριακή των Νηστειών (Kυρ. Σταυροπροσκηνύσεως)"},   // a Latin K, as start-up first appended it
    {23, "Η Ανάσταση του Κυρίου - Το Άγιο Πάσχα"},
    {32, "Η Ανάληψη του Κυρίου"},
    {35, "Η Πεντηκοστή"},
    {40, "Κυριακή της Αγίας Χλόης"},
    // Row 5 until Mid-Pentecost came back, in its two wordings.
    {feast_gone, "Σάββατο της Τυρινής, Μνήμη των εν ασκήσει Οσίων Πατέρων"},
    {feast_gone, "Σάββατο της Τυρινής, των Οσίων Πατέρων των εν ασκήσει"},
};

}   // namespace

std::vector<title_glyphs> movable_title_glyphs() {
  std::vector<title_glyphs> out(std::size(movable_titles));
  for (size_t i = 0; i < out.size(); i++) {
    out[i].row = movable_titles[i].row;
    normtext_tomy(movable_titles[i].title, out[i].glyphs);
  }
  return out;
}

bool place_on_feast(reminder_record &r, const std::vector<title_glyphs> &titles) {
  if (r.reminder_kind != movable_feast_reminder) return true;
  for (const title_glyphs &t : titles) {
    if (mystrcmp(t.glyphs, r.feast_name) != 0) continue;
    if (t.row == feast_gone) return false;
    r.movable_row = t.row;
    return true;
  }
  return true;
}

}   // namespace user_files
