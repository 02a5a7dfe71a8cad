// The colour scheme, the palette entries, the main menu's captions and the
// month names: fixed program-wide values that start-up sets once, and the
// list-text colours that every window sets and restores (colours.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"

/*=== list texts ===*/
extern rgb_triple bkxr, chxr, slxr;   // list texts: background, text, selection
extern rgb_triple bkxr1, chxr1, slxr1;   // their saved copies, restored by windows on return

// The list colours for the length of a window: however it ends they go back
// to what the caller had, or, for the windows that close as the list
// windows do, to the saved copies.
class list_colours_scope {
 public:
  enum class back_to { caller, saved_copies };
  explicit list_colours_scope(back_to to = back_to::caller) : to_(to), bk_(bkxr), ch_(chxr), sl_(slxr) {}
  ~list_colours_scope();
  list_colours_scope(const list_colours_scope &) = delete;
  list_colours_scope &operator=(const list_colours_scope &) = delete;

 private:
  back_to to_;
  rgb_triple bk_, ch_, sl_;
};

/*=== colour scheme ===*/
extern rgb_triple dbbkxr;   // background of the whole-window clear cls
// Extended-palette entry numbers, selected with setrgbcolor.
extern uint16_t dbmag;   // 779 magenta
extern uint16_t dbred;   // 781 red
extern uint16_t dbblack;   // 784 black
extern uint16_t dbyel;   // 785 yellow
extern uint16_t dbhelpcol;   // 790 yellow, the tooltip fill
extern uint16_t dbaspro;   // 791 white
// Sets dbbkxr, the six palette entries and the list colours with their saved
// copies. Needs no window (start-up runs it before the main window exists).
void set_colour_scheme();

/*=== menu captions and month names ===*/
typedef char menu_caption[120];   // UTF-8, NUL-ended
extern menu_caption submenu[17];   // the main menu's captions, by entry number
extern menu_caption submenu_1[17];   // prefixes of the year captions, each ending in a blank
extern char omonth[13][12];   // UTF-8 month abbreviations; [0] empty, [1..12] January..December
// Fills submenu, submenu_1 and omonth (Greek whatever the language flag).
void set_menu_captions();
