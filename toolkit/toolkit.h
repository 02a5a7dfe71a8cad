// The graphics and text toolkit: what other folders may call.
//
// Each section below belongs to one area of the toolkit and is kept in the
// .cpp file its banner names. Program-wide state shared by every subsystem
// (the event record, the language flag, the list colours, the drawing area)
// sits in the first section and is defined in toolkit/state.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include "bgi/graphics.h"

/*=== shared types and program-wide state (state.cpp) ===*/
typedef unsigned char mytext;     // one glyph code: 0..163 glyphs, 200 line break, 254 list end, 255 text end
typedef unsigned char normtext;   // UTF-8 text
typedef uint16_t day_month;       // day in the low byte, month in the high byte
typedef uint32_t packed_date;     // day | month << 8 | year << 16

struct rgb_triple { int r, g, b; };

extern SDL_Event sdlev;           // the one event record of every event loop
extern int keyb_gr;               // language: 1 Greek, 0 English
extern viewporttype info;         // the current window's drawing area
extern rgb_triple bkxr, chxr, slxr;     // list texts: background, text, selection
extern rgb_triple bkxr1, chxr1, slxr1;  // their saved copies, restored by windows on return
extern char path_name[1024];      // the program folder, ending in '/' (at most 799 bytes used)
extern char user_path[512];       // the home folder, ending in '/'
// Scratch buffers: shared, never holding a value from one call to the next.
extern char file_1[1024], file_2[1024];   // paths
extern char str1024[1024], str1kb[1386];  // texts
extern char big_char[8192];               // texts and command lines

/*=== mytext encoding and UTF-8 conversion (encoding.cpp) ===*/

/*=== mytext string helpers and search fold (strings.cpp) ===*/

/*=== bitmap fonts and the font registry (fonts.cpp) ===*/

/*=== text renderers (render.cpp) ===*/

/*=== word-wrapped text boxes (textbox.cpp) ===*/

/*=== area fills and the closing wipe (fills.cpp) ===*/

/*=== icons (icons.cpp) ===*/

/*=== index sorting (sorting.cpp) ===*/

/*=== hover tooltips (tooltips.cpp) ===*/

/*=== mouse-driven moving and resizing (rubber.cpp) ===*/

/*=== font chooser window (font_chooser.cpp) ===*/

/*=== console and time-text helpers (console.cpp) ===*/
