// The name catalogue `sbutton_show`: the names of a catalogue list in their
// own order, walked either way and searched; the entry clicked is copied to
// the caller and to the clipboard, and its index is the result.
#include <vector>
#include "lists/list_engine.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"

list_place sbutton_show_place;

namespace {

constexpr size_t max_entries = 65533;
constexpr int fit_margin = 35;   // the catalogue leaves more room at the bottom than the other lists

// Where each entry starts: one after each end mark of the first list_bytes
// bytes; bytes after the last end mark form no entry.
std::vector<const mytext *> entries_of(const mytext *list, uint16_t list_bytes) {
  std::vector<const mytext *> entries;
  if (!list) return entries;
  const mytext *start = list;
  for (int i = 0; i < list_bytes && entries.size() < max_entries; i++)
    if (list[i] == MY_END) {
      entries.push_back(start);
      start = list + i + 1;
    }
  return entries;
}

}   // namespace

int sbutton_show(const mytext *list, mytext *out, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                 int16_t * /*sort_holder: the catalogue has no sort*/, int16_t with_delete) {
  const std::vector<const mytext *> entries = entries_of(list, list_bytes);

  list_descriptor d;
  d.count = static_cast<int>(entries.size());
  d.text = [&entries](int e, int, int) { return entries[static_cast<size_t>(e)]; };
  d.columns = list_columns_one;
  d.sortable = false;
  d.first_order = list_first_order::list_order;
  d.layout = list_icon_layout::near;
  d.search_subject = subject_name;
  d.title = title;
  d.width_rule = list_width_rule::catalogue;
  d.width_factor = max_glyphs;
  d.fit_margin = fit_margin;
  d.font = &ponom_font;
  d.place = &sbutton_show_place;
  d.with_delete = with_delete != 0;
  d.chosen = [&entries, out](list_window &, int e) {
    mystrcpy(out, entries[static_cast<size_t>(e)]);
    mytext_toclipboard(out);   // its own message when the clipboard refuses
  };
  // Unloading a catalogue needs a chosen row, and choosing one closes the
  // window: the icon only says so.
  d.on_delete = [](list_window &) { list_message(in_user_language(msg::nothing_selected), nullptr, nullptr); };
  return list_show(d);
}
