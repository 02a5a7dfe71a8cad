// The notes editor's context menu: a right press anywhere opens a picture of
// twelve 60 x 60 cells (ICD/Inp_menu.ico, 180 x 240) at the pointer, with a
// caption bar under it. The cell under the pointer lights up in the colour
// of its state (enabled, disabled, or refused because a block is marked)
// and shows its caption; a left press runs it. The block commands (Block
// Start, Block End, Delete Block, Copy, Paste), the history commands (Load
// Snapshot, Delete All) and GO live here; the document cells (Save as,
// Insert, Save, Save as .txt) run the document files of documents.cpp.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "dialogs/modal_loop.h"
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

/*=== looks ===*/

constexpr int MENU_W = 180, MENU_H = 240;   // the picture
constexpr int CELL = 60, COLUMNS = 3, CELLS = 12;
constexpr int LIT_SIZE = 59;   // the lit part of a cell; its row and column 59 are its edges
constexpr int CAPTION_TOP = 241, CAPTION_BOTTOM = 258;   // the caption bar, below the picture

// Extended-palette entries of the menu.
constexpr int FIELD_ENTRY = 18;   // the grey field and an unlit cell
constexpr int FLASH_ENTRY = 20;   // a cell whose action was done
constexpr int LIT_ENTRY = 10;   // + the cell's state: enabled, disabled, refused
constexpr rgb_triple FIELD = {180, 180, 180};
constexpr rgb_triple FLASH = {128, 255, 0};
constexpr rgb_triple LIT[3] = {{0, 255, 127}, {255, 99, 71}, {0, 255, 255}};
constexpr rgb_triple CAPTION_BAR = {44, 31, 22};
constexpr rgb_triple CAPTION_INK[3] = {{50, 205, 50}, {255, 0, 127}, {100, 149, 237}};

// Greek captions spelled in Latin letters, as the font-0 renderer turns
// them into Greek (a vowel followed by an apostrophe takes the accent).
constexpr const char *CAPTIONS[CELLS][2] = {
    {"Sv'se vw..", "Save as"},
    {"Eish'gage Arxei'o", "Insert .."},
    {"Sv'se..", "Save .."},
    {"Arxh' Mplo'k", "Block Start"},
    {"Te'low Mplo'k", "Block End"},
    {"Diagrafh' Mplo'k", "Delete Block"},
    {"Antigrafh'", "Copy..'"},
    {"Epiko'llhsh", "Paste.."},
    {"Sv'se vw kei'meno", "Save as .txt"},
    {"Ana'kthsh stigmio'typ.", "Load Snapshot"},
    {"Diagrafh' O'lvn", "Delete All"},
    {"Fy'ge..", "GO..."},
};

enum menu_cell {
  CELL_SAVE_AS,
  CELL_INSERT,
  CELL_SAVE,
  CELL_BLOCK_START,
  CELL_BLOCK_END,
  CELL_DELETE_BLOCK,
  CELL_COPY,
  CELL_PASTE,
  CELL_SAVE_TXT,
  CELL_LOAD_SNAPSHOT,
  CELL_DELETE_ALL,
  CELL_GO,
};

constexpr const char *NO_SNAPSHOT[2][2] = {
    {"There is not a relative snapshot !",
     "There is an older snapshot - perhaps irrele-  vant. Do you want to try it ?"},
    {"Δεν έχει σωθεί στιγμιότυπο για επαναφορά !", "Υπάρχει όμως ένα παλαιότερο - ίσως άσχετο. Θέλετε να φορτωθεί ;"},
};

void set_palette(int entry, const rgb_triple &c) { setrgbpalette(entry, c.r, c.g, c.b); }

/*=== the glyph the menu acts on ===*/

// With no block marked, the glyph at the cursor shows in the selection
// colour while the menu is open.
bool cursor_glyph_lit(const notes_session &s) {
  const notes_kept_state &k = notes_kept;
  return k.vam.flag != 1 && k.ar > 0 && s.text[k.cur] <= MY_GREEK_LAST;
}

