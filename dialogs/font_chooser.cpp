// The font chooser: a modal list of the 48 font names, each drawn in its own
// font, ten rows of 40 pixels a page, with sort and direction buttons, an OK
// icon, a move icon and a scroll bar outside the window's right edge. The
// rows' pages, moves and scroll bar are the list pager's (list_pager.h).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/list_pager.h"
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/sorting.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

// Runs one modal window from a chooser on fonts_show's stack. open_window splits the names into
// items, builds the display order, saves the screen and draws. modal_loop then passes events
// through chooser_loop to on_motion, on_press and on_key, which end the window by setting
// c.closing, and c.result carries the answer to close_window and the caller. The pager reads the
// same order array that order_items rewrites, so a new order needs only a fresh first position and
// draw_page. Rows are drawn from the globals chxr and bkxr, which hold the list's colours while it
// is open. A zero in this variable means centred on that axis; otherwise it keeps the last place.
font_chooser_place fonts_show_place = {0, 0};

namespace {

/*=== looks ===*/

constexpr int ROWS = 10, ROW_H = 40;
constexpr int CAPTION_BYTES = 168;   // the caption's mytext buffer: 167 glyphs and the 255
constexpr int NAME_GLYPHS = 23;   // `chosen` holds 24 bytes

constexpr rgb_triple TITLE_BAR = {132, 130, 0};
constexpr rgb_triple BODY = {31, 131, 170};
constexpr rgb_triple BLACK_RGB = {0, 0, 0};
constexpr rgb_triple LIST_INK = {255, 255, 255};   // chxr while open
constexpr rgb_triple LIST_BACK = {30, 30, 30};   // bkxr while open
constexpr rgb_triple LIST_SEL = {0, 60, 0};   // slxr while open

// The values index both ICON_FILES and chooser::icon, so a new icon goes at the same place in both
// lists. HAND has to stay first: open_window loads it alone and then loops from OK up to
// ICON_COUNT.
enum icon_id { HAND, OK, SORT_ASC, UNSORTED, DELETE, ARROWS, VICE, VERSA, SORT_DESC, ICON_COUNT };
// In the order they are loaded.
constexpr std::array<const char *, ICON_COUNT> ICON_FILES = {
    "ICD/hand_17.ico",     "ICD/Sym_OK_35.ico", "ICD/sortascend.ico", "ICD/unsorted.ico",   "ICD/delete_35.ico",
    "ICD/sort_arrows.ico", "ICD/Sort_vice.ico", "ICD/Sort_versa.ico", "ICD/sortdescend.ico"};

const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

enum class hot { none, del, sort, dir, ok, move, bar };   // the icon box under the pointer

/*=== window state ===*/

struct chooser {
  // arguments
  const mytext *names;
  // Written only when a row is accepted (its name) or an unload is confirmed (just the end mark);
  // cancelling leaves it as it was.
  mytext *chosen;
  int16_t *sort_flag;
  bool unload;
  rgb_triple fg, bg, sel;

  // the list, its display order and its rows
  std::vector<const mytext *> items;
  int count = 0;
  block_ptr perm_block;
  // Points into perm_block. perm[position] is a slot, the index into items; the pager holds the
  // same pointer, so the array is rewritten in place and not reallocated.
  uint16_t *perm = nullptr;
  bool sorted = false;
  list_pager pager;
  int hl = -1, sel_row = -1;   // highlighted and selected rows, -1 none
  hot hover = hot::none;
  // The last pointer position on_motion took. The far-off start makes on_press ignore a left click
  // that arrives before any motion.
  int last_x = -1000, last_y = -1000;

  // geometry, from xt and yt1
  int W = 0, xt = 0, yt1 = 0, xr = 0, yb = 0, lx1 = 0, lx2 = 0, ly1 = 0, ly2 = 0, sx = 0;
  block_ptr under_window;
  std::vector<uint32_t> under_ok;   // the screen under the OK icon, for its redraws
  // icon[DELETE] stays null unless unload is set, so every use of it depends on that flag.
  std::array<icon_ptr, ICON_COUNT> icon;
  // Set once under_window holds the screen; close_window must not put that block back before then.
  bool drawn = false;

