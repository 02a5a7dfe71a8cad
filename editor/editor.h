// The notes editor: what other folders may call.
#pragma once

#include <cstdint>
#include "model/types.h"

// The modal notes editor over the box (*x1, *y1)-(*x2, *y2), which it may
// move or resize and writes back. It edits `text` (at most max_glyphs glyphs
// and the 255) in place; start is the glyph placed on the top line when it
// opens afresh; extra has no effect. Returns the first glyph of the top
// visible line when closed, -10 when it must be called again at once (after
// a move, a resize, a font change or a snapshot), 0 when max_glyphs < 1 or
// memory for its screen save is short. A quit request closes it.
int input(mytext *text, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t extra, uint16_t start);