void paint_cursor_glyph(const notes_session &s, const rgb_triple &c) {
  if (!cursor_glyph_lit(s)) return;
  setcolor(COLOR(c.r, c.g, c.b));
  paint_cell_background(s, notes_kept.cur);
  refresh();
}

/*=== the open menu ===*/

struct context_menu {
  notes_session &s;
  int X = 0, Y = 0;   // the picture's top-left corner
  block_ptr under;   // the screen under (X-1, Y-1)..(X+180, Y+258)
  int state[CELLS] = {};
  int lit = -1;   // the lit cell, -1 none
  int pointer = -1;   // the system pointer the menu set last

  // The picture, when it was loaded with its size.
  const uint32_t *picture() const {
    const uint32_t *p = s.menu_image.get();
    return p && p[0] == MENU_W && p[1] == MENU_H ? p : nullptr;
  }
  // A pixel of the picture that its cell lights up: fully transparent (all
  // of it lights when the picture could not be loaded).
  bool see_through(int col, int row) const {
    const uint32_t *p = picture();
    return !p || p[2 + static_cast<size_t>(row) * MENU_W + col] == 0;
  }
  bool inside(int x, int y) const { return X < x && x < X + MENU_W && Y < y && y < Y + MENU_H; }
  int cell_at(int x, int y) const { return (y - Y) / CELL * COLUMNS + (x - X) / CELL; }
  void set_pointer(int id) {
    if (pointer != id) bgi_set_cursor(pointer = id);
  }
};

// The see-through pixels of cell k, in the current colour.
void paint_cell(const context_menu &m, int k) {
  const int cx = k % COLUMNS * CELL, cy = k / COLUMNS * CELL;
  for (int py = 0; py < LIT_SIZE; py++)
    for (int px = 0; px < LIT_SIZE; px++)
      if (m.see_through(cx + px, cy + py)) _putpixel(m.X + cx + px, m.Y + cy + py);
}

void clear_caption(const context_menu &m) {
  _bareacls(m.X - 1, m.Y + CAPTION_TOP, m.X + MENU_W, m.Y + CAPTION_BOTTOM, &CAPTION_BAR);
}

void unlight(context_menu &m) {
  if (m.lit < 0) return;
  setrgbcolor(FIELD_ENTRY);
  paint_cell(m, m.lit);
  clear_caption(m);
  refresh();
  m.lit = -1;
}

void light(context_menu &m, int k) {
  if (m.lit == k) return;
  unlight(m);
  setrgbcolor(LIT_ENTRY + m.state[k]);
  paint_cell(m, k);
  const int greek = keyb_gr == 1 ? 1 : 0;
  outsouv_col(m.X + 1, m.Y + CAPTION_TOP, CAPTIONS[k][greek ? 0 : 1], greek, &CAPTION_INK[m.state[k]], &CAPTION_BAR);
  refresh();
  m.lit = k;
}

void flash_cell(const context_menu &m, int k) {
  setrgbcolor(FLASH_ENTRY);
  paint_cell(m, k);
  refresh();
}

void draw_menu(const context_menu &m) {
  _bareacls(m.X - 1, m.Y - 1, m.X + MENU_W, m.Y + MENU_H, &FIELD);
  set_palette(FIELD_ENTRY, FIELD);
  set_palette(FLASH_ENTRY, FLASH);
  for (int k = 0; k < 3; k++) set_palette(LIT_ENTRY + k, LIT[k]);
  clear_caption(m);
  if (const uint32_t *p = m.picture()) {
    for (int row = 0; row < MENU_H; row++)
      for (int col = 0; col < MENU_W; col++) {
        const uint32_t px = p[2 + static_cast<size_t>(row) * MENU_W + col];
        if (!(px >> 24)) continue;
        setcolor(COLOR((px >> 16) & 255, (px >> 8) & 255, px & 255));
        _putpixel(m.X + col, m.Y + row);
      }
  }
  refresh();
}

