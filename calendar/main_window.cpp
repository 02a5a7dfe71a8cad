// The main calendar window: its set-up (fixed texts, the static drawing,
// today's selection, the buffers and icons), its event loop (the year's or
// the day's work at the top of each pass, then one event), the window events
// of the main window and the year-table window, the three ways to quit, and
// the shutdown.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "calendar/calendar.h"
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

time_t calendar_fixed_time = 0;
main_window_state *main_window_now = nullptr;

namespace {

/*=== fixed texts ===*/
constexpr const char *greek_month_captions[13] = {"",      "Ιαν.", "Φεβ.", "Μαρ.", "Απρ.", "Μάι.", "Ιούν.",
                                                  "Ιούλ.", "Αύγ.", "Σεπ.", "Οκτ.", "Νοε.", "Δεκ."};
constexpr const char *english_month_captions[13] = {"",     "Jan.", "Feb.", "Mar.", "Apr.", "Mai", "Jun",
                                                    "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
constexpr const char *menu_title_text = "Επιλέξατε..";

void build_fixed_texts(main_window_state &w) {
  for (int m = 1; m <= 12; m++)
    normtext_tomy((keyb_gr ? greek_month_captions : english_month_captions)[m], w.month_caption[m]);
  normtext_tomy(menu_title_text, w.menu_title);
  for (mytext *empty : {w.name_sample, w.feast_sample, w.year_text, w.month_text, w.day_text, w.add_days_text})
    empty[0] = MY_END;
}

}   // namespace

const char *short_month_name(int month) {
  expect(month >= 1 && month <= 12);
  return (keyb_gr ? greek_month_captions : english_month_captions)[month];
}

namespace {

/*=== buffers and icons ===*/
bool take_buffer(block_ptr &buffer, size_t bytes) {
  buffer.reset(static_cast<unsigned char *>(block_alloc(bytes)));
  if (buffer) return true;
  information(msg::no_memory, nullptr, nullptr);
  return false;
}

bool take_buffers(main_window_state &w) {
  return take_buffer(w.clip_text, clip_text_bytes) && take_buffer(w.small_image, imagesize(0, 0, 60, 25)) &&
         take_buffer(w.table_image, imagesize(0, 0, 840, 700));
}

// The loader reports a missing or damaged file itself; the window then says
// that it cannot go on, naming the file.
bool load_icon(icon_ptr &icon, const char *relative) {
  const std::string path = program_path(relative);
  icon.reset(icontomem(path.c_str(), 255));
  if (icon) return true;
  information(msg::no_memory, path.c_str(), nullptr);
  return false;
}

bool load_icons(main_window_state &w) {
  const struct {
    icon_ptr &icon;
    const char *file;
  } icons[] = {
      {w.right_arrow, "ICD/go_right.ico"}, {w.left_arrow, "ICD/go_left.ico"}, {w.search_icon, "ICD/Search_30.ico"},
      {w.menu_icon, "ICD/menu_18.ico"},    {w.info_icon, "ICD/Info_25.ico"},  {w.memo_icon, "ICD/Memo3219.ico"},
      {w.eye_icon, "ICD/eye3619.ico"},
  };
  for (const auto &i : icons)
    if (!load_icon(i.icon, i.file)) return false;
  for (int k = 0; k < moon_pictures; k++) {
    char file[32];
    snprintf(file, sizeof file, "ICD/moon%d.ico", k);
    if (!load_icon(w.moon[k], file)) return false;
  }
  return true;
}

/*=== window events ===*/

void hide_tooltip() {
  if (mem_small) hide_help(hdhlpxt, hdhlpyt);
}

// Making a window the active one: the events go to it and it is the one drawn into.
void activate(uint32_t sdl_id, int bgi_id, const viewporttype &area) {
  pran = sdl_id;
  setcurrentwindow(bgi_id);
  info = area;
}
void activate_main() { activate(sdlwin1, win_id, info_3); }
void activate_table() { activate(sdlwin2, win_id_2, info_2); }
void raise_current() { bgi_change_window(bgi_window_change::raise); }
void show_and_raise_current() {
  bgi_change_window(bgi_window_change::show);
  bgi_change_window(bgi_window_change::raise);
}

void main_window_event(main_window_state &w) {
  hide_tooltip();
  if (sdlev.window.windowID == sdlwin1) {
    switch (sdlev.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED: win1m = 1; break;
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        win1h = win1m = 0;
        raise_current();
        break;
      case SDL_WINDOWEVENT_SHOWN: win1h = 0; break;
      case SDL_WINDOWEVENT_HIDDEN: win1h = 1; break;
      case SDL_WINDOWEVENT_CLOSE: w.quit = true; return;
      default: break;
    }
  }
  refresh();
}

// Both windows open: each event of one window may hand the activity to the other.
void two_window_event(main_window_state &w) {
  const uint32_t id = sdlev.window.windowID;
  const bool main = id == sdlwin1, table = id == sdlwin2;
  switch (sdlev.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
      pran_1 = id;
      if ((main || table) && id != pran) {
        if (main) activate_main();
        else activate_table();
        raise_current();
      }
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      if (main) {
        win1h = 1;
        if (pran != sdlwin2) {
          activate_table();
          raise_current();
        }
      } else if (table) {
        win2h = 1;
        if (pran != sdlwin1) {
          activate_main();
          raise_current();
        }
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (main) {
        win1m = 1;
        if (pran != sdlwin2) activate_table();
      } else if (table) {
        win2m = 1;
        if (pran != sdlwin1) activate_main();
      }
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      if (main) {
        win1m = win1h = 0;
        activate_main();
        show_and_raise_current();
      } else if (table) {
        win2m = win2h = 0;
        activate_table();
        show_and_raise_current();
      }
      break;
    case SDL_WINDOWEVENT_ENTER:
      if (main && pran != sdlwin1) activate_main();
      else if (table && pran != sdlwin2) activate_table();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // The main window's close quits whichever window is the active one
      // (the waits hand it out as a quit in any case).
      if (main) {
        w.quit = true;
        return;
      } else if (table) {
        // The table's window is hidden, not destroyed, and shown again by the
        // next opening.
        w.table = {};
        setcurrentwindow(win_id_2);
        bgi_change_window(bgi_window_change::hide);
        setcurrentwindow(win_id);
        info = info_3;
        pran = sdlwin1;
      }
      break;
    default: break;
  }
  refresh();
}

}   // namespace

/*=== today ===*/

struct tm read_today() {
  const time_t now = calendar_fixed_time ? calendar_fixed_time : time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  return t;
}

selected_date today_selection() {
  const struct tm today = read_today();
  const int year = today.tm_year + 1900;
  if (year < 1) return select_date(1, 1, 1);
  if (year > max_year) return select_date(max_year, 12, 31);
  return select_date({year, today.tm_mon + 1, today.tm_mday});
}

/*=== set-up ===*/

bool main_window_setup(main_window_state &w) {
  build_fixed_texts(w);
  bkxr1 = bkxr;
  chxr1 = chxr;
  slxr1 = slxr;
  w.caller_font.emplace();

  w.lay = compute_layout(info, inpbox != 0);
  if (w.lay.notes_area) draw_notes_area(w);
  draw_panel_frames(w);
  draw_calendar_frame(w);
  draw_date_line_box(w);
  draw_roof(w);
  refresh();

  w.cal.sel = today_selection();
  w.start_year = static_cast<uint16_t>(read_today().tm_year + 1900);   // the year table's current year
  draw_date_controls(w);
  refresh();
  draw_month_grid(w);
  draw_field_groups(w);
  My_readimagefile(program_path("ICD/sunrise_6735.ico").c_str(), w.lay.sunrise_icon.x, w.lay.sunrise_icon.y);
  My_readimagefile(program_path("ICD/sunset_6735.ico").c_str(), w.lay.sunset_icon.x, w.lay.sunset_icon.y);
  draw_month_buttons(w);
  refresh();

  if (!take_buffers(w) || !load_icons(w)) return false;
  draw_icons(w);
  refresh();

  reset_pointer(w);

  // This year's reminder dates start as the stored ones; the first loop top
  // computes them for the shown year.
  for (int i = 0; i < ar_per && i < max_reminders; i++) pers1[i] = pers[i].date;
  return true;
}

/*=== the loop ===*/

loop_work main_window_loop_top(main_window_state &w) {
  const loop_work work = calendar_refresh(w.cal, w.panel_refresh);
  w.panel_refresh = false;
  switch (work) {
    case loop_work::year_work:
    case loop_work::day_work:
      draw_sky_area(w);
      // Drawn with no reminder too: the markers of one just deleted go.
      draw_reminder_markers(w);
      draw_day_panel(w);
      break;
    case loop_work::cleared: clear_day_panel(w); break;
    case loop_work::none: break;
  }
  return work;
}

namespace {
// While a handler runs, the window events its own waits take are kept and
// queued again for the loop once it is done, so that the two windows'
// activity is routed here in order.
struct window_events_kept {
  window_events_kept() { bgi_keep_window_events(true); }
  ~window_events_kept() { bgi_keep_window_events(false); }
  window_events_kept(const window_events_kept &) = delete;
  window_events_kept &operator=(const window_events_kept &) = delete;
};
}   // namespace

void main_window_dispatch(main_window_state &w) {
  // A burst of motion or presses costs one pass: the newest counts, and a
  // click or key queued behind the burst stays queued for the next pass.
  if (sdlev.type == SDL_MOUSEMOTION || sdlev.type == SDL_MOUSEBUTTONDOWN) bgi_newest_of_burst(&sdlev);
  const window_events_kept kept;
  switch (sdlev.type) {
    case SDL_QUIT:
      hide_tooltip();
      w.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (w.table.open) two_window_event(w);
      else main_window_event(w);
      break;
    case SDL_KEYDOWN:
      // The date navigation's keys act while the main window is the active one.
      if (pran == sdlwin1) main_window_key(w);
      break;
    case SDL_MOUSEMOTION:
      // While the year table is active, its own hover takes the motion.
      if (pran == sdlwin1) main_window_motion(w, sdlev.motion.x, sdlev.motion.y);
      else if (w.table.open && pran == sdlwin2) year_table_motion(w, sdlev.motion.x, sdlev.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (pran == sdlwin1) main_window_click(w, sdlev.button.x, sdlev.button.y);
      else if (w.table.open && pran == sdlwin2) year_table_click(w, sdlev.button.x, sdlev.button.y);
      break;
    default: break;
  }
}

/*=== shutdown ===*/

namespace {
bool is_press(const SDL_Event &e) { return e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN; }
}   // namespace

void main_window_shutdown(main_window_state &w) {
  // A quitting press, or presses queued behind the quitting event, are taken
  // with the release that follows them, so none of them reaches start-up; a
  // release that never comes holds the program only so long.
  SDL_Event next;
  if (is_press(sdlev) || (bgi_peekevent(&next) && is_press(next))) bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
  for (icon_ptr *icon : {&w.right_arrow, &w.left_arrow, &w.search_icon, &w.menu_icon, &w.info_icon}) icon->reset();
  w.clip_text.reset();
  w.eye_icon.reset();
  w.small_image.reset();
  w.table_image.reset();
  w.memo_icon.reset();
  for (icon_ptr &moon : w.moon) moon.reset();
  w.caller_font.reset();
  bkxr = bkxr1;
  chxr = chxr1;
  slxr = slxr1;
  bgi_set_cursor(CURSOR_ARROW);
}

/*=== lumeta_calendar ===*/

void lumeta_calendar(int16_t /*unused*/) {
  auto w = std::make_unique<main_window_state>();
  main_window_now = w.get();
  if (main_window_setup(*w)) {
    // A quit taken inside a modal window closed that window as cancelled; the
    // main window then quits here as if the request had reached it.
    while (!w->quit && !bgi_quit_requested()) {
      main_window_loop_top(*w);
      if (bgi_waitevent(&sdlev)) main_window_dispatch(*w);
    }
  }
  main_window_shutdown(*w);
  main_window_now = nullptr;
}
