// The notes editor alone over a window the size of the main window, for the
// whole-program test of the editor under X: start-up's own probes, fonts,
// tables and user files, then the editor over the notes box as the main
// window opens it (called again while it answers -10). When it closes, the
// notes it wrote are printed as UTF-8 and the program ends without the exit
// step's save, so that the file on disk is the one the editor wrote. The
// file dialogs and browsers are looked for under $KALV_TEST_OUTSIDE, a
// folder of the test's stand-ins (lib.sh, use_outside_programs), not on the
// machine. $KALV_TEST_PASTE_WAIT_MS sets how long a paste waits for the
// owner of the clipboard, and $KALV_TEST_PASTE_LIMIT the most of a text it
// keeps, in bytes; $KALV_TEST_QUIT_FIRST queues a quit before the window is
// made, which the editor must still find.
#include <cstdio>
#include <cstdlib>
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "startup/startup.h"
#include "toolkit/toolkit.h"

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetCurrentDisplayMode(0, &DM) != 0) return 1;
  install_message_box();
  set_colour_scheme();
  if (const char *root = getenv("KALV_TEST_OUTSIDE")) probe_root = root;
  if (const char *wait = getenv("KALV_TEST_PASTE_WAIT_MS")) bgi_set_paste_wait(strtoull(wait, nullptr, 10));
  if (const char *limit = getenv("KALV_TEST_PASTE_LIMIT")) bgi_set_paste_limit(strtoull(limit, nullptr, 10));
  if (getenv("KALV_TEST_QUIT_FIRST")) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  probe_outside_tools();
  if (!probe_program_folder()) return 1;
  probe_user_folders();
  keyb_gr = 1;
  if (!make_settings_folder()) return 1;
  setwinoptions("Kalvento v notes editor", -1, -1, -1);
  if (initwindow(1280, 760) < 0) return 1;
  getviewsettings(&info);
  sdlbgifast();
  build_font_table();
  if (load_font_files() != 1 || load_unico() != 1 || !(sfalma = sfalmata())) return 1;
  proinput();
  if (!load_user_files()) return 1;

  // The main window's look around the notes box, and its colours for the editor.
  _areacls(info.left, info.top, info.right, info.bottom, dbbkxr.r, dbbkxr.g, dbbkxr.b);
  _areacls(6, 28, 1259, 222, 68, 70, 71);
  refresh();
  bkxr = {68, 70, 71};
  chxr = {0, 236, 211};
  slxr = {66, 33, 66};
  gouv = myfont[notes_font];
  int x1 = info.left + 5, y1 = info.top + 2, x2 = info.right - 20, y2 = info.top + 222;
  int top = input(notes_str, &x1, &y1, &x2, &y2, notes_max_glyphs, -1, 0);
  while (top < 0) top = input(notes_str, &x1, &y1, &x2, &y2, notes_max_glyphs, -1, 0);

  char utf8[4 * notes_max_glyphs];
  mytext_tonorm(notes_str, utf8, sizeof utf8 - 1);
  printf("top %d\n%s\n", top, utf8);
  fflush(stdout);
  exit_cleanup();
}