// The menu's corner for a press at (x, y): kept inside the drawing area,
// moved left or up when it would reach the right or bottom edge.
void place_menu(context_menu &m, int x, int y) {
  const viewporttype &v = info;
  if (x <= v.left) x = v.left + 1;
  if (y <= v.top) y = v.top + 1;
  m.X = x + MENU_W >= v.right ? v.right - 181 : x;
  m.Y = y + CAPTION_BOTTOM >= v.bottom - 40 ? v.bottom - 299 : y;
}

/*=== closing ===*/

// The screen under the menu back, its buffer freed, the arrow pointer.
void put_back_menu(context_menu &m) {
  if (m.under) putimage(m.X - 1, m.Y - 1, m.under.get(), COPY_PUT);
  m.under.reset();
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
}

// The common close: once the press or key that closed it is released, the
// screen under the menu comes back and the glyph at the cursor is unlit. A
// block that an Insert took out before it went no further leaves the text
// to be laid out anew.
void close_menu(context_menu &m) {
  if (!bgi_quit_requested() && (sdlev.type == SDL_KEYDOWN || sdlev.type == SDL_MOUSEBUTTONDOWN))
    bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
  put_back_menu(m);
  hide_cursor(m.s);
  paint_cursor_glyph(m.s, bkxr);
  if (notes_kept.vam.flag == 2) {
    notes_kept.vam.flag = 0;
    full_relayout(m.s);
  }
}

/*=== cells ===*/

void block_start(context_menu &m) {
  notes_session &s = m.s;
  if (m.state[CELL_BLOCK_START] == 2) information(msg::block_marked, nullptr, nullptr);
  if (m.state[CELL_BLOCK_START] == 0) {
    s.block_marks[0] = notes_kept.cur;
    s.block_start_top = static_cast<uint16_t>(top_line_start(s, notes_kept.cur));
    flash_cell(m, CELL_BLOCK_START);
  }
  close_menu(m);
}

// From the start mark to the glyph at the cursor, both included.
void block_end(context_menu &m) {
  notes_session &s = m.s;
  notes_kept_state &k = notes_kept;
  const int start = s.block_marks[0];
  if (m.state[CELL_BLOCK_END] == 2) {
    information(msg::block_marked, nullptr, nullptr);
  } else if (start < 0) {
    information(msg::no_block_start, nullptr, nullptr);
  } else if (start < k.cur) {
    k.vam = {1, static_cast<uint16_t>(start), k.cur};
    k.pre_cur = s.block_start_top;
    s.block_marks[0] = s.block_marks[1] = -1;
    flash_cell(m, CELL_BLOCK_END);
    put_back_menu(m);
    hide_cursor(s);
    mark_block(s);
    return;
  }
  close_menu(m);
}

void delete_block(context_menu &m) {
  notes_session &s = m.s;
  notes_kept_state &k = notes_kept;
  if (k.vam.flag != 1) {
    information(msg::no_block_to_delete, nullptr, nullptr);
    close_menu(m);
    return;
  }
  if (!keep_undo_state(s)) {
    close_menu(m);
    return;
  }
  flash_cell(m, CELL_DELETE_BLOCK);
  put_back_menu(m);
  remove_block(s);
  if (k.cur > 0) k.cur--;   // on the glyph before the removed block
  full_relayout(s);
}

void copy(context_menu &m) {
  if (notes_kept.vam.flag != 1) {
    close_menu(m);
    return;
  }
  flash_cell(m, CELL_COPY);
  put_back_menu(m);
  copy_block(m.s);
}

void paste(context_menu &m) {
  notes_session &s = m.s;
  char *clip = nullptr;
  if (m.state[CELL_PASTE] == 1 || !bgi_has_clipboard_text() || !(clip = bgi_get_clipboard_text())) {
    close_menu(m);
    return;
  }
  if (notes_kept.ar > 0 && !keep_undo_state(s)) {
    SDL_free(clip);
    close_menu(m);
    return;
  }
  flash_cell(m, CELL_PASTE);
  put_back_menu(m);
  hide_cursor(s);
  paint_cursor_glyph(s, bkxr);
  paste_clipboard_text(s, clip);
  SDL_free(clip);
}

