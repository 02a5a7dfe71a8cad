// The multi-select list window `mulbutton_show`: the generic list window in
// which a click marks or unmarks an item and a right click a run of items;
// accepting hands the marks to the caller.
#include <algorithm>
#include "lists/lists.h"
#include "model/colours.h"
#include "model/program.h"
#include "spare/spare.h"
#include "spare/spare_list.h"
#include "toolkit/tooltips.h"

// Place, rows and font, kept from one opening to the next (apart from button_show's).
spare_list_memory mulbutton_show_memory;

namespace {

constexpr int MARKS_ACCEPTED = -3;   // the engine's result for OK or Return, besides its own

struct marking {
  list_window *w;
  unsigned char *mask;

  // The visible row of display position p, or -1 off the page.
  int row_of(int p) const {
    const int r = w->backward() ? w->first_position() - p : p - w->first_position();
    return r >= 0 && r < w->rows_shown() ? r : -1;
  }

  // A left click on row r: its item marked or unmarked. A marked search hit
  // is underlined in red, as a chosen row is, until the next page paint
  // shows it yellow again.
  void toggle(int r) {
    unsigned char &m = mask[w->data_at_row(r)];
    m = !m;
    if (m) {
      w->paint_row(r, list_look::clicked);
    } else {
      w->repaint_row(r);
      w->hovered = -1;   // the next motion over it gives the hover look again
    }
    refresh();
  }

  // A right click on row r: its item and the items above it in the display
  // order take the other state of the clicked item, up to the first one that
  // has it already or the top of the order.
  void run_to_top(int r) {
    const int step = w->backward() ? 1 : -1;   // towards the top of the order
    int p = w->backward() ? w->first_position() - r : w->first_position() + r;
    const unsigned char target = !mask[w->order[p]];
    do {
      mask[w->order[p]] = target;
      const int row = row_of(p);
      if (row >= 0) w->repaint_row(row);
      p += step;
    } while (p >= 0 && p < w->count() && mask[w->order[p]] != target);
    if (target) w->hovered = -1;
    refresh();
  }

  // The row under the last motion, as the engine's row click takes it.
  bool on_hovered_row(int x, int y) const {
    const list_geometry &g = w->geometry();
    return w->hovered_row() >= 0 && w->hovered_control() == list_control::none && w->counts(x, y) &&
           (w->last_y - g.ly1) / g.rowh == w->hovered_row();
  }

  // What the engine does otherwise: rows, OK and Return. True when taken.
  bool on_event(const SDL_Event &ev) {
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.scancode == SDL_SCANCODE_RETURN) {
      hide_help(hdhlpxt, hdhlpyt);
      w->unhover_row();
      w->accept(MARKS_ACCEPTED);
      return true;
    }
    if (ev.type != SDL_MOUSEBUTTONDOWN) return false;
    const SDL_MouseButtonEvent &b = ev.button;
    if (b.button == SDL_BUTTON_LEFT && w->hovered_control() == list_control::ok && w->counts(b.x, b.y)) {
      hide_help(hdhlpxt, hdhlpyt);
      w->accept(MARKS_ACCEPTED);
      return true;
    }
    const bool row = w->hovered_row() >= 0 && w->hovered_control() == list_control::none;
    if (b.button == SDL_BUTTON_RIGHT && row) {
      run_to_top(w->hovered_row());
      return true;
    }
    if (b.button == SDL_BUTTON_LEFT && on_hovered_row(b.x, b.y)) {
      toggle(w->hovered_row());
      return true;
    }
    return b.button == SDL_BUTTON_LEFT && row;   // a press that does not count on a row does nothing
  }
};

}   // namespace

unsigned char *mulbutton_show(const mytext *list, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                              int16_t *sort_mode, int16_t with_delete) {
  if (bgi_quit_requested()) return nullptr;
  spare_list s(mulbutton_show_memory, list, list_bytes, max_glyphs, title, sort_mode, with_delete != 0, subject_text,
               false);
  if (s.desc.count == 0) return nullptr;   // nothing to mark
  unsigned char *mask = static_cast<unsigned char *>(block_alloc(static_cast<size_t>(s.desc.count)));
  if (!mask) {
    report_message(msg::no_memory, nullptr, nullptr);
    bkxr = bkxr1, chxr = chxr1, slxr = slxr1;   // as every closing leaves them
    return nullptr;
  }
  std::fill(mask, mask + s.desc.count, 0);

  marking m{nullptr, mask};
  s.desc.marked = [mask](int d) { return mask[d] != 0; };
  s.desc.before_event = [&m](list_window &w, const SDL_Event &ev) {
    m.w = &w;
    return spare_list_right_help(w, ev, false) || m.on_event(ev);
  };
  const int result = list_show(s.desc);

  if (result == MARKS_ACCEPTED && std::any_of(mask, mask + s.desc.count, [](unsigned char b) { return b != 0; }))
    return mask;
  free(mask);
  return nullptr;
}
