// Pieces shared inside dialogs/ by the message box (messages.cpp), the yes/no
// box (alert.cpp), the search-text dialog and the pop-up menus: the framed
// box, the catalogue look-up, the box texts, the entry wait and the answer
// strip.
#pragma once

#include <cstddef>
#include "dialogs/dialogs.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/icons.h"

/*=== test seam (messages.cpp) ===*/
// catalogue_read_fails makes sfalmata's text read report an error once.
extern bool catalogue_read_fails;

/*=== catalogue look-up and box texts (messages.cpp) ===*/
// Index in sfalma of the first text byte of entry k, or -1 (k <= 0, no
// catalogue, or fewer than k entries). Never reads past sfalma_len.
int catalogue_entry(int k);

// The caller texts (box_text, convert_box_text, draw_box_texts) are in dialogs.h.

/*=== box frame and event helpers (messages.cpp) ===*/
// The entry wait of the message box, the yes/no box and the search-text
// dialog: takes events off the queue while sdlev holds a press whose button
// or key is still down (read through the input seam), so a box opened by a
// click or a key waits for its release (at most BGI_RELEASE_WAIT_MS). A press
// whose release was already taken elsewhere is not waited on: the user's
// first click then reaches the box.
void wait_opening_release();
// The two lines under the title of a 400 x 300 box at (X, Y), in standard
// colour c, as long as the Greek or the English title. No refresh.
void box_title_lines(int X, int Y, int c);

// The common start of the 400 x 300 boxes (`information`, `alert`) of
// catalogue message msg_no. Without a window the caller texts go to
// standard error; with the X display lost (nothing can be shown) the
// message's text and the caller texts do, and `quit` is set. Then the entry
// wait, the screen save and the two converted caller texts; without memory
// for them oom_line goes to standard error. Once a quit has been requested
// the box is not shown either (`quit` is set, the texts go to standard
// error): the program is on its way out, and a box would hold it back. In
// all these cases the result is false and nothing is drawn. Otherwise X, Y
// centre the box in `info` and the screen under it is saved.
struct box_start {
  block_ptr save;
  box_text t1, t2;
  uint16_t X = 0, Y = 0;
  bool quit = false;
};
bool box_open(box_start &box, int msg_no, const char *text1, const char *text2, const char *oom_line);
// The common end of those boxes: the closing wipe over the box, the saved
// screen put back and refreshed, the arrow pointer.
void box_close(const box_start &box);

// A quit request met by a box: it closes as its cancel (or does not open),
// and its texts go to standard error, since nobody may have read them.
void box_quit(const char *text1, const char *text2);
// The pointer position an event carries (motion, button press or release);
// false for every other event.
bool event_pointer(const SDL_Event &ev, int *x, int *y);

// The system pointer a box or field shows, set only when it changes.
struct pointer_shape {
  int shown = -1;   // -1: not set yet
  void set(int id) {
    if (shown != id) bgi_set_cursor(shown = id);
  }
};

/*=== answer strip (alert.cpp) ===*/
// The three 60 x 60 cells of ICD/Alert_sub_1.ico: 0 (no key), 1 yes, 2 no.
constexpr uint32_t ANSWER_KEY_PIXEL = 0xFFCCCCCC;   // opaque (204, 204, 204): the tinted pixels

// The strip drawn at (sx, sy) while a box runs: Return and Escape stand for
// the pointer on cells 1 and 2, and the tint follows the pointer one cell at
// a time, each change refreshed.
struct answer_strip_hover {
  const uint32_t *strip;
  int sx, sy;
  int tinted = -1;   // the tinted cell, -1 none

  // The point Return (cell 1) or Escape (cell 2) stands for; false for other keys.
  bool key_point(SDL_Scancode key, int *x, int *y) const;
  // The cell under (x, y), strict bounds; -1 off the strip.
  int cell_at(int x, int y) const;
  // The pointer on `cell`: the tint moves there and the hand pointer shows.
  // Off the strip (-1) the tint is taken off; the pointer there is the box's.
  void show(int cell, pointer_shape &pointer);
  void flash_yes();   // cell 1 in cyan, refreshed and held 500 ms of the clock before the box closes
};
