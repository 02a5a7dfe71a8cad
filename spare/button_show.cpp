// The generic list window `button_show`: the items of a mytext_list on the
// list-window engine; a click chooses an item, whose text goes to the
// caller's buffer and to the clipboard.
#include "lists/lists.h"
#include "model/program.h"
#include "model/text.h"
#include "spare/spare.h"
#include "spare/spare_list.h"

// Place, rows and font, kept from one opening to the next.
spare_list_memory button_show_memory;

int button_show(const mytext *list, mytext *out, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                int16_t *sort_mode, int16_t with_delete) {
  if (bgi_quit_requested()) return list_closed;
  spare_list s(button_show_memory, list, list_bytes, max_glyphs, title, sort_mode, with_delete != 0, subject_name,
               true);
  if (s.desc.count == 0) return list_closed;   // nothing to choose from
  s.desc.chosen = [&s, out, max_glyphs](list_window &, int d) {
    // At most max_glyphs glyphs: the caller sized out for the longest item.
    mystrcpy_lim(out, s.item(d), max_glyphs);
    mytext_toclipboard(out);
  };
  s.desc.on_delete = [](list_window &) { report_message(msg::nothing_selected, nullptr, nullptr); };
  return list_show(s.desc);
}
