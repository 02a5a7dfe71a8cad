// The notes editor: what other folders may call.
#pragma once

#include <cstdint>
#include "model/types.h"

// The modal notes editor over the rectangle *x1, *y1, *x2, *y2 (read, kept
// inside the drawing area and written back; a move or resize changes it).
// text holds max_glyphs + 1 bytes and is edited in place; extra has no
// effect. start: the index whose line comes on top when the editor opens
// afresh. Returns the first index of the top visible line when closed, editor_reopen
// when it must be called again at once (moved, resized, another font, a
// snapshot to load; the caller passes the same rectangle and start 0), and
// 0 when max_glyphs < 1 or memory is short.
int input(mytext *text, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t extra, uint16_t start);
