// The process entry of the window, which a start with no option runs (the
// options are command_line.cpp's): the start-up steps in their fixed order,
// the hand-over to the main calendar window, the saving of the user's files
// and the one common exit. Every path ends with status 0 but a start with no display, or
// on one too small for the window, which fails (status 1) so that a script
// or a launcher sees it.
#include "startup/startup.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include "calendar/calendar.h"
#include "dialogs/dialogs.h"
#include "generated/version.h"
#include "model/colours.h"
#include "model/feast_tables.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "model/world_days.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/ui_state.h"

namespace {

/*=== steps before the window ===*/

// What the window needs of the display.
constexpr int least_width = 1280, least_height = 760;

// The box that says the display is too small for the window, which a
// desktop ties to the program as it does its windows: their class, and
// their icon from the program folder (found here without the folder
// probe's console lines; a box goes without the icon when it cannot be
// read). Where no box can show, standard error says what the box would.
void tell_screen_too_small(int width, int height) {
  const std::string text = screen_too_small_text(width, height);
  char file[4096];
  const icon_ptr icon(find_program_folder(file, nullptr) ? icon_file_quiet(program_path(program_icon_file).c_str())
                                                         : nullptr);
  if (!bgi_box_without_window("Kalvento: οθόνη πολύ μικρή / screen too small", text.c_str(), KALV_APP_ID, icon.get())) {
    console_error("%s\n", text.c_str());
  }
}

// SDL video on an X display of at least 1280 x 760. No failure has anything
// of the program's to clean up; each fails (status 1), so that a script or a
// launcher sees it.
void start_video() {
  info_p = &info;
  info_p2 = &info_2;
  info_p3 = &info_3;
  size_info = sizeof(viewporttype);
  // Its windows carry the class that the menu entry names (StartupWMClass).
  if (bgi_init_video(KALV_APP_ID) != 0) {
    console_error(
        "No display found! Please run the program from a desktop session, or with DISPLAY naming an X display!\n"
        "Δεν βρέθηκε οθόνη! Παρακαλώ τρέξτε το πρόγραμμα μέσα από το γραφικό περιβάλλον, "
        "ή με το DISPLAY να ορίζει μια οθόνη X!\n"
        "SDL could not initialize! SDL_Error: %s\n",
        SDL_GetError());
    exit(1);
  }
  if (SDL_GetCurrentDisplayMode(0, &DM) != 0) DM.w = DM.h = 0;
  Xx = DM.w;
  Yy = DM.h;
  if (Xx < least_width || Yy < least_height) {
    // The line goes out before the box waits; but started from the menu,
    // nobody reads it: the box says it.
    console_error("Screen Resolution Very Small - Exit \n");
    SDL_Quit();
    tell_screen_too_small(Xx, Yy);
    exit(1);
  }
}

// Steps 3 to 10: tables, probes and the settings folder.
void prepare() {
  build_font_table();
  probe_outside_tools();
  set_colour_scheme();
  if (!probe_program_folder()) exit_cleanup();
  if (!probe_user_folders()) exit_cleanup();
  probe_keyboard_and_locale();
  if (!check_library()) exit_cleanup();
  if (!make_settings_folder()) exit_cleanup();
  // Another run of this user's holds the settings folder: this one writes
  // nothing at all, and says so once its window can show a box.
  if (another_run_holds_settings()) return;
  // Where the reports and documents go by default (the home folder when
  // there is no Documents folder): a save killed midway left its temporary
  // file there.
  remove_stale_temporaries(std::string(user_path) + eggr_str);
  // And where the year table's pictures go, unless that is the same folder
  // (the home folder, when there is neither).
  if (strcmp(picts_str, eggr_str) != 0) remove_stale_temporaries(std::string(user_path) + picts_str);
  load_notes_box();
}

/*=== the end that the X server's loss forces ===*/

// The loss of the X server met where the program cannot go on from it
// (inside SDL's wait for a window's show or hide): the graphics library
// ends the session here, from inside that wait. Set from the end of
// start-up, as the session begins to hold what the user does, until the
// exit step's save.
[[noreturn]] void save_and_end() {
  save_user_files();
  exit(0);
}

/*=== steps with the window open ===*/

// Steps 12 to 25.
void load_everything() {
  if (!load_font_files()) exit_cleanup();
  proinput();
  sfalma = sfalmata();
  if (!sfalma) exit_cleanup();
  if (!load_unico()) {
    information(msg::file_failed, program_path("GrUni.txt").c_str(), nullptr);
    exit_cleanup();
  }
  gouv = myfont[1];
  set_menu_captions();
  // The steps so far have only read the program folder; reading the user
  // files may write them (a first start, a migration), and the exit would
  // write them back over the other run's edits.
  if (another_run_holds_settings()) {
    information(msg::already_running, nullptr, nullptr);
    exit_cleanup();
  }
  if (!load_user_files()) exit_cleanup();
  normdeigma[0] = 255;
  if (!build_font_list()) exit_cleanup();
  dbbut_init();
  if (!load_calendar_tables()) exit_cleanup();
  build_world_day_table();
  if (!load_name_lists()) exit_cleanup();
  probe_report_editor();
}

}   // namespace

/*=== entry and exit ===*/

std::string screen_too_small_text(int width, int height) {
  char text[512];
  snprintf(text, sizeof text,
           "Η οθόνη είναι πολύ μικρή για το Ημερολόγιο & Εορτολόγιο Kalvento.\n"
           "Χρειάζεται τουλάχιστον %d × %d pixel· αυτή η οθόνη έχει %d × %d.\n"
           "\n"
           "The screen is too small for the Kalvento calendar.\n"
           "It needs at least %d × %d pixels; this screen has %d × %d.",
           least_width, least_height, width, height, least_width, least_height, width, height);
  return text;
}

void kalvento_main() {
  // From here on a quit signal never ends the process: one that comes while
  // the program starts (in a probe, as SDL starts) is counted, start-up
  // goes on, and the main window's first wait hands the quit out, so the
  // program saves and exits as from its idle window. One that came before
  // (the system loading the program and its libraries, the first tens of
  // milliseconds) has ended it by its default action, with nothing written.
  bgi_catch_quit_signals();
  install_message_box();
  start_video();
  prepare();
  create_main_window();
  load_everything();
  bgi_set_session_end(save_and_end);
  // A quit asked while a start-up box was open has closed the box: the
  // program goes on to save and exit as it would from the idle window, and
  // no box of the save waits either.
  if (!bgi_quit_requested()) {
    lumeta_calendar(-1);
    // The quit that ended the window (a signal, or the window's close) has
    // done its work: a box of the save stays until the user answers it or
    // another quit closes it: a SIGTERM at logout, one that came while the
    // notes editor's save waited as it closed, or a second one that came
    // with the first (two signals at one moment, the close and a signal).
    // Every file is written before any box shows, so a box left open holds
    // nothing back.
    bgi_quit_request_done();
  }
  // A loss of the X server met from here on has nothing left to save: one
  // met inside this save (a box it shows) comes after every file is
  // written, and one in the exit's SDL_Quit after the save.
  bgi_set_session_end(nullptr);
  save_user_files();
  exit_cleanup();
}

void exit_cleanup() {
  free(sfalma);
  sfalma = nullptr;
  free_font_table();
  dbbut_free();
  // With the X server gone there is nothing to close: SDL would wait for
  // ever for its answer as it destroys the windows. A loss that SDL_Quit
  // meets first (on either of its connections) ends the process there, with
  // status 0 (bgi_set_session_end).
  if (!bgi_display_lost()) {
    SDL_Quit();
    restorecrtmode();
  }
  exit(0);
}
