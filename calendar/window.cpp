// The main window: its creation, centred on the display, and the window state
// that start-up sets and the main window keeps up to date.
#include "calendar/calendar.h"

#include "model/program.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/icons.h"
#include "toolkit/ui_state.h"

viewporttype info_2, info_3;
viewporttype *info_p, *info_p2, *info_p3;
int32_t size_info;
int32_t Xx, Yy;
int32_t win_id;
uint32_t sdlwin1;
uint32_t pran;
int32_t win_id_2;
uint32_t sdlwin2;
uint32_t pran_1;
int16_t win1h, win1m, win2h, win2m;

void create_main_window() {
  int height = main_window_height(inpbox);
  Xx = (DM.w - main_window_width) / 2;
  Yy = (DM.h - height) / 2;
  setwinoptions(main_window_title, Xx, Yy, -1);
  initwindow(main_window_width, height);
  set_program_window_icon();
  sdlbgifast();
  win_id = getcurrentwindow();
  sdlwin1 = SDL_GetWindowID(bgi_window());
  pran = sdlwin1;
  // Its close quits the program, also while a second window exists and
  // whichever loop takes the close.
  bgi_set_quit_window(win_id);
  getviewsettings(&info);
  setblendmode(1);
  qcls(159, 155, 116);
}
