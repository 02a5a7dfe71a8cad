// The list windows: one engine for every modal list of rows (the feast,
// name and world-day lists, the reminder list, the spare lists), driven by a
// descriptor per window. A window's own file fills its descriptor (rows,
// columns, sort keys, font, remembered place, title, what a click does) and
// calls list_show; the engine owns the frame, the icons and controls, the
// rows, the scroll bar and keys, sorting and the in-list search.
//
// The engine's files: list_window.cpp (opening, the loop, the frame and its
// controls, moving, height, font, closing), list_rows.cpp (cells, row looks,
// page paints, hover, keys, wheel, scroll bar), list_sort.cpp (the display
// order, sort and direction icons), list_search.cpp (the in-list search).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "dialogs/list_pager.h"
#include "model/colours.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"

/*=== shared with the callers ===*/

// The font chooser's caption while a list window is open (UTF-8), set by the
// caller around the call and passed unchanged; nullptr gives the chooser's
// own title.
extern const char *Header;

// Results other than a data index (a caller treats any negative one as no choice).
constexpr int list_closed = -1;   // OK, Return, the window manager's close or quit, a failure
constexpr int list_escaped = -2;   // Escape

// Where a window was left, kept by each window for the whole run (zero at
// program start): its top-left corner (0 = centre it at the next opening)
// and its rows (0 = take 15).
struct list_place {
  uint16_t xt = 0;
  int32_t yt1 = 0;
  int16_t lines = 0;
};

/*=== the descriptor ===*/

// The window's width from its font's widest glyph wid and the factor C.
enum class list_width_rule {
  thirds,   // 2 * C * wid / 3: up to 319 gives 320, at most the drawing area's width - 18
  linear,   // C * wid, the same limits
  catalogue,   // C * wid: up to 319 gives 320, up to 600 adds 8, more gives 592
};

// Distances of the sort icon, the direction icon and its mark from the search icon.
enum class list_icon_layout {
  wide,   // sort +45 (hovered over 34 px), direction +101, mark +139
  near,   // sort +35 (hovered over 43 px), direction +91, mark +129
};

// What sort mode 0 shows; sort mode 1 is always by the name key.
enum class list_first_order {
  by_date,   // the 16-bit date key (day_month, signed), dates_sort.ico
  by_date32,   // a 32-bit unsigned key (a year above the date), dates_sort.ico
  list_order,   // the rows' own order, unsorted.ico
};

struct list_colours {
  rgb_triple ink{0, 0, 0};   // chxr while open
  rgb_triple back{159, 155, 116};   // bkxr
  rgb_triple hover{20, 140, 80};   // slxr, the hovered row
  rgb_triple hover_ink{0, 0, 0};
  rgb_triple clicked{10, 40, 100};   // the clicked row
  rgb_triple clicked_ink{0, 150, 100};
  int frame = BLACK;   // window edge, inner frame, title underlines
  int rules = BLACK;   // cell separators and the line under the last row
};

// The cells of a row: each is filled from fill_left to right (inclusive)
// and its text starts at text_x and stops before a glyph that would pass
// right; each x in rules is a one-pixel separator line, drawn down to the
// line under the last row.
struct list_cell {
  int fill_left, right, text_x;
};
struct list_columns {
  std::vector<list_cell> cells;
  std::vector<int> rules;
};

// The window's rectangle and list box, as the cells and hit tests see them.
struct list_geometry {
  int x1, y1, x2, y2;   // the window, inclusive
  int lx1, ly1, lx2, lyb;   // the list box: rows from ly1, the line under a full page at lyb
  int rowh, wid;   // row height and the font's widest glyph
  int lines;   // rows a page
  int sx, sortx, arrx, okx;   // search, sort and direction icons, OK icon
};

// The standard cells: the name alone; the name and a date of 6 glyphs at
// the right edge; the name, a middle cell and the date (the name 10.5 glyphs
// wide, the date cell 9 pixels further left).
list_columns list_columns_one(const list_geometry &g);
list_columns list_columns_name_date(const list_geometry &g);
list_columns list_columns_name_middle_date(const list_geometry &g);

struct list_window;

struct list_descriptor {
  /*=== rows ===*/
  int count = 0;   // rows, data indices 0 .. count - 1
  // The text of a cell of data index d shown at display position p; cell 0
  // is the row's name (a name starting with 255 is empty: "KENO" is shown).
  std::function<const mytext *(int d, int p, int cell)> text;
  std::function<list_columns(const list_geometry &)> columns = list_columns_one;
  // The row's name when it is not the first cell (a number column first):
  // the source of the name key and the test for an empty row.
  std::function<const mytext *(int d)> name;

