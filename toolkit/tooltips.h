// Hover tooltips (tooltips.cpp).
#pragma once

#include <cstdint>

// One tooltip at a time: a yellow box with a red frame and black text in font
// slot 9. mem_small holds the screen under it (NULL when none is shown);
// every caller keeps its corner in hdhlpxt/hdhlpyt.
extern void *mem_small;
extern uint16_t hdhlpxt, hdhlpyt;
// Shows the UTF-8 text near (x, y); the corner used goes to *xout, *yout
// (left untouched when there is no room below). The text may be str1024.
void show_help(const char *text, uint16_t x, uint16_t y, uint16_t *xout, uint16_t *yout);
// Puts the saved screen back at (x, y) and refreshes; nothing when none is shown.
void hide_help(uint16_t x, uint16_t y);