  // A slot number after a choice or an unload, otherwise one of the result_ codes. Closing without
  // setting it reports result_failed.
  int result = result_failed;
  bool closing = false;
};

// Must run after every change of xt or yt1, and needs W and unload set first. With yt1 = 100 the
// window spans y 100 to 580, which is 481 lines, and the list frame is at 128 and 529; the 400
// lines strictly between them are the ten rows of 40.
void set_geometry(chooser &c) {
  c.xr = c.xt + c.W - 1;
  c.yb = c.yt1 + 480;
  c.lx1 = c.xt + 9;
  c.lx2 = c.xr - 9;
  c.ly1 = c.yt1 + 28;
  c.ly2 = c.ly1 + 401;
  // The sort and direction buttons move right by 53 pixels to leave room for the delete icon at xt
  // + 11.
  c.sx = c.xt + (c.unload ? 66 : 13);
  c.pager.left = c.lx1, c.pager.right = c.lx2;
  c.pager.top_y = c.ly1, c.pager.bottom_y = c.ly2;
  c.pager.bar_x = c.xr;
}

bool inside(int x, int y, int l, int t, int r, int b) { return x > l && x < r && y > t && y < b; }   // exclusive

bool in_list(const chooser &c, int x, int y) { return inside(x, y, c.lx1, c.ly1, c.lx2, c.ly2); }

// The boxes have to match the places where draw_hot paints the icons. The delete icon and the
// scroll bar count only while they are present.
hot hot_at(const chooser &c, int x, int y) {
  if (c.unload && inside(x, y, c.xt + 11, c.yb - 40, c.xt + 46, c.yb - 9)) return hot::del;
  if (inside(x, y, c.sx, c.yb - 50, c.sx + 43, c.yb - 9)) return hot::sort;
  if (inside(x, y, c.sx + 56, c.yb - 40, c.sx + 91, c.yb - 9)) return hot::dir;
  if (inside(x, y, c.xr - 46, c.yb - 40, c.xr - 11, c.yb - 9)) return hot::ok;
  if (inside(x, y, c.xt, c.yt1 - 1, c.xt + 18, c.yt1 + 19)) return hot::move;
  if (c.pager.bar_shown && inside(x, y, c.xr, c.ly1, c.xr + 11, c.ly2)) return hot::bar;
  return hot::none;
}

/*=== sorting ===*/

// Display order: slot order, or by the names' sort keys. False when the keys
// could not be had (the order is then left as it was).
bool order_items(chooser &c, bool sorted) {
  if (sorted) {
    // At least one key is requested, so an empty list does not ask for a block of zero bytes.
    block_ptr keys(static_cast<unsigned char *>(block_alloc(sizeof(sort_key24) * std::max(c.count, 1))));
    // Leaves before perm is touched, which is what lets flip_sorting keep the old order on
    // failure.
    if (!keys) return false;
    auto *k = reinterpret_cast<sort_key24 *>(keys.get());
    for (int i = 0; i < c.count; i++) {
      k[i] = make_sort_key24(c.items[i]);
      // perm starts as the identity, so once it has been sorted along with the keys, perm[i] is
      // the slot of the i-th name in key order.
      c.perm[i] = static_cast<uint16_t>(i);
    }
    pro_sort_24b(k, c.perm, c.count);
  } else {
    for (int i = 0; i < c.count; i++) c.perm[i] = static_cast<uint16_t>(i);
  }
  return true;
}

/*=== rows ===*/

int slot_at_row(const chooser &c, int r) { return c.pager.item_at_row(r); }

void draw_row(const chooser &c, int r, const rgb_triple &ink, const rgb_triple &back) {
  const int slot = slot_at_row(c, r);
  const int y = c.pager.row_top(r);
  _bareacls(c.lx1 + 1, y, c.lx2 - 1, y + ROW_H - 1, &back);
  // The name is drawn in the font of its own slot; the clamp keeps the font number within the font
  // table when there are more names than FONT_SLOTS.
  _outmystr_center_col(std::min(slot, FONT_SLOTS - 1), c.items[slot], static_cast<uint16_t>(c.lx1 + 1),
                       static_cast<uint16_t>(y), static_cast<uint16_t>(c.lx2 - 1), static_cast<uint16_t>(y + ROW_H - 1),
                       &ink, &back);
}

// Depends on the list colours that open_window puts in chxr and bkxr. It is also the pager's
// draw_row callback.
void plain_row(const chooser &c, int r) { draw_row(c, r, chxr, bkxr); }

// Ends the highlight (and the selection's colour) on the screen.
void end_marks(chooser &c, bool keep_selection) {
  if (c.hl >= 0) plain_row(c, c.hl);
  // A clicked row is both highlighted and selected, and the test avoids drawing it twice.
  if (c.sel_row >= 0 && c.sel_row != c.hl) plain_row(c, c.sel_row);
  c.hl = -1;
  // on_key keeps the selection here so that Return can still accept the row after its colour is
  // gone.
  if (!keep_selection) c.sel_row = -1;
  refresh();
}

// hl and sel_row are screen rows, not slots. They are cleared while the old page is still showing;
// after the scroll the same row number would stand for another name.
void scroll(chooser &c, list_pager::move m) {
  end_marks(c, false);
  c.pager.scroll(m);
}

/*=== icons and hover ===*/

icon_id sort_icon(const chooser &c) { return !c.sorted ? UNSORTED : c.pager.backward ? SORT_DESC : SORT_ASC; }

void draw_sort_button(const chooser &c) { puticon(c.sx, c.yb - 50, c.icon[sort_icon(c)].get()); }

// The OK icon with every pixel that has any alpha in (r, g, b); g < 0 keeps
// each pixel's own red and blue with no green.
void tint_ok(const chooser &c, int r, int g, int b) {
  const uint32_t *ic = c.icon[OK].get();
  const int w = static_cast<int>(ic[0]), h = static_cast<int>(ic[1]);
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) {
      // Words 0 and 1 of an icon are its width and height, and the pixels follow row by row. In a
      // 35 wide icon, row 2, column 3 is word 2 + 70 + 3 = 75.
      const uint32_t p = ic[2 + row * w + col];
      if (!(p >> 24)) continue;
      setcolor(g < 0 ? COLOR((p >> 16) & 255, 0, p & 255) : COLOR(r, g, b));
      _putpixel(c.xr - 46 + col, c.yb - 40 + row);
    }
}