  /*=== sorting ===*/
  bool sortable = true;   // false: no sort, the sort icon is a picture of the direction
  list_first_order first_order = list_first_order::by_date;
  std::function<int16_t(int d)> date16;   // by_date
  std::function<uint32_t(int d)> date32;   // by_date32
  int16_t *sort_mode = nullptr;   // the caller's holder: read at opening, written at every toggle

  /*=== search ===*/
  int16_t search_subject = subject_text;   // the search dialog's label (search_subject_kind)
  // The searched column of data index d (default: the name); folded at
  // opening, at most search_glyphs glyphs (0: all of it).
  std::function<const mytext *(int d)> search_text;
  int search_glyphs = 0;

  /*=== frame ===*/
  const mytext *title = nullptr;
  int title_font = 13;
  list_width_rule width_rule = list_width_rule::thirds;
  int width_factor = 77;
  int fit_margin = 16;   // the window stays above info.bottom - fit_margin
  int32_t *font = nullptr;   // the window's font holder, read at opening
  bool store_font = true;   // a font chosen in the window is written back to it
  list_place *place = nullptr;
  bool with_delete = false;
  list_icon_layout layout = list_icon_layout::wide;
  list_colours colours;
  // The three colours passed to the font chooser; default the list's own.
  std::optional<std::array<rgb_triple, 3>> chooser_colours;
  const char *sort_tip_gr = "Εναλλαγή Ταξινόμησης";
  const char *sort_tip_en = "Resorting";
  // The search icon's tooltip, one text in both languages; "%s" takes the
  // text the search dialog holds.
  const char *search_tip = "Δεξί κλικ:Εισαγωγή στοιχείων αναζήτησης / Αριστερό κλικ:Αναζήτηση [%s]";

  /*=== what differs in a window's behaviour ===*/
  // A row chosen with a click: the window closes with d; this runs first
  // (a catalogue copies the entry out).
  std::function<void(list_window &, int d)> chosen;
  // A left click on the delete icon (nothing when empty).
  std::function<void(list_window &)> on_delete;
  // A font chosen in the window (after it is stored).
  std::function<void(int slot)> font_chosen;
  // Rows drawn in the clicked look in every paint (marks of a multi-select list).
  std::function<bool(int d)> marked;
  // Sees every event but a quit first (motions already collapsed to the
  // newest); true when it handled it, and the engine then leaves it alone.
  std::function<bool(list_window &, const SDL_Event &)> before_event;
  // Sees every event the engine has handled, while the window is still open
  // (a tooltip of the row now hovered).
  std::function<void(list_window &, const SDL_Event &)> after_event;
  // Draws the window's own controls after each drawing of the frame.
  std::function<void(list_window &)> draw_extras;
};

// Opens the window, runs it and closes it; the data index of the row
// chosen, list_closed or list_escaped. On return the screen, gouv and the
// list colours (from their saved copies) are put back.
int list_show(list_descriptor &desc);

// The window list_show runs now (nullptr otherwise): what a test's checks
// read between the events of its script.
extern list_window *list_window_now;

/*=== the open window, for a descriptor's hooks ===*/

// A frame control under the pointer, in the order they are tested.
enum class list_control { none, del, sort, direction, ok, move, height, search, font, bar };

// How a row is painted.
enum class list_look { normal, hovered, clicked };

struct list_window {
  explicit list_window(list_descriptor &d);
  list_window(const list_window &) = delete;
  list_window &operator=(const list_window &) = delete;

  list_descriptor &desc;

  /*=== the steps, for list_show and for benchmarks ===*/
  bool open();   // builds, sizes, draws; false after a failure (its message shown)
  void run();   // the event loop, until closed
  int close();   // puts the screen back; the result (gouv and the colours go back with the window)

  /*=== what hooks read and do ===*/
  const list_geometry &geometry() const { return g; }
  int count() const { return rows; }
  int first_position() const { return pager.top; }
  int rows_shown() const { return pager.rows; }
  bool backward() const { return pager.backward; }
  int16_t sort_mode() const { return mode; }
  int data_at_row(int r) const;   // the data index shown in visible row r
  int hovered_row() const { return hovered; }   // -1: none
  list_control hovered_control() const { return hover; }
  // A left press counts only within 35 pixels (in x and y) of the last pointer motion.
  bool counts(int x, int y) const;
  void paint_row(int r, list_look look);   // one visible row, no refresh
  // One visible row as a page shows it: the clicked look for a marked row,
  // the normal look otherwise, the hit underline in yellow; no refresh.
  void repaint_row(int r);
  void unhover_row();   // a hovered row back to normal (refreshed)
  // The hovered frame control back to its look at rest, its tooltip hidden
  // (a window's own control takes the pointer).
  void leave_control();
  void page_from(int position);   // a page paint from a display position
  // Rows added or removed: the count, the order, the marks and the search
  // copies are made again, and the page repainted from its first position.
  bool rebuild(int new_count);
  void accept(int result);   // the OK icon's accept look, then close with result
  void finish(int r) { result = r, done = true; }

