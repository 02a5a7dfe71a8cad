// The main window with the year table opened beside it at once, for the
// whole-program test of the year table under X: start-up's own probes,
// fonts, tables and user files, the main window set up for today, then the
// year table as the menu opens it, and the main window's loop until a quit.
// At the end it prints the main window's selected date, so that the test can
// see where the go-to button took it; the user files are not saved. The
// outside programs are looked for under $KALV_TEST_OUTSIDE, a folder of the
// test's stand-ins (lib.sh, use_outside_programs), not on the machine.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "startup/startup.h"
#include "toolkit/toolkit.h"

int main() {
  install_message_box();
  info_p = &info;
  info_p2 = &info_2;
  info_p3 = &info_3;
  size_info = sizeof(viewporttype);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetCurrentDisplayMode(0, &DM) != 0) return 1;
  build_font_table();
  if (const char *root = getenv("KALV_TEST_OUTSIDE")) probe_root = root;
  probe_outside_tools();
  set_colour_scheme();
  if (!probe_program_folder() || !probe_user_folders()) return 1;
  keyb_gr = 1;
  if (!make_settings_folder()) return 1;
  load_notes_box();
  create_main_window();
  if (load_font_files() != 1 || load_unico() != 1 || !(sfalma = sfalmata())) return 1;
  proinput();
  gouv = myfont[1];
  set_menu_captions();
  if (!load_user_files() || !build_font_list()) return 1;
  dbbut_init();
  if (!load_calendar_tables()) return 1;
  build_world_day_table();
  if (!load_name_lists()) return 1;
  probe_report_editor();

  auto w = std::make_unique<main_window_state>();
  main_window_now = w.get();
  if (main_window_setup(*w)) {
    main_window_loop_top(*w);
    year_table_show(*w);
    while (!w->quit && !bgi_quit_requested()) {
      main_window_loop_top(*w);
      if (bgi_waitevent(&sdlev)) main_window_dispatch(*w);
    }
  }
  main_window_shutdown(*w);
  const selected_date &s = w->cal.sel;
  printf("selected %02u-%02u-%04u table %s\n", s.sel_day, s.sel_month, s.sel_year, w->table.open ? "open" : "closed");
  fflush(stdout);
  main_window_now = nullptr;
  exit_cleanup();
}