// Asks the next call to reload the newest undo state, or, when none is
// left, the older snapshot.dat if the user wants it. Typing is no undo
// step: when the text changed after the newest state's own edit, loading
// it loses that too, and the user is asked first.
notes_end load_snapshot(context_menu &m) {
  notes_kept_state &k = notes_kept;
  if (k.undo != 0) {
    if (changed_since_recorded_edit(m.s) &&
        alert(in_user_language(msg::snapshot_loses_typing), nullptr, nullptr) != 1) {
      close_menu(m);
      return notes_end::stay;
    }
    k.undo = 2;
  } else if (!snapshot_on_disk()) {
    information(msg::nothing_to_restore, nullptr, nullptr);
    close_menu(m);
    return notes_end::stay;
  } else {
    const int greek = keyb_gr == 1 ? 1 : 0;
    if (alert(0, NO_SNAPSHOT[greek][0], NO_SNAPSHOT[greek][1]) != 1) {
      close_menu(m);
      return notes_end::stay;
    }
    k.undo = 3;
  }
  put_back_menu(m);
  return notes_end::reopen_reload;
}

// The whole text goes, after an undo state: Load Snapshot brings it back.
void delete_all(context_menu &m) {
  notes_session &s = m.s;
  notes_kept_state &k = notes_kept;
  if (k.ar == 0 || !keep_undo_state(s)) {
    close_menu(m);
    return;
  }
  flash_cell(m, CELL_DELETE_ALL);
  put_back_menu(m);
  hide_cursor(s);
  paint_cursor_glyph(s, bkxr);
  clear_text(text_of(s));
  k.wherp = k.pre_cur = 0;
  s.keep_top = 0;
  clear_accents(s.keys);
  s.block_marks[0] = s.block_marks[1] = -1;
  layout_text(s);
  s.cur_x = s.text_area.left;
  s.cur_y = s.text_area.top;
  if (s.scroll_shown) {
    putimage(s.R + 2, s.T + 20, s.scroll_save.get(), COPY_PUT);
    s.scroll_shown = false;
  }
  const text_rect &a = s.text_area;
  _bareacls(a.left, a.top, a.right, a.bottom, &bkxr);
  refresh();
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
  k.cur_ghost = 0;
}

// Save as, Save as .txt and Save: a cell flashes once its file is on disk.
void save_cell(context_menu &m, int k, bool saved) {
  if (saved) flash_cell(m, k);
  close_menu(m);
}

// Insert: a file read in leaves the menu and the text laid out anew, with
// the cursor before what came in.
void insert(context_menu &m) {
  notes_session &s = m.s;
  if (!insert_document(s)) {
    close_menu(m);
    return;
  }
  put_back_menu(m);
  notes_kept.vam.flag = 0;
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
  full_relayout(s);
}

notes_end run_cell(context_menu &m, int k) {
  switch (k) {
    case CELL_BLOCK_START: block_start(m); break;
    case CELL_BLOCK_END: block_end(m); break;
    case CELL_DELETE_BLOCK: delete_block(m); break;
    case CELL_COPY: copy(m); break;
    case CELL_PASTE: paste(m); break;
    case CELL_LOAD_SNAPSHOT: return load_snapshot(m);
    case CELL_DELETE_ALL: delete_all(m); break;
    case CELL_SAVE_AS: save_cell(m, k, save_document_as(m.s, document_kind::inp)); break;
    case CELL_SAVE_TXT: save_cell(m, k, save_document_as(m.s, document_kind::txt)); break;
    case CELL_SAVE: save_cell(m, k, save_document(m.s)); break;
    case CELL_INSERT: insert(m); break;
    case CELL_GO:
    default: close_menu(m); break;
  }
  return notes_end::stay;
}

/*=== the menu's loop ===*/

// The menu's handlers: the pointer lights the cell under it, a left press
// runs that cell, a right press or Escape closes the menu. A cell's way out
// of the editor is the loop's answer.
struct menu_loop {
  context_menu &m;

