// Mouse-driven moving and resizing, and the reading of a thumb drag
// (rubber.cpp).
#pragma once

// Rubber bands, called while the button that pressed a move or resize control
// is held: each waits for its release, follows the pointer inside `info` and
// ends at the next press, whose position counts, or at a quit request (the
// band as it last stood). The screen is left as it was.
// 1 done (the corners written), -1 no memory (message box, nothing written).
int change_pos(int *x1, int *y1, int *x2, int *y2);   // moves; the size stays
int change_dim(int x1, int y1, int *x2, int *y2);   // the bottom-right corner
int change_hei(int x1, int y1, int x2, int *y2);   // the bottom edge; empties the queue at the end
// Picks a new rectangle: an icon follows the pointer to the top-left corner
// (press), then a band is dragged to the bottom-right corner (press).
// 1 both corners written (the second taken right of and below the first,
// then clamped into info); 0 no band was drawn, the first
// corner in both; -1 an icon or a buffer could not be had (a line on
// standard error; the first corner may be written).
int pontik_rec(int *x1, int *y1, int *x2, int *y2);
// One reading of a thumb drag into sdlev: the next event (waited for when
// `wait`, else only one already queued) and the pointer motions queued behind
// it are run through, each moving *y to its position; a button release moves
// *y and ends the reading with true. An event of another kind is taken and
// leaves *y as it was; so does an empty queue when not waiting.
bool read_drag_pointer(int *y, bool wait);
