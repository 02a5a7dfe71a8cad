// The main window's three long texts as scrolling panes: the feasts panel,
// the names panel and the notes area. The pointer entering one hands it to
// its pane until it leaves; a right click there asks for another font for
// that box, and a click on the notes opens the notes editor.
#include <cstdlib>
#include <cstring>
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "lists/lists.h"
#include "model/colours.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/textbox.h"

notes_editor_fn notes_editor = input;

namespace {

/*=== the boxes ===*/
struct pane_text {
  mytext *text;
  uint16_t *first;   // the first glyph shown, kept between visits
  int32_t *font;   // the box's font slot, saved with the user's fonts
  const rect *body, *box;   // the hit box, and the text box handed to the pane
  uint16_t maxlen;
  const char *font_caption;   // the font chooser's caption for this box
};

constexpr rgb_triple names_selection = {99, 186, 95};   // the font chooser's selected row
constexpr rgb_triple notes_selection = {32, 0, 180};
constexpr rgb_triple editor_selection = {66, 33, 66};

pane_text pane_of(main_window_state &w, pane_box which) {
  if (which == pane_box::names)
    return {w.cal.enames,
            &w.names_first,
            &names_font,
            &w.lay.names_body,
            &w.lay.names_text,
            static_cast<uint16_t>(enames_bytes - 2),
            "Γραμματοσειρά για Ονόματα που Εορτάζουν"};
  return {w.cal.egiortes,
          &w.feasts_first,
          &eortes_font,
          &w.lay.feasts_body,
          &w.lay.feasts_text,
          static_cast<uint16_t>(egiortes_bytes - 2),
          "Γραμματοσειρά Εορτών και Επετείων"};
}

short s16(int v) { return static_cast<short>(v); }

// The rectangles one and two pixels outside a panel's body.
void around(const rect &body, int bgi_colour) {
  setcolor(bgi_colour);
  rectangle(body.x1 - 1, body.y1 - 1, body.x2 + 1, body.y2 + 1);
  rectangle(body.x1 - 2, body.y1 - 2, body.x2 + 2, body.y2 + 2);
}

// The font chooser over the font list, captioned for the box only for the
// call; the chosen slot, or negative for none.
int choose_font(const char *caption, const rgb_triple &ink, const rgb_triple &ground) {
  const modal_pointer own_pointer;
  Header = caption;
  const int f = fonts_show(Header, dbfnt.list, dbfnt.chosen, dbfnt.byte_count, dbfnt.max_glyphs, dbfnt.title,
                           &dbfnt.sort_flag, 0, &ink, &ground, &slxr);
  Header = nullptr;
  return f;
}

void show_notes(const main_window_state &w) {
  const rect &t = w.lay.notes_text;
  _txt_show(notes_str, w.notes_first, s16(t.x1), s16(t.y1), s16(t.x2), s16(t.y2), notes_max_glyphs, &colour::white,
            &colour::dark_grey, &colour::khaki);
}

void set_caption(int entry, const char *text) {
  strncpy(submenu[entry], text, sizeof submenu[entry] - 1);
  submenu[entry][sizeof submenu[entry] - 1] = 0;
}

}   // namespace

/*=== the panels ===*/

void run_panel_pane(main_window_state &w, pane_box which) {
  const pane_text p = pane_of(w, which);
  if (w.notes_hover) notes_area_normal(w);
  around(*p.body, BLUE);
  gouv = myfont[*p.font];
  w.font_request = 0;
  const int r = txt_scroll_min(p.text, *p.first, s16(p.box->x1), s16(p.box->y1), s16(p.box->x2), s16(p.box->y2),
                               p.maxlen, &w.font_request, &colour::ink_grey, &colour::beige, &colour::khaki);
  *p.first = static_cast<uint16_t>(std::abs(r) - 1);
  around(*p.body, GREEN);
  refresh();
  if (!w.font_request) return;

  w.font_request = 0;
  slxr = names_selection;
  const int f = choose_font(p.font_caption, colour::ink_grey, colour::beige);
  if (f < 0) return;
  *p.font = f;
  gouv = myfont[f];
  _txt_show(p.text, *p.first, s16(p.box->x1), s16(p.box->y1), s16(p.box->x2), s16(p.box->y2), p.maxlen,
            &colour::ink_grey, &colour::beige, &colour::khaki);
  refresh();
}