// The OK icon as at rest, over the screen it was first drawn on (a tint
// also reaches its half-transparent pixels, which puticon leaves alone).
void plain_ok(chooser &c) {
  putimage(c.xr - 46, c.yb - 40, c.under_ok.data(), COPY_PUT);
  puticon(c.xr - 46, c.yb - 40, c.icon[OK].get());
}

// An icon button at rest, or inverted while the pointer is on it.
void button_icon(int x, int y, const uint32_t *icon, bool lit) {
  if (lit) putNOTicon(x, y, icon);
  else puticon(x, y, icon);
}

// The icon's resting and lit looks. The OK icon is tinted instead of inverted, and the scroll bar
// has no picture to change although it still counts as a hover.
void draw_hot(chooser &c, hot h, bool lit) {
  switch (h) {
    case hot::del: button_icon(c.xt + 11, c.yb - 40, c.icon[DELETE].get(), lit); break;
    case hot::sort: button_icon(c.sx, c.yb - 50, c.icon[sort_icon(c)].get(), lit); break;
    case hot::dir: button_icon(c.sx + 56, c.yb - 40, c.icon[ARROWS].get(), lit); break;
    case hot::move: button_icon(c.xt + 1, c.yt1 + 1, c.icon[HAND].get(), lit); break;
    case hot::ok:
      if (lit) {
        tint_ok(c, 0, -1, 0);
        refresh();
      } else {
        plain_ok(c);
      }
      break;
    case hot::bar:
    case hot::none: break;
  }
}

// Does nothing when no icon is lit, so callers may use it freely. The icon is redrawn before hover
// is cleared because hover says which one it is.
void end_hover(chooser &c) {
  if (c.hover == hot::none) return;
  hide_help(hdhlpxt, hdhlpyt);
  draw_hot(c, c.hover, false);
  c.hover = hot::none;
}

// Ends the previous hover first, so only one icon is lit and one tip is shown at a time. The tip's
// place goes to hdhlpxt and hdhlpyt, which the hide_help calls read back.
void start_hover(chooser &c, hot h) {
  end_hover(c);
  c.hover = h;
  bgi_set_cursor(CURSOR_HAND);
  draw_hot(c, h, true);
  if (h == hot::sort)
    show_help(text_of("Ταξινόμηση ονομάτων γραμματοσειρών ή , όχι", "Sorting Font names or , not"),
              static_cast<uint16_t>(c.sx), static_cast<uint16_t>(c.yb), &hdhlpxt, &hdhlpyt);
  else if (h == hot::dir)
    show_help(text_of("Από την αρχή προς το τέλος ή αντίστροφα", "From the start to the end or vice-verca "),
              static_cast<uint16_t>(c.sx + 56), static_cast<uint16_t>(c.yb), &hdhlpxt, &hdhlpyt);
  else if (h == hot::move)
    show_help(text_of("Μετακίνηση παραθύρου", "Move the window"), static_cast<uint16_t>(c.xt),
              static_cast<uint16_t>(c.yt1 + 19), &hdhlpxt, &hdhlpyt);
}

