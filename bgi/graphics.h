// SDL_bgi: the program's BGI-style graphics library on SDL2.
//
// Every window draws into a software framebuffer of its own (ARGB, one u32 a
// pixel); nothing reaches the screen before `refresh`, which presents the
// framebuffer through the window surface. Works under SDL's dummy video
// driver (headless tests draw and read pixels back) and under X.
//
// Only the calls the program uses are offered, with their BGI meaning.
#pragma once

#include <SDL2/SDL.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

/*=== colours (colours.cpp) ===*/
// The 16 standard colours, with the classic EGA RGB values.
enum bgi_colors {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE
};
constexpr int BGI_PALETTE_SIZE = 5120;   // extended palette entries (at least 5101 are used)

// The state every pixel write reads: the current window's framebuffer and
// the current colour. Kept by the library; callers only read it (through the
// inline calls below, which fills and glyphs call once a pixel).
struct bgi_draw_state {
  uint32_t *pixels;   // nullptr when no window is current
  int width, height;   // 0 when no window is current
  uint32_t argb;   // the current colour as a pixel value
  int color;   // the current colour as the caller gave it
};
extern bgi_draw_state bgi_draw;
constexpr int BGI_RGB_FLAG = 0x01000000;   // marks a COLOR() value, above its 24 RGB bits
uint32_t bgi_argb(int color);   // the ARGB value a colour argument stands for

// A colour value for setcolor/putpixel built from components (each clamped
// to 0..255); never equal to one of the 16 standard indices.
inline int COLOR(int r, int g, int b) {
  auto byte = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return BGI_RGB_FLAG | byte(r) << 16 | byte(g) << 8 | byte(b);
}
// Standard index 0..15 or a COLOR() value; any other value counts as the
// index of its low four bits.
inline void setcolor(int color) {
  bgi_draw.color = color;
  bgi_draw.argb = (color & BGI_RGB_FLAG) ? 0xFF000000u | (static_cast<uint32_t>(color) & 0x00FFFFFFu) : bgi_argb(color);
}
int getcolor();
void setrgbpalette(int n, int r, int g, int b);   // entry n of the extended palette; callable before any window
void setrgbcolor(int n);   // the drawing colour becomes palette entry n

/*=== windows (window.cpp) ===*/
struct viewporttype {
  int left, top, right, bottom, clip;
};

// Starts SDL's video (SDL_Init(SDL_INIT_VIDEO); its result) on its X11
// driver, unless SDL_VIDEODRIVER names another, with
// `window_class` (nullptr: SDL's own, the program's file name) as the X
// class of every window made from then on (WM_CLASS, name and class alike):
// a desktop ties a window to its menu entry by it. SDL 2.26 reads the class
// only from its environment as its video starts, so it is put there for the
// start alone and then taken back: the programs started later see the
// environment as it was.
int bgi_init_video(const char *window_class);
// The current window's icon for the desktop (_NET_WM_ICON under X): width *
// height pixels 0xAARRGGBB, rows from the top, as an icon block holds them.
// false when there is no window or the pixels could not be taken.
bool bgi_set_window_icon(int width, int height, const uint32_t *argb);
// Options of the next initwindow: title, position (-1 = default, centred) and SDL window flags (-1 = default).
void setwinoptions(const char *title, int x, int y, int flags);
int initwindow(int width, int height);   // opens a window, makes it current, returns its id (< 0 on failure)
void closewindow(int id);
int getcurrentwindow();
void setcurrentwindow(int id);
SDL_Window *bgi_window();   // the current window's SDL window (nullptr when none)
// What the window manager does with the current window: shown, hidden,
// raised, restored, maximised, or moved to x, y on the screen. Once the
// connection to the X server is lost each does nothing (SDL would wait for
// the server's answer for ever), and initwindow fails.
enum class bgi_window_change { show, hide, raise, restore, maximise };
void bgi_change_window(bgi_window_change change);
void bgi_move_window(int x, int y);
void getviewsettings(viewporttype *vp);   // a new window's viewport is (0, 0, w-1, h-1, 1)
void sdlbgifast();   // manual refresh: drawing shows only on refresh()
void refresh();   // presents the current window's framebuffer
// Frames presented so far, by refresh() and by a new window's first frame:
// what a test counts to see how many screen updates a step costs.
uint64_t bgi_frames_presented();
void setblendmode(int mode);   // kept for callers; drawing is always a plain copy
void restorecrtmode();   // closes every window; safe after SDL_Quit
int event();   // 1 when an input event is pending (not taken off the queue)

