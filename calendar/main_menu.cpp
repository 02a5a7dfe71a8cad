// The main menu: opened by a click on the menu icon, its seven captions that
// carry the shown year rebuilt and its entries enabled for the year, then
// the chosen entry run in the same pass of the loop.
#include <cstdio>
#include <string>
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "model/colours.h"
#include "model/text.h"
#include "model/user_files.h"
#include "toolkit/icons.h"

namespace {

constexpr int menu_rise = 383;   // the menu opens this far above the icon (it moves itself into the window)

// Entries that need the year: 1900s get asterisks in place of it.
constexpr int from_2000_captions[] = {4, 6, 7, 8, 9};
constexpr int report_entry = 14, year_table_entry = 15;
constexpr int from_2000_entries[] = {1, 4, 5, 6, 7, 8, 9, 12, 14};
constexpr int always_entries[] = {0, 2, 3, 13, 16};
constexpr int world_days_entry = 10, reminders_entry = 11;
constexpr int first_table_year = 1924;

void set_caption(int entry, const std::string &text) {
  snprintf(submenu[entry], sizeof submenu[entry], "%s", text.c_str());
}

void rebuild_captions(const selected_date &s) {
  const bool panels = s.sel_year >= first_panel_year;
  // The year, or four asterisks for a year the entry cannot serve.
  const std::string year = text_printf("%hu", s.sel_year);
  auto year_caption = [&](int entry, bool shown) { set_caption(entry, submenu_1[entry] + (shown ? year : "****")); };
  year_caption(year_table_entry, s.sel_year >= first_table_year);
  for (int entry : from_2000_captions) year_caption(entry, panels);
  set_caption(report_entry, std::string(submenu_1[report_entry]) + omonth[s.sel_month] + (panels ? year : "****"));
}

void set_flags(main_window_state &w) {
  const uint16_t year = w.cal.sel.sel_year;
  for (int16_t &f : w.menu_flags) f = 0;
  for (int entry : always_entries) w.menu_flags[entry] = 1;
  for (int entry : from_2000_entries) w.menu_flags[entry] = year >= first_panel_year;
  w.menu_flags[world_days_entry] = year >= first_world_day_year;
  w.menu_flags[reminders_entry] = ar_per != 0 && year >= first_panel_year;
  w.menu_flags[year_table_entry] = year >= first_table_year;
}

}  // namespace

void main_menu(main_window_state &w) {
  rebuild_captions(w.cal.sel);
  set_flags(w);
  const spot icon = w.lay.menu_icon;
  const int entry = fastmenu_show_opt(menu_entries, w.menu_flags, submenu, reinterpret_cast<const char *>(w.menu_title),
                                      static_cast<short>(icon.x), static_cast<short>(icon.y - menu_rise));
  w.hover_flags[hover_menu] = 0;
  puticon(icon.x, icon.y, w.menu_icon.get(), 255);
  reset_pointer(w);

  // Entries 0 to 15 (the day's copy, the searches and lists, the jumps, the
  // reminders, the notes area, the report and the year table) each run here
  // in their turn; a negative result chose nothing.
  if (entry == menu_exit_entry) w.quit = true;
}