void on_motion(chooser &c, int x, int y) {
  if (x < info.left || y < info.top) return;
  c.last_x = x, c.last_y = y;
  if (in_list(c, x, y)) {
    end_hover(c);
    // The list's last line, y = ly1 + 400, gives 400 / 40 = 10, one past the last row; the test
    // against ROWS - 1 below catches it.
    const int row = (y - c.ly1) / ROW_H;
    // A selected row freezes the highlight: motion inside the list then changes only the pointer
    // shape, and hl stays on the row that was clicked.
    if (c.sel_row >= 0) {
      bgi_set_cursor(row == c.sel_row ? CURSOR_HAND : CURSOR_ARROW);
      return;
    }
    if (row > ROWS - 1 || row == c.hl) return;
    // A list with fewer names than rows leaves blank space below; there is no item to draw there,
    // so the highlight just ends.
    if (row >= c.pager.rows) {
      if (c.hl >= 0) plain_row(c, c.hl);
      c.hl = -1;
      bgi_set_cursor(CURSOR_ARROW);
      refresh();
      return;
    }
    bgi_set_cursor(CURSOR_HAND);
    if (c.hl >= 0) plain_row(c, c.hl);
    c.hl = row;
    draw_row(c, row, c.fg, c.bg);
    refresh();
    return;
  }
  // Leaving the list removes a mere highlight, but a selected row keeps its colour so that the OK
  // or delete icon can act on it.
  if (c.sel_row < 0 && c.hl >= 0) {
    plain_row(c, c.hl);
    c.hl = -1;
    refresh();
  }
  const hot h = hot_at(c, x, y);
  // Acts only on a change of box, so moving about within one icon does not redraw it or its tip on
  // each event.
  if (h != c.hover) {
    if (h == hot::none) end_hover(c);
    else start_hover(c, h);
  }
  if (h == hot::none) bgi_set_cursor(CURSOR_ARROW);
}

/*=== actions ===*/

void accept(chooser &c) {
  tint_ok(c, 0, 0, 255);
  refresh();
  // With no row selected the window still closes, and both the result and the caller's buffer keep
  // their earlier values.
  if (c.sel_row >= 0) {
    const int slot = slot_at_row(c, c.sel_row);
    c.result = slot;
    mystrcpy_lim(c.chosen, c.items[slot], NAME_GLYPHS);
    mytext_toclipboard(c.chosen);
  }
  c.closing = true;
}

// Reverses the pager's direction without touching perm; the same order is read from the other end.
// The flag changes between erasing the old direction icon and drawing the new one, since it picks
// the picture.
void flip_direction(chooser &c) {
  end_marks(c, false);
  areacls(c.sx + 94, c.yb - 32, c.sx + 117, c.yb - 15, 0, 0, 0);
  c.pager.backward = !c.pager.backward;
  puticon(c.sx + 94, c.yb - 32, c.icon[c.pager.backward ? VICE : VERSA].get());
  // The sort button shows the direction only while sorted; unsorted, its icon is the same both
  // ways.
  if (c.sorted) {
    _areacls(c.sx, c.yb - 50, c.sx + 45, c.yb - 10, 0, 0, 0);
    draw_sort_button(c);
  }
  refresh();
  // Asked for after backward has changed, because the old top belongs to the other direction.
  c.pager.top = c.pager.first_position();
  c.pager.draw_page();
}

void flip_sorting(chooser &c) {
  end_marks(c, false);
  // The new order is built before the flag, the caller's sort_flag and the button change, so all
  // three still agree with the list if memory runs out.
  if (!order_items(c, !c.sorted)) {
    information(msg::no_memory, nullptr, nullptr);
    return;
  }
  c.sorted = !c.sorted;
  *c.sort_flag = c.sorted ? 1 : 0;
  _areacls(c.sx, c.yb - 50, c.sx + 45, c.yb - 10, 0, 0, 0);
  draw_sort_button(c);
  c.pager.top = c.pager.first_position();
  c.pager.draw_page();
}