/*=== pixels, lines, rectangles (draw.cpp) ===*/
// Current colour, no refresh; pixels outside the window are dropped. The
// hot path of every fill and glyph, hence inline: one unsigned bounds test
// (negative values wrap to large ones) and one store.
inline void _putpixel(int x, int y) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(bgi_draw.width) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(bgi_draw.height))
    bgi_draw.pixels[static_cast<size_t>(y) * static_cast<unsigned>(bgi_draw.width) + x] = bgi_draw.argb;
}
void putpixel(int x, int y, int color);
unsigned int getpixel(int x, int y);   // ARGB (red in bits 16-23); 0 outside the window
void line(int x1, int y1, int x2, int y2);   // both ends inclusive, ends in any order
void rectangle(int left, int top, int right, int bottom);   // outline, inclusive

/*=== images (images.cpp) ===*/
// Image buffer: u32 width, u32 height, then width*height ARGB pixels, rows
// from the top -- the same layout as a loaded .ico icon.
enum putimage_ops { COPY_PUT = 0, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };
unsigned int imagesize(int left, int top, int right, int bottom);   // (w*h + 2) * 4, inclusive rectangle
void getimage(int left, int top, int right, int bottom, void *bitmap);
void putimage(int left, int top, void *bitmap, int op);
// The rectangle (inclusive) of the current window as the bytes of a 24-bit
// BMP file, for the caller to write as it writes its files; empty when
// there is no window or the picture would pass 2 GB.
std::vector<unsigned char> imagefile_bytes(int left, int top, int right, int bottom);

/*=== events, the clock and input state (input.cpp) ===*/
// The one clock of every time-based behaviour (cursor blink, pauses, time
// limits), in milliseconds. A test may set it and move it on.
Uint64 bgi_ticks();
constexpr Uint64 BGI_NO_TIMER = UINT64_MAX;   // a loop with nothing due at any time

// The one wait of every event loop. Takes the next event into *ev and
// returns 1; returns 0 with *ev as it was once the clock reaches wake_at (the
// loop's next timer: a blink, a time limit). Blocks until one of the two, so
// an idle loop takes no processor time; with BGI_NO_TIMER it waits for an
// event alone.
int bgi_waitevent(SDL_Event *ev, Uint64 wake_at = BGI_NO_TIMER);
// An event already queued, taken into *ev (1), or 0 at once with *ev as it
// was: for reading through a burst of queued events.
int bgi_pollevent(SDL_Event *ev);
// The next queued event copied into *ev and left queued; 0 when none is.
int bgi_peekevent(SDL_Event *ev);
// Takes the queued events of *ev's type that come right behind it, so that
// *ev holds the newest of a burst (of motions, of wheel turns); the first
// event of another kind stays queued: a click or key behind a burst is never
// lost.
void bgi_newest_of_burst(SDL_Event *ev);
// Waits until more input has come or the clock reaches wake_at, and takes
// no event: every event stays queued, in order, for the loop to take later.
// 1 when input came (the keyboard and mouse state may have changed), 0 at
// wake_at, and at once once the display is lost (no input comes any more;
// a quit waits queued). For loops that wait on the keyboard or mouse state.
int bgi_waitinput(Uint64 wake_at);
// Holds the program for ms milliseconds of the clock; takes no event.
void bgi_delay(Uint32 ms);