/*=== the notes area ===*/

bool notes_area_holds(const main_window_state &w, int x, int y) {
  return w.lay.notes_area && w.lay.notes_text.holds(x, y);
}

void notes_area_normal(main_window_state &w) {
  w.notes_hover = 0;
  draw_notes_frame_passes(w, GREEN, MAGENTA);
  refresh();
}

namespace {

// The notes scrolled and searched under the pointer in the notes font, gouv
// as it was after; the first glyph shown plus one, negated after a click.
int scroll_notes(main_window_state &w) {
  const font_scope notes(notes_font);
  const rect &t = w.lay.notes_text;
  return txt_scrollsearch(notes_str, w.notes_first, s16(t.x1), s16(t.y1), s16(t.x2), s16(t.y2), notes_max_glyphs,
                          &w.font_request, &colour::white, &colour::dark_grey, &colour::khaki);
}

}   // namespace

void notes_area_entered(main_window_state &w) {
  if (w.notes_hover) return;
  draw_notes_frame_passes(w, BLUE, BLUE);
  refresh();
  if (notes_str[0] == MY_END) {   // an empty text is not scrolled; the frame stays blue
    w.notes_hover = 1;
    return;
  }
  w.font_request = 0;
  const int r = scroll_notes(w);
  // r is the first glyph shown plus one, negated after a click on the text.
  w.notes_first = static_cast<uint16_t>(std::abs(r) - 1);
  if (r < 0) {
    open_notes_editor(w);   // which leaves the notes font current, not the font found here
    return;
  }
  draw_notes_frame_passes(w, GREEN, MAGENTA);
  refresh();
  if (!w.font_request) return;

  w.font_request = 0;
  slxr = notes_selection;
  const int f = choose_font("Γραμματοσειρά Σημειώσεων", colour::aqua, colour::dark_grey);
  if (f < 0) return;
  notes_font = f;
  gouv = myfont[f];
  show_notes(w);
  refresh();
}

void open_notes_editor(main_window_state &w) {
  const modal_pointer own_pointer;
  const main_layout &l = w.lay;
  bareacls(l.notes_strip.x1, l.notes_strip.y1, l.notes_strip.x2, l.notes_strip.y2, &colour::khaki);
  draw_notes_frame_passes(w, GREEN, MAGENTA);
  refresh();

  bkxr = colour::dark_grey;
  chxr = colour::aqua;
  slxr = editor_selection;
  set_caption(0, "Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Firefox");
  set_caption(1, "Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Google-Chrome");
  gouv = myfont[notes_font];
  int x1 = l.L + 5, y1 = l.T + 2, x2 = l.R - 20, y2 = l.T + 222;
  int m = notes_editor(notes_str, &x1, &y1, &x2, &y2, notes_max_glyphs, -1, w.notes_first);
  // The editor moved, resized or reloaded itself and opens again at once.
  while (m == editor_reopen) m = notes_editor(notes_str, &x1, &y1, &x2, &y2, notes_max_glyphs, -1, 0);
  if (m >= 0) w.notes_first = static_cast<uint16_t>(m);

  bkxr = bkxr1;
  chxr = chxr1;
  slxr = slxr1;
  gouv = myfont[notes_font];   // the notes font stays current
  show_notes(w);
  refresh();
  set_caption(0, "ΑΝΤΙΓΡΑΦΗ στοιχείων ημέρας στον Clipboard");
  set_caption(1, "Αναζήτηση ονόματος (ελεύθερη)");
  reset_pointer(w);
}