// Only reports the wish: the slot goes back as the result, and the emptied chosen tells the caller
// that it is an unload and not a choice, which returns a slot too.
void unload_font(chooser &c) {
  if (c.sel_row < 0) {
    information(msg::nothing_selected, nullptr, nullptr);
    return;
  }
  const int answer = keyb_gr == 1
                         ? alert(0, "Θέλετε να διαγραφεί η γραμματοσειρά από τη μνήμη ;",
                                 "Δεν διαγράφεται από το δίσκο !! \nΜπορείτε να τη φορτώσετε ξανά όποτε θέλετε.")
                         : alert(0, "Do you want this font to be unloaded?",
                                 "The font remains in the disk !! \n You can reload it any time you want.");
  if (answer != 1) return;
  c.result = slot_at_row(c, c.sel_row);
  c.chosen[0] = MY_END;
  c.closing = true;
}

// Drags the window's outline (with the scroll bar's column) and moves the
// window's pixels there.
void move_window(chooser &c) {
  // The outline reaches 10 pixels past xr so that the scroll bar's column is dragged along with
  // the window.
  int x1 = c.xt, y1 = c.yt1, x2 = c.xr + 10, y2 = c.yb;
  if (change_pos(&x1, &y1, &x2, &y2) != 1) return;
  block_ptr win(static_cast<unsigned char *>(block_alloc(imagesize(c.xt, c.yt1, c.xr, c.yb))));
  block_ptr bar(static_cast<unsigned char *>(
      c.pager.bar_shown ? block_alloc(imagesize(c.xr + 1, c.ly1, c.xr + 10, c.ly2)) : nullptr));
  // Both blocks must be had before the first pixel changes, so a shortage leaves the window where
  // it stands.
  if (!win || (c.pager.bar_shown && !bar)) {
    information(msg::no_memory, nullptr, nullptr);
    return;
  }
  // The order matters when the old and new places overlap. The window is copied, the old
  // background put back, and only then is the new background saved; saved earlier, it would
  // contain parts of the window itself.
  getimage(c.xt, c.yt1, c.xr, c.yb, win.get());
  putimage(c.xt, c.yt1, c.under_window.get(), COPY_PUT);
  if (c.pager.bar_shown) {
    getimage(c.xr + 1, c.ly1, c.xr + 10, c.ly2, bar.get());
    putimage(c.xr + 1, c.ly1, c.pager.under_bar.get(), COPY_PUT);
  }
  c.xt = x1, c.yt1 = y1;
  set_geometry(c);
  getimage(c.xt, c.yt1, c.xr, c.yb, c.under_window.get());
  // Saved even when the bar is hidden, so that under_bar always belongs to the window's present
  // place.
  getimage(c.xr + 1, c.ly1, c.xr + 10, c.ly2, c.pager.under_bar.get());
  putimage(c.xt, c.yt1, win.get(), COPY_PUT);
  if (c.pager.bar_shown) {
    putimage(c.xr + 1, c.ly1, bar.get(), COPY_PUT);
    c.pager.draw_bar();
  }
  fonts_show_place = {static_cast<uint16_t>(c.xt), c.yt1};
  refresh();
}

