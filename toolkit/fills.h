// Area fills and the closing wipe (fills.cpp).
#pragma once

#include "model/types.h"

// Rectangles are inclusive on all four sides unless a width and height are
// given. Every fill makes its colour the current drawing colour (COLOR of the
// channels), which stays current afterwards. Pixels outside the window are
// left to _putpixel to drop. A leading underscore: no refresh at the end.
void areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void _areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void _bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void qcls(int r, int g, int b);   // (0, 0)..(info.right, info.bottom), refreshes
void cls();   // the drawing area `info` in dbbkxr, refreshes
// Blends (r, g, b) at alpha/255 over x..x+w-1 x y..y+h-1 of the screen; no refresh.
void _transp_fill(int x, int y, int w, int h, int r, int g, int b, int alpha);
// The closing wipe of dialogs: a clockwise inward spiral, refreshed now and then.
void fidicls(int x1, int y1, int x2, int y2, int r, int g, int b);
// A diagonal animated fill of x..x+w-1 x y..y+h-1, refreshed now and then.
void efecls(int x, int y, int w, int h, int r, int g, int b);