// A quit request (the window manager's close of the quit window, SIGTERM,
// SIGINT, SIGHUP) is never lost inside a modal window: once any wait or poll
// has handed out an SDL_QUIT, this stays true. A modal loop that takes
// SDL_QUIT, or finds this true, closes as its cancel; the main window then
// quits at the top of its loop as if the request had reached it there.
bool bgi_quit_requested();
void bgi_clear_quit_request();   // for tests that deliver a quit and go on
// The request has done its work (the main window has closed on it): its
// quit is cleared. Every other quit is a new one, however close to it it
// came (two signals at one moment, the quit window's close and a signal in
// one pump): it stays queued, or, handed out already, the request stays, so
// that it closes whatever waits next (a box of the save at the exit).
void bgi_quit_request_done();
// SIGTERM, SIGINT and SIGHUP (the terminal the program runs from closed, a
// logout) are each a quit request, one for every signal, from this call on
// for the rest of the process: call it as the program's first step, before
// SDL starts, so that a signal while it starts (in a probe, in SDL's start)
// is a quit the first wait hands out rather than the process's end (one
// that comes before the call, as the system loads the program, still is).
// SDL, which sets handlers of its own only where it finds none, leaves them
// alone. A signal ignored when the process started (nohup) stays ignored.
// Under X the first window catches them too, for a program that has not.
void bgi_catch_quit_signals();
// A lost connection to the X server met in a wait or a refresh is a quit
// request too: from then on nothing is shown, every wait hands out a quit,
// and this is true (a box says its texts on the console instead).
bool bgi_display_lost();
// For a wait of the program's own on something other than events (an
// outside program it runs): the read end of the quit signals' pipe, readable
// once a quit signal has come; -1 while the signals are not caught.
// bgi_quit_waiting queues the quits of the signals as the event waits do,
// and tells whether a quit now waits in the queue (theirs, or one queued
// before).
int bgi_quit_signal_fd();
bool bgi_quit_waiting();
// SDL's own message box, for a program that has no window to show its own
// in: `title` and `text` (UTF-8; lines split by '\n') over an OK button. It
// needs SDL not started, or shut down again: the box is shown by a process
// of its own, which opens its own connection to the display. Waits until
// the user closes the box (OK, Return, Escape) or a quit signal comes; a
// quit signal ends the box, and with one come already (and not yet handed
// out by a wait) no box is shown at all. Its window carries `window_class`
// and `icon` (width, height, then width * height pixels 0xAARRGGBB, as an
// icon block holds them; nullptr: none), as the program's windows do.
// false when the box could not be shown (SDL's reason is said on the
// console): under X, SDL draws it with the server's core fonts, and an X
// server without them shows none.
bool bgi_box_without_window(const char *title, const char *text, const char *window_class, const uint32_t *icon);
// Where the program cannot go on from a lost connection (met inside SDL's
// wait for the server's answer to a window's show or hide, in SDL_Quit, or
// on SDL's second connection), the library ends the session itself: it
// calls `end`, which saves what the session holds and ends the process
// with status 0 (it does not return). With none set (nullptr, the start),
// there is nothing to save, and the process ends with status 0 at once.
void bgi_set_session_end(void (*end)());
// The window whose close is the program's quit: the main window registers
// itself by its graphics-library number (-1: none). SDL turns a window's
// close into SDL_QUIT only while no other window exists, even a hidden one;
// with a second window it sends that window's CLOSE event alone, which a
// modal loop would take as any window event, and the close would be lost.
// So every wait, poll and peek hands out an SDL_QUIT in place of the quit
// window's CLOSE: whichever loop takes it closes as its cancel, and the
// request stays as above. While a quit window is registered SDL queues no
// SDL_QUIT of its own behind the close of its last window: one close is one
// quit. SDL never gives a closed window's id to another, so a closed quit
// window matches nothing.
void bgi_set_quit_window(int id);

// The main loop routes the window events of its windows itself (which one
// is active, hidden, minimised; a second window closed), but while one of
// its handlers runs (a modal window, a field, a held arrow) the handler's
// own waits take them. While keeping is on, every window event a wait hands
// out is kept as well; turning it off queues the kept ones again ahead of
// everything queued since, so that the main loop takes each window event in
// its order once the handler is done.
void bgi_keep_window_events(bool on);
// Drops the window events queued and kept so far: what the windows reported
// before a window was shown or raised on purpose is no longer news. The quit
// window's close is not dropped.
void bgi_drop_window_events();
// While on, the waits, polls and peeks drop the pointer events (motion,
// buttons, wheel) of every window but the current one: a modal window reads
// positions in its own window only, so a click in the other window never
// lands on it at the same coordinates. Returns the setting it replaces.
bool bgi_own_pointer_only(bool on);

// How long a loop waits for the release of a press, or for the event after
// a closing press, before it goes on without it: a release that never reaches
// the program must not hold a window open.
constexpr Uint32 BGI_RELEASE_WAIT_MS = 2000;
// The one drain of presses: takes events into *ev until it has taken one that
// is neither a key press nor a mouse-button press (the release of a closing
// click or key, whose repeats it takes too). With nothing queued it waits
// for the next event until wait_ms have passed since the call; 0 takes only
// what is already queued.
void bgi_drain_presses(SDL_Event *ev, Uint32 wait_ms);