// Reads the press from the global sdlev. A right click only explains a button; a left click on the
// highlighted row selects, unselects or accepts it, and elsewhere it runs the icon under the
// pointer.
void on_press(chooser &c) {
  hide_help(hdhlpxt, hdhlpyt);
  const int x = sdlev.button.x, y = sdlev.button.y;
  const hot h = hot_at(c, x, y);
  if (sdlev.button.button == SDL_BUTTON_RIGHT) {
    if (h == hot::sort) information(msg::sort_button_help, nullptr, nullptr);
    else if (h == hot::dir) information(msg::direction_button_help, nullptr, nullptr);
    else if (h == hot::del)
      information(0, text_of("Διαγραφή γραμματοσειράς από τη Μνήμη !", "Unload a Font from the Memory!"), nullptr);
    return;
  }
  if (sdlev.button.button != SDL_BUTTON_LEFT) return;
  // Drops a click more than 35 pixels away on either axis from the last motion taken, as the
  // highlight and hover then belong to another spot.
  if (std::abs(x - c.last_x) > 35 || std::abs(y - c.last_y) > 35) return;
  if (c.hl >= 0 && c.hover == hot::none && in_list(c, x, y) && (y - c.ly1) / ROW_H == c.hl) {
    bgi_set_cursor(CURSOR_HAND);
    // Asking for a single click lets a double click work: its first press selects the row, and the
    // second, with clicks at 2, passes this branch and reaches accept.
    if (c.sel_row == c.hl && sdlev.button.clicks == 1) {
      plain_row(c, c.hl);
      c.sel_row = c.hl = -1;
      refresh();
      return;
    }
    c.sel_row = c.hl;
    draw_row(c, c.sel_row, c.fg, c.sel);
    refresh();
    if (sdlev.button.clicks >= 2) accept(c);
    return;
  }
  switch (h) {
    case hot::dir: flip_direction(c); break;
    case hot::del: unload_font(c); break;
    case hot::sort: flip_sorting(c); break;
    case hot::ok: accept(c); break;
    case hot::move: move_window(c); break;
    case hot::bar:
      end_marks(c, false);
      // thumb_e is the first line below the thumb. A press above or below the thumb turns a page,
      // and one on it starts a drag.
      if (y < c.pager.thumb_t) scroll(c, list_pager::move::page_up);
      else if (y >= c.pager.thumb_e) scroll(c, list_pager::move::page_down);
      else c.pager.drag_thumb(y);
      break;
    case hot::none: break;
  }
}

void on_key(chooser &c) {
  hide_help(hdhlpxt, hdhlpyt);
  // Marks are wiped on any key but sel_row survives until the switch: Return needs it, the
  // scrolling keys drop it through scroll, and other keys clear it in the default case.
  if (c.hl >= 0 || c.sel_row >= 0) end_marks(c, true);
  switch (sdlev.key.keysym.scancode) {
    case SDL_SCANCODE_DOWN: scroll(c, list_pager::move::line_down); break;
    case SDL_SCANCODE_UP: scroll(c, list_pager::move::line_up); break;
    case SDL_SCANCODE_PAGEDOWN: scroll(c, list_pager::move::page_down); break;
    case SDL_SCANCODE_PAGEUP: scroll(c, list_pager::move::page_up); break;
    case SDL_SCANCODE_RETURN: accept(c); break;
    case SDL_SCANCODE_ESCAPE:
      c.result = result_cancelled;
      c.closing = true;
      break;
    default: c.sel_row = -1; break;
  }
}

// The window's loop: each handler may close it (c.closing, with c.result).
struct chooser_loop {
  chooser &c;
  modal_step after() const { return c.closing ? modal_step::close() : modal_step::go_on(); }
  // The handler is called with a leading :: because the plain name would find this member function
  // instead of the file's own.
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    ::on_motion(c, e.x, e.y);
    return after();
  }
  modal_step on_press(const SDL_MouseButtonEvent &) {
    ::on_press(c);
    return after();
  }
  modal_step on_key(const SDL_KeyboardEvent &) {
    ::on_key(c);
    return after();
  }
  // Scrolling cannot close the window, so no check of c.closing is needed. A negative y moves down
  // the list, and either direction drops the selection.
  modal_step on_wheel(const SDL_MouseWheelEvent &w) {
    if (w.y < 0) scroll(c, list_pager::move::wheel_down);
    else if (w.y > 0) scroll(c, list_pager::move::wheel_up);
    return modal_step::go_on();
  }
  modal_step on_window(const SDL_WindowEvent &) {
    hide_help(hdhlpxt, hdhlpyt);
    refresh();
    return modal_step::go_on();
  }
  modal_step on_other(const SDL_Event &) {
    bgi_set_cursor(CURSOR_ARROW);
    return modal_step::go_on();
  }
};

/*=== opening and closing ===*/

// Puts everything back: the list colours from their saved copies, the screen
// (after the closing wipe when the window was shown whole), the scroll bar's place.
void close_window(chooser &c, bool wipe) {
  // The colours come back first because the wipe below uses the restored bkxr. The saved copies
  // are not written here, so they must already hold the right colours when the window opens.
  bkxr = bkxr1, chxr = chxr1, slxr = slxr1;
  if (c.drawn) {
    if (wipe) fidicls(c.xt, c.yt1, c.xr, c.yb, bkxr.r, bkxr.g, bkxr.b);
    putimage(c.xt, c.yt1, c.under_window.get(), COPY_PUT);
  }
  if (c.pager.bar_shown) putimage(c.xr + 1, c.ly1, c.pager.under_bar.get(), COPY_PUT);
  refresh();
}