  /*=== state of one opening: the engine's own (list_engine.h) ===*/
  enum icon_id {
    HAND,
    OK,
    SORT_ASC,
    FIRST_ORDER,
    DELETE,
    ARROWS,
    VICE,
    VERSA,
    SORT_DESC,
    UPDOWN,
    SEARCH,
    FONTER,
    ICON_COUNT
  };

  // what the window gives back to its caller however it ends: gouv, and
  // the list colours from their saved copies
  font_scope caller_font;
  list_colours_scope caller_colours{list_colours_scope::back_to::saved_copies};

  // rows
  int rows = 0;
  int font = 0;
  list_geometry g{};
  list_columns cols;
  block_ptr order_block;   // display position -> data index
  uint16_t *order = nullptr;
  std::vector<unsigned char> marks;   // hit marks by data index
  std::vector<mytext> copies;   // folded search copies, each ended by 255
  std::vector<int> copy_at;   // where each data index's copy starts
  mytext empty_name[8] = {};
  int16_t mode = 0;

  // frame and pages
  int W = 0;
  list_pager pager;
  bool first_paint = false;   // the opening's page: empty rows show their other cells too
  bool page_hit = false;   // the page being painted underlined a row
  block_ptr under_window;
  std::array<icon_ptr, ICON_COUNT> icons;
  bool drawn = false;

  // pointer and controls
  list_control hover = list_control::none;
  int hovered = -1;
  int last_x = 0, last_y = 0;
  bool moved = false;   // a motion has come since the opening
  bool arrow_shown = true;

  // search
  mytext search_sample[22] = {255};   // folded after a search
  mytext dialog_sample[22] = {255};   // what the search dialog edits
  bool search_done = false, notice_shown = false;
  struct view {
    int first, backward, mode;
  };
  std::optional<view> hit_page;   // the last page that showed a hit

  int result = list_closed;
  bool done = false;
  bool quitting = false;
};

/*=== the feast, name and world-day windows (one file each) ===*/
// Each opens over the current window and returns the data index of the row
// clicked, list_closed or list_escaped; its place keeps where it was left
// for the next opening. sort_mode is the caller's holder (0 by date, 1 by
// name): read at opening, written at every toggle. with_delete shows the
// delete icon, whose click does nothing here; the callers pass 0. Dates are
// read when the window opens.

constexpr int feast_calendar_rows = 731;   // 688 fixed feasts, then the 43 movable ones
constexpr int movable_choice_rows = 44;   // 42 movable feasts, Mother's Day, Father's Day

// feast_calendar.cpp: data index 0..687 a row of seort and ssee, 688..730 a
// row (index - 688) of keort and ksee, the shown year's dates. In
// eortologio_font; a font chosen in it is stored there.
int eortes_show(const mytext *title, int16_t *sort_mode, int16_t with_delete);
extern list_place eortes_show_place;

// name_results.cpp: the first count hits of a name search in vrika, each
// with its name, its feast and the feast's date; the result is the hit's
// index in vrika. In eortologio_font; a font chosen in it lasts for the
// opening only.
int name_show(int count, const mytext *title, int16_t *sort_mode, int16_t with_delete);
extern list_place name_show_place;

// feast_results.cpp: the first count hits of a feast search in vrika, each
// with its feast and date; the result is the hit's index in vrika. Fonts as
// name_show.
int pieseortes_show(int count, const mytext *title, int16_t *sort_mode, int16_t with_delete);
extern list_place pieseortes_show_place;

// name_catalogue.cpp: the entries of list (each ended by 255; list_bytes
// bytes) in their own order, as wide as max_glyphs glyphs need. The entry
// clicked is copied into out (room for the longest entry and its 255) and
// to the clipboard; the result is its index. sort_holder is never read: the
// catalogue is not sorted. Its delete icon only says that nothing is chosen
// (message 16). In ponom_font; a font chosen in it is stored there.
int sbutton_show(const mytext *list, mytext *out, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                 int16_t *sort_holder, int16_t with_delete);
extern list_place sbutton_show_place;

// world_days.cpp: the ar_pagk_1 rows of pagk and pagk_dm; the result is the
// row. In pagkosm_font; a font chosen in it is stored there.
int pagkosm_show(const mytext *title, int16_t *sort_mode, int16_t with_delete);
extern list_place pagkosm_show_place;

// movable_feasts.cpp: keort rows 0..41 with k1see, then Mother's Day with
// mo1_dm (42) and Father's Day with fa1_dm (43), titled "ΚΙΝΗΤΕΣ ΕΟΡΤΕΣ";
// the caller computes the three for its year first (compute_k1see). In
// mobeort_font; a font chosen in it is stored there.
int mobeortes_show(int16_t *sort_mode, int16_t with_delete);
extern list_place mobeortes_show_place;