// Keyboard, modifier and mouse state, read through a seam: a test sets the
// state it wants (pushed events do not change SDL's own state).
const Uint8 *bgi_keyboard_state(int *numkeys);   // like SDL_GetKeyboardState
SDL_Keymod bgi_modstate();   // like SDL_GetModState
Uint32 bgi_mouse_state(int *x, int *y);   // like SDL_GetMouseState
void bgi_set_test_key(SDL_Scancode code, bool down);   // makes the keyboard seam test-driven
void bgi_set_test_modstate(int mod);   // makes the modifier seam test-driven
void bgi_set_test_mouse(int x, int y, Uint32 buttons);   // makes the mouse seam test-driven
void bgi_clear_test_input();   // back to SDL's real state

// System cursors, created once and reused; the ids are SDL_SystemCursor numbers.
enum bgi_cursor {
  CURSOR_ARROW = SDL_SYSTEM_CURSOR_ARROW,   // 0
  CURSOR_IBEAM = SDL_SYSTEM_CURSOR_IBEAM,   // 1
  CURSOR_CROSSHAIR = SDL_SYSTEM_CURSOR_CROSSHAIR,   // 3
  CURSOR_SIZE_ALL = SDL_SYSTEM_CURSOR_SIZEALL,   // 9
  CURSOR_HAND = SDL_SYSTEM_CURSOR_HAND,   // 11
};
void bgi_set_cursor(int id);

/*=== the clipboard (clipboard.cpp) ===*/
// UTF-8 text on the desktop's clipboard: under X the CLIPBOARD selection,
// served by the library itself; under another driver SDL's clipboard.
// Copying makes the program the owner until another program copies; 0 on
// success, -1 when the text is not the clipboard's.
int bgi_set_clipboard_text(const char *utf8);
// Whether the clipboard may hold text: it has an owner (asked of the X
// server alone, not of the owner, which may be slow to answer).
bool bgi_has_clipboard_text();
// The clipboard's text (SDL_free it), asked of its owner in the best form
// it offers (UTF-8, or an older encoding converted to UTF-8); "" when it
// has none or gives none. Each answer, and each piece of a text sent in
// pieces, is waited for up to BGI_PASTE_WAIT_MS of the clock, or until a
// quit, and the whole paste lasts three such waits at most; the events that
// come meanwhile stay queued in order. The pieces of a text that still come
// when the paste ends are deleted unread as the event waits go on, up to
// the last, so that their owner is free again, and for a second at most as
// the display closes at the program's end. A paste never takes the
// clipboard from its owner.
char *bgi_get_clipboard_text();
constexpr Uint64 BGI_PASTE_WAIT_MS = 10000;

/*=== direct access for tests and benchmarks (input.cpp) ===*/
const uint32_t *bgi_pixels(int *width, int *height);   // the current window's framebuffer
int bgi_current_cursor();   // the id of the last bgi_set_cursor (0 before any)

// A test's event source in place of the user: whenever a wait finds SDL's
// queue empty and its timer not due (and while a pause lasts), it calls
// `next`, on the same thread, in place of blocking. `next` does the test's
// next step: queues events (SDL_PushEvent), changes the input seams or the
// test clock, or reads the screen; a source with nothing left to do throws,
// which unwinds the loop. An empty function goes back to waiting for the user.
enum class bgi_wait_kind {
  event,   // bgi_waitevent: for the next event or the timer
  input,   // bgi_waitinput: for any input, events left queued
  pause,   // bgi_delay: for the clock alone
};
void bgi_set_test_source(std::function<void(bgi_wait_kind)> next);
void bgi_set_test_clock(Uint64 ms);   // the clock stands at ms until moved
void bgi_advance_test_clock(Uint64 ms);   // moves a test clock on
void bgi_clear_test_clock();   // back to SDL's own clock
// A paste's wait for the owner's next word in place of BGI_PASTE_WAIT_MS
// (clipboard.cpp), and so three of it for the whole paste: a test's owner
// that never answers, or never ends, is given up on soon.
void bgi_set_paste_wait(Uint64 ms);
// The most of a text a paste keeps, in bytes, in place of what one direct
// answer holds (16 MB on most X servers; paste.cpp); 0 goes back to that: a
// test's text in pieces passes it soon.
void bgi_set_paste_limit(size_t bytes);