icon_ptr load_icon(const char *rel) { return icon_ptr(icontomem(program_path(rel).c_str(), 255)); }

// Opening steps 2..8; false after the failure's message box.
bool open_window(chooser &c, const char *title_utf8, const mytext *title, uint16_t nbytes, int maxlen) {
  // Each end mark closes one name. With five entries A, B, end, C, end the items start at 0 and 3;
  // glyphs after the last end mark are not listed. The items point into names, which must stay in
  // place until the window closes.
  for (int i = 0, start = 0; i < nbytes; i++)
    if (c.names[i] == MY_END) {
      c.items.push_back(c.names + start);
      start = i + 1;
    }
  c.count = static_cast<int>(c.items.size());
  c.perm_block.reset(static_cast<unsigned char *>(block_alloc(sizeof(uint16_t) * std::max(c.count, 1))));
  if (!c.perm_block) return false;
  c.perm = reinterpret_cast<uint16_t *>(c.perm_block.get());
  c.pager.count = c.count;
  c.pager.order = c.perm;
  c.pager.page_rows = ROWS;
  c.pager.row_h = ROW_H;
  // Captures c by reference, which holds because the pager is a member of that same chooser and c
  // is not copied or moved afterwards.
  c.pager.draw_row = [&c](int r) { plain_row(c, r); };
  c.sorted = *c.sort_flag != 0;
  if (!order_items(c, c.sorted)) return false;

  c.W = fonts_show_width(maxlen);
  // Depends only on the width and the fixed 481 lines, so the same block serves again after each
  // move.
  c.under_window.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, c.W - 1, 480))));
  if (!c.under_window) return false;

  font_chooser_place &place = fonts_show_place;
  int xt = place.xt, yt1 = place.yt1;
  if (xt == 0) xt = (info.right - info.left - c.W) / 2;
  // Centres 481 lines, or pulls a remembered place up to leave 5 pixels below. With info.top 0 and
  // info.bottom 1079, the centre is (1079 - 481) / 2 = 299, and a remembered 700 becomes 594.
  if (yt1 == 0) yt1 = (info.bottom - info.top - 481) / 2;
  else if (yt1 + 480 > info.bottom - 5) yt1 = info.bottom - 485;
  while (xt > 0 && xt + c.W + 11 > info.right) xt--;   // room for the scroll bar
  c.xt = std::max(xt, 0);
  c.yt1 = yt1;
  place = {static_cast<uint16_t>(c.xt), c.yt1};
  set_geometry(c);
  // Has to come before any drawing, since these pixels are what closing and moving put back.
  getimage(c.xt, c.yt1, c.xr, c.yb, c.under_window.get());
  c.drawn = true;

  bareacls(c.xt + 1, c.yt1 + 1, c.xr - 1, c.yt1 + 17, &TITLE_BAR);
  setcolor(COLOR(0, 0, 0));
  rectangle(c.xt, c.yt1, c.xr, c.yb);
  areacls(c.xt + 1, c.yt1 + 20, c.xr - 1, c.yb - 1, BODY.r, BODY.g, BODY.b);
  setcolor(COLOR(0, 0, 0));
  line(c.xt + 1, c.yt1 + 18, c.xr - 1, c.yt1 + 18);
  line(c.xt + 1, c.yt1 + 19, c.xr - 1, c.yt1 + 19);
  rectangle(c.xt + 8, c.yt1 + 27, c.xr - 8, c.yb - 8);
  c.icon[HAND] = load_icon(ICON_FILES[HAND]);
  if (!c.icon[HAND]) return false;
  puticon(c.xt + 1, c.yt1 + 1, c.icon[HAND].get());

  chxr = BLACK_RGB, bkxr = TITLE_BAR;
  if (title_utf8) {
    std::vector<mytext> caption(strlen(title_utf8) + 1);
    normtext_tomy(title_utf8, caption.data());
    // Cuts a long caption: for 200 bytes of UTF-8 the buffer has 201 entries, and an end mark at
    // index 167 leaves at most 167 glyphs. A text that ended earlier is not affected.
    if (caption.size() > CAPTION_BYTES) caption[CAPTION_BYTES - 1] = MY_END;
    _outdarun_center_col(0, caption.data(), static_cast<uint16_t>(c.lx1), static_cast<uint16_t>(c.yt1 + 2),
                         static_cast<uint16_t>(c.lx2));
  } else {
    _outdarun_center_col(13, title, static_cast<uint16_t>(c.lx1), static_cast<uint16_t>(c.yt1 + 2),
                         static_cast<uint16_t>(c.lx2));
  }
  refresh();

  // Must be set before draw_page at the end, as plain_row reads these globals.
  chxr = LIST_INK, bkxr = LIST_BACK, slxr = LIST_SEL;
  _bareacls(c.lx1, c.ly1, c.lx2, c.ly1 + 397, &bkxr);
  _areacls(c.lx1, c.ly1 + 398, c.lx2, c.yb - 9, 0, 0, 0);
  for (int id = OK; id < ICON_COUNT; id++) {
    if (id == DELETE && !c.unload) continue;
    c.icon[id] = load_icon(ICON_FILES[id]);
    if (!c.icon[id]) return false;
  }
  if (c.unload) puticon(c.xt + 11, c.yb - 40, c.icon[DELETE].get());
  draw_sort_button(c);
  puticon(c.sx + 56, c.yb - 40, c.icon[ARROWS].get());
  puticon(c.sx + 94, c.yb - 32, c.icon[VERSA].get());
  const uint32_t *ok = c.icon[OK].get();
  // imagesize counts bytes, and the vector holds 32-bit pixels, hence the division by 4.
  c.under_ok.resize(imagesize(0, 0, static_cast<int>(ok[0]) - 1, static_cast<int>(ok[1]) - 1) / 4);
  // Taken before the icon is first drawn, so that plain_ok can wipe out a tint completely.
  getimage(c.xr - 46, c.yb - 40, c.xr - 46 + static_cast<int>(ok[0]) - 1, c.yb - 40 + static_cast<int>(ok[1]) - 1,
           c.under_ok.data());
  puticon(c.xr - 46, c.yb - 40, ok);

  c.pager.under_bar.reset(static_cast<unsigned char *>(block_alloc(imagesize(c.xr + 1, c.ly1, c.xr + 10, c.ly2))));
  if (!c.pager.under_bar) return false;
  // The column beside the window is saved before draw_page, which may put the scroll bar there.
  getimage(c.xr + 1, c.ly1, c.xr + 10, c.ly2, c.pager.under_bar.get());
  c.pager.top = 0;
  c.pager.draw_page();
  return true;
}

}   // namespace