  void point_at(int x, int y) {
    if (m.inside(x, y)) {
      m.set_pointer(CURSOR_HAND);
      light(m, m.cell_at(x, y));
    } else {
      unlight(m);
      m.set_pointer(CURSOR_ARROW);
    }
  }
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    point_at(e.x, e.y);
    return modal_step::go_on();
  }
  modal_step on_key(const SDL_KeyboardEvent &e) {
    if (e.keysym.scancode != SDL_SCANCODE_ESCAPE) return modal_step::go_on();
    point_at(m.X + 170, m.Y + 230);   // Escape stands for the pointer on GO
    close_menu(m);
    return modal_step::close();
  }
  modal_step on_press(const SDL_MouseButtonEvent &e) {
    point_at(e.x, e.y);
    if (!m.inside(e.x, e.y)) return modal_step::go_on();   // a press outside the picture does nothing
    if (e.button == SDL_BUTTON_RIGHT) {
      close_menu(m);
      return modal_step::close();
    }
    if (e.button == SDL_BUTTON_LEFT) return modal_step::answer(static_cast<int>(run_cell(m, m.cell_at(e.x, e.y))));
    return modal_step::go_on();   // any other button leaves the menu open
  }
  // A quit closes the menu as GO does; the editor then closes on it.
  void on_quit() { close_menu(m); }
};

notes_end run_menu(context_menu &m) {
  // The release of the press that opened the menu is not a choice.
  bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
  menu_loop loop{m};
  constexpr int stay = static_cast<int>(notes_end::stay);
  return static_cast<notes_end>(modal_loop(loop, {.cancel = stay, .drain_closing_press = false}));
}

}   // namespace

/*=== cell states ===*/

void menu_cell_states(const notes_session &s, int state[12]) {
  const notes_kept_state &k = notes_kept;
  const bool block = k.vam.flag == 1, empty = k.ar == 0, full = k.ar == s.maxchars;
  const int start = s.block_marks[0];
  state[CELL_SAVE_AS] = empty;
  state[CELL_INSERT] = full && !block;
  state[CELL_SAVE] = k.savefile[0] == 0;
  state[CELL_BLOCK_START] = block ? 2 : empty;
  state[CELL_BLOCK_END] = block ? 2 : !(start >= 0 && start < k.cur);
  state[CELL_DELETE_BLOCK] = !block;
  state[CELL_COPY] = !block;
  state[CELL_PASTE] = !bgi_has_clipboard_text() || (full && !block);
  state[CELL_SAVE_TXT] = empty;
  state[CELL_LOAD_SNAPSHOT] = k.undo == 0;
  state[CELL_DELETE_ALL] = empty;
  state[CELL_GO] = 0;
}

/*=== right button ===*/

notes_end notes_right_press(notes_session &s, int x, int y) {
  note_recorded_edit(s);   // before a cell changes the text
  if (inp_mem_ghost) drop_hits(s);
  // Over the search icon the right button asks for a new search sample.
  if (s.hovered == editor_control::search) {
    sample_search(s);
    return notes_end::stay;
  }

  context_menu m{s, 0, 0, nullptr, {}, -1, -1};
  hide_cursor(s);
  paint_cursor_glyph(s, slxr);   // the glyph the menu acts on
  show_cursor(s);
  clear_accents(s.keys);
  place_menu(m, x, y);
  m.under.reset(
      static_cast<unsigned char *>(block_alloc(imagesize(m.X - 1, m.Y - 1, m.X + MENU_W, m.Y + CAPTION_BOTTOM))));
  if (!m.under) {
    console_error("Memory Problem ");
    hide_cursor(s);
    paint_cursor_glyph(s, bkxr);
    return notes_end::stay;
  }
  getimage(m.X - 1, m.Y - 1, m.X + MENU_W, m.Y + CAPTION_BOTTOM, m.under.get());
  draw_menu(m);
  menu_cell_states(s, m.state);
  if (notes_kept.vam.flag == 1) s.block_marks[0] = s.block_marks[1] = -1;
  return run_menu(m);
}
