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
// Rectangles are inclusive on all four sides unless a width and height are
// given. Every fill makes its colour the current drawing colour (COLOR of the
// channels), which stays current afterwards. Pixels outside the window are
// left to _putpixel to drop. A leading underscore: no refresh at the end.
void areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void _areacls(int x1, int y1, int x2, int y2, int r, int g, int b);
void bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void _bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour);
void qcls(int r, int g, int b);            // (0, 0)..(info.right, info.bottom), refreshes
void cls();                                // the drawing area `info` in dbbkxr, refreshes
// Blends (r, g, b) at alpha/255 over x..x+w-1 x y..y+h-1 of the screen; no refresh.
void _transp_fill(int x, int y, int w, int h, int r, int g, int b, int alpha);
// The closing wipe of dialogs: a clockwise inward spiral, refreshed now and then.
void fidicls(int x1, int y1, int x2, int y2, int r, int g, int b);
// A diagonal animated fill of x..x+w-1 x y..y+h-1, refreshed now and then.
void efecls(int x, int y, int w, int h, int r, int g, int b);

/*=== icons (icons.cpp) ===*/
// An icon block (.ico file and memory alike): u32 width, u32 height, then
// width*height pixels 0xAARRGGBB, rows from the top. The same layout as a
// getimage buffer, so putimage takes an icon as it is.
// A 16-bit block (.icw): u16 width, u16 height, u16 pixels; bit 15 opaque,
// red = q >> 7, green = (q >> 3) & 0x7F, blue = (q & 0x1F) << 2 of q = p & 0x7FFF.
// Loaders return a malloc'ed block that the caller frees (or holds in an icon_ptr).
#include <memory>
struct icon_free { void operator()(void *p) const noexcept; };
using icon_ptr = std::unique_ptr<uint32_t, icon_free>;
using icon16_ptr = std::unique_ptr<uint16_t, icon_free>;

// NULL on failure: a missing, unreadable, short or corrupt file shows the
// message box 6 - keyb_gr with the path; no memory is silent. The int has no effect.
uint32_t *icontomem(const char *path, int unused = 255);
// NULL on failure; an unreadable file prints "File Read Problem !" (no box).
uint16_t *icWtomem(const char *path);

// Icon pixel (c, r) goes to (x + c, y + r). puticon/putNOTicon draw alpha > 128,
// _puticon alpha >= 128; NOT inverts each channel. The int has no effect.
int puticon(int x, int y, const uint32_t *icon, int unused = 255);
int _puticon(int x, int y, const uint32_t *icon, int unused = 255);
int putNOTicon(int x, int y, const uint32_t *icon);
int _putNOTicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the screen pixel; no refresh.
int _realputicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the fixed colour bg.
void Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void _Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);   // icon inverted first
void _RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
// Loads, draws with _realputicon, frees; refreshes even when loading failed.
void My_readimagefile(const char *path, int x, int y);
int puticW(int x, int y, const uint16_t *icon16);                    // opaque pixels, refreshes
void fontoicW(int x, int y, int r, int g, int b, const uint16_t *icon16);  // transparent pixels in (r, g, b)

// BMP pixel data (the last w*h*4 bytes of a file of file_size bytes, rows
// bottom-up) to an icon file beside it, ".bmp" -> ".ico"; 1 on success, 0 on failure.
int bmptodisk(char *path, int file_size, int w, int h);      // each word v -> (v >> 8) | (v << 24)
int bmptodisk_new(char *path, int file_size, int w, int h);  // words copied unchanged
int Wbmptodisk(char *path, int file_size, short w, short h); // 16-bit words to ".icw"

/*=== index sorting (sorting.cpp) ===*/

/*=== hover tooltips (tooltips.cpp) ===*/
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

/*=== mouse-driven moving and resizing (rubber.cpp) ===*/

/*=== font chooser window (font_chooser.cpp) ===*/

/*=== console and time-text helpers (console.cpp) ===*/