/*=== the window ===*/

int fonts_show_width(int maxlen) {
  int widest = 0;
  for (int s = 0; s < FONT_SLOTS; s++) widest = std::max<int>(widest, myfont_wid[s]);
  const int m = widest * maxlen;
  // With a widest glyph of 10, 23 glyphs make 230 and give 250, 30 give 308, and 60 would need 600
  // and get 492. The result lies between 242 and 508.
  return m <= 233 ? 250 : m <= 500 ? m + 8 : 492;
}

// Fills the chooser, opens it, runs the loop and restores the screen, returning the slot or a
// result_ code. Any failure in open_window, a missing icon included, shows the no-memory message;
// close_window then undoes just as much as had been drawn, without the wipe. fg, bg and sel are
// read without a null check and copied, while names, chosen and sort_flag are used through the
// caller's pointers for as long as the window is open.
int fonts_show(const char *title_utf8, const mytext *names, mytext *chosen, uint16_t nbytes, uint16_t maxlen,
               const mytext *title, int16_t *sort_flag, int16_t allow_unload, const rgb_triple *fg,
               const rgb_triple *bg, const rgb_triple *sel) {
  chooser c;
  c.names = names;
  c.chosen = chosen;
  c.sort_flag = sort_flag;
  c.unload = allow_unload != 0;
  c.fg = *fg, c.bg = *bg, c.sel = *sel;
  const font_scope chooser_font(0);

  if (!open_window(c, title_utf8, title, nbytes, maxlen)) {
    information(msg::no_memory, nullptr, nullptr);
    close_window(c, false);
    return result_failed;
  }

  // A quit closes it without a choice; the request stays. The release of the
  // closing click or key is taken here, not by the caller.
  chooser_loop loop{c};
  modal_loop(loop);
  hide_help(hdhlpxt, hdhlpyt);
  close_window(c, true);
  return c.result;
}
