// The main menu: opened by a click on the menu icon, its seven captions that
// carry the shown year rebuilt and its entries enabled for the year, then
// the chosen entry run in the same pass of the loop: the day copied to the
// clipboard, the name and feast searches with their results, the name
// catalogues, the feast calendar, the jumps to the year's feasts, the world
// days, the reminders, the notes area on and off, the report, the year
// table and the exit.
//
// Messages go through report_message, the message box in the program.
#include <cstdio>
#include <string>
#include "calendar/calendar.h"
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "lists/lists.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "reminders/reminders.h"
#include "toolkit/fills.h"
#include "toolkit/icons.h"
#include "toolkit/ui_state.h"

reminder_list_fn reminder_list = butpers_show;
reminder_editor_fn reminder_editor = pers_inp;

namespace {

/*=== the entries ===*/
enum menu_entry {
  copy_day_entry,
  name_search_entry,
  catalogue_a_entry,
  catalogue_n_entry,
  feast_calendar_entry,
  feast_search_entry,
  christmas_entry,
  easter_entry,
  mothers_day_entry,
  fathers_day_entry,
  world_days_entry,
  reminders_entry,
  add_reminder_entry,
  notes_area_entry,
  report_entry,
  year_table_entry,
  exit_entry
};
static_assert(exit_entry == menu_exit_entry && exit_entry + 1 == menu_entries);

constexpr int menu_rise = 383;   // the menu opens this far above the icon (it moves itself into the window)

// Entries that need the year: before 2000 they show asterisks in place of it.
constexpr int from_2000_captions[] = {feast_calendar_entry, christmas_entry, easter_entry, mothers_day_entry,
                                      fathers_day_entry};
constexpr int from_2000_entries[] = {name_search_entry, feast_calendar_entry, feast_search_entry,
                                     christmas_entry,   easter_entry,         mothers_day_entry,
                                     fathers_day_entry, add_reminder_entry,   report_entry};
constexpr int always_entries[] = {copy_day_entry, catalogue_a_entry, catalogue_n_entry, notes_area_entry, exit_entry};
constexpr int first_table_year = 1924;

/*=== texts ===*/
constexpr const char *from_2000_text = "Καθορίστε έτος από το 2000 και μετά !";
constexpr const char *from_2017_text = "Καθορίστε έτος από το 2017 και μετά !";
constexpr const char *nothing_found_text = "Δεν βρέθηκε τίποτε!";
constexpr const char *results_title = "Αποτελέσματα-Πίνακας Επιλογών";
constexpr const char *choose_title = "Αποτελέσματα-Επιλέξατε..";
constexpr const char *world_days_title = "Παγκόσμιες-Διεθνείς (και άλλες) Ημέρες";

// The font chooser's caption inside each list window that has one.
constexpr const char *catalogue_fonts = "Γραμματοσειρά Καταλόγου Ονομάτων";
constexpr const char *feast_calendar_fonts = "Γραμματοσειρά Εορτολογίου";
constexpr const char *world_days_fonts = "Γραμματοσειρά Παγκόσμιων/Διεθνών Ημερών";
constexpr const char *reminders_fonts = "Γραμματοσειρά Προσωπικών Επετείων";

constexpr int sample_glyphs = 20;   // of a name taken from a catalogue

void say(const char *text1, const char *text2 = nullptr) { report_message(0, text1, text2); }

// A list window's title, converted from UTF-8.
struct list_title {
  mytext glyphs[128];
  explicit list_title(const std::string &utf8) { normtext_tomy(utf8.c_str(), glyphs); }
};

// Header holds the font chooser's caption for the length of one list window.
struct header_scope {
  explicit header_scope(const char *caption) { Header = caption; }
  ~header_scope() { Header = nullptr; }
  header_scope(const header_scope &) = delete;
  header_scope &operator=(const header_scope &) = delete;
};

/*=== captions and flags ===*/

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

// A disabled entry can still be chosen: the entry itself refuses the year.
bool year_from(const main_window_state &w, int first_year) {
  if (w.cal.sel.sel_year >= first_year) return true;
  say(first_year == first_world_day_year ? from_2017_text : from_2000_text);
  return false;
}

/*=== the jump ===*/

// A day and month of the shown year.
void go_to_this_year(main_window_state &w, day_month date) { go_to_date(w, on_year(date, w.cal.sel.sel_year)); }

/*=== entry 0: the day to the clipboard ===*/

// Appends to the clipboard text, never past its buffer (one byte stays for the end).
struct clip_writer {
  mytext *out;
  size_t size, n = 0;

  void glyph(mytext g) {
    if (n + 1 < size) out[n++] = g;
  }
  void text(const mytext *s) {
    for (; *s != MY_END; s++) glyph(*s);
  }
  void utf8(const std::string &s) {
    std::basic_string<mytext> glyphs(s.size() + 1, MY_END);
    normtext_tomy(s.c_str(), glyphs.data());
    text(glyphs.data());
  }
  void end() { out[n] = MY_END; }
};

void copy_day(main_window_state &w) {
  clip_writer c{w.clip_text.get(), clip_text_bytes};
  c.utf8(day_copy_text(w.cal, keyb_gr));
  c.end();
  // A refused copy has shown its own message.
  if (mytext_toclipboard(w.clip_text.get()) != 0) say("Επιτυχής αντιγραφή !");
}

/*=== entries 1 to 3: names ===*/

// The name search over name_sample, then its one hit's date, or the results
// to choose from (under title). Nothing found ends silently unless told.
void search_names(main_window_state &w, const char *title, bool tell_nothing_found) {
  const search_outcome found = name_search(w.name_sample);
  if (found.count == 0) {
    if (tell_nothing_found) say(nothing_found_text);
    return;
  }
  if (found.cut) say(search_cut_text);
  if (found.count == 1) {
    go_to_this_year(w, name_hit_date(vrika[0]));
    return;
  }
  const list_title t(title);
  const int k = name_show(found.count, t.glyphs, &w.names_sort, 0);
  if (k >= 0 && k < found.count) go_to_this_year(w, name_hit_date(vrika[k]));
}

// The search dialog over a sample: true with a sample of two glyphs or
// more; a sample of one glyph is emptied.
bool ask_sample(mytext *sample, search_subject_kind subject) {
  if (input_dbsearch_text(sample, subject) != 1 || sample[0] == MY_END) return false;
  if (sample[1] == MY_END) {
    sample[0] = MY_END;
    return false;
  }
  return true;
}

void free_name_search(main_window_state &w) {
  if (!year_from(w, first_panel_year) || !ask_sample(w.name_sample, subject_name)) return;
  search_names(w, results_title, true);
}

void name_catalogue(main_window_state &w, int slot, const char *title) {
  named_button &b = dbbut[slot];
  int r;
  {
    const header_scope h(catalogue_fonts);
    r = sbutton_show(b.list, b.chosen, b.list_bytes, b.max_glyphs, b.title, &b.sort_flag, 0);
  }
  b.last_result = r;
  if (r < 0) return;
  if (w.cal.sel.sel_year < first_panel_year) {
    say("Για να υπολογιστεί η ημερομηνία..", "..καθορίστε έτος από το 2000 και μετά !");
    return;
  }
  mystrcpy_lim(w.name_sample, b.chosen, sample_glyphs);
  search_names(w, title, false);
}

/*=== entries 4 and 5: feasts ===*/

void feast_calendar(main_window_state &w) {
  if (!year_from(w, first_panel_year)) return;
  const list_title t(text_printf("Ε Ο Ρ Τ Ο Λ Ο Γ Ι Ο  %hu", w.cal.sel.sel_year));
  int r;
  {
    const header_scope h(feast_calendar_fonts);
    r = eortes_show(t.glyphs, &w.feasts_sort, 0);
  }
  if (r < 0) return;
  if (r < fixed_feast_rows) go_to_this_year(w, ssee[r]);
  else if (r < feast_calendar_rows) go_to_this_year(w, static_cast<day_month>(ksee[r - fixed_feast_rows]));
}

void free_feast_search(main_window_state &w) {
  if (!year_from(w, first_panel_year) || !ask_sample(w.feast_sample, subject_feast)) return;
  const search_outcome found = feast_search(w.feast_sample);
  if (found.count == 0) {
    say(nothing_found_text);
    return;
  }
  if (found.count == 1) {
    go_to_this_year(w, feast_hit_date(vrika[0]));
    return;
  }
  const list_title t(choose_title);
  const int k = pieseortes_show(found.count, t.glyphs, &w.feasts_sort, 0);
  if (k >= 0 && k < found.count) go_to_this_year(w, feast_hit_date(vrika[k]));
}

/*=== entries 6 to 10: the year's days ===*/

void jump_in_year(main_window_state &w, day_month date) {
  if (year_from(w, first_panel_year)) go_to_this_year(w, date);
}

void world_days(main_window_state &w) {
  if (!year_from(w, first_world_day_year)) return;
  const list_title t(world_days_title);
  int r;
  {
    const header_scope h(world_days_fonts);
    r = pagkosm_show(t.glyphs, &w.world_sort, 0);
  }
  if (r >= 0 && r < world_day_slots) go_to_this_year(w, pagk_dm[r]);
}

/*=== entries 11 and 12: reminders ===*/

int16_t s16(int v) { return static_cast<int16_t>(v); }

// The reminder editor over a new record at ar_per; true when it was written.
bool new_reminder(const main_window_state &w) {
  const selected_date &s = w.cal.sel;
  return reminder_editor(ar_per, -1, s16(ar_per + 1), s16(s.sel_day), s16(s.sel_month), s16(s.sel_year)) == 1;
}

void reminder_list_entry(main_window_state &w) {
  if (!year_from(w, first_panel_year)) return;
  if (ar_per == 0) {   // an empty list opens with the first reminder's editor
    if (!new_reminder(w)) return;
    count_new_reminder();
  }
  const selected_date &s = w.cal.sel;
  int r;
  {
    const header_scope h(reminders_fonts);
    r = reminder_list(&w.reminders_sort, s16(s.sel_day), s16(s.sel_month), s16(s.sel_year));
  }
  // The list may have added, changed or deleted reminders.
  w.panel_refresh = true;
  if (r < 0 || r >= ar_per || !reminder_usable(pers[r])) return;
  const reminder_record &p = pers[r];
  go_to_date(w, on_year(p.date, p.first_year));
}

void add_reminder(main_window_state &w) {
  if (!year_from(w, first_panel_year) || ar_per >= max_reminders) return;
  if (!new_reminder(w)) return;
  count_new_reminder();
  w.panel_refresh = true;
}

/*=== entry 13: the notes area on and off ===*/

// The window is made again at its other height; everything below the notes
// area is carried over as pixels.
void switch_notes_area(main_window_state &w) {
  const main_layout old = w.lay;
  block_ptr below(static_cast<unsigned char *>(block_alloc(imagesize(old.L + 1, old.Y0, old.R - 1, old.B - 1))));
  if (!below) {
    report_message(msg::no_memory, nullptr, nullptr);
    return;
  }
  inpbox = inpbox ? 0 : 1;   // any other non-zero value read from the file counts as 1
  save_notes_box_file();   // reports a failure itself; the window changes all the same
  getimage(old.L + 1, old.Y0, old.R - 1, old.B - 1, below.get());
  closewindow(win_id);
  create_main_window();
  info_3 = info;
  win1h = win1m = 0;

  w.lay = compute_layout(info, inpbox != 0);
  w.notes_hover = 0;
  if (w.lay.notes_area) draw_notes_area(w);
  putimage(w.lay.L + 1, w.lay.Y0, below.get(), COPY_PUT);
  refresh();
  reset_pointer(w);
}

void run_entry(main_window_state &w, int entry) {
  switch (entry) {
    case copy_day_entry: copy_day(w); break;
    case name_search_entry: free_name_search(w); break;
    case catalogue_a_entry: name_catalogue(w, 0, results_title); break;
    case catalogue_n_entry: name_catalogue(w, 1, choose_title); break;
    case feast_calendar_entry: feast_calendar(w); break;
    case feast_search_entry: free_feast_search(w); break;
    case christmas_entry: jump_in_year(w, make_day_month(25, 12)); break;
    case easter_entry: jump_in_year(w, w.cal.year.easter); break;
    case mothers_day_entry: jump_in_year(w, mo_dm); break;
    case fathers_day_entry: jump_in_year(w, fa_dm); break;
    case world_days_entry: world_days(w); break;
    case reminders_entry: reminder_list_entry(w); break;
    case add_reminder_entry: add_reminder(w); break;
    case notes_area_entry: switch_notes_area(w); break;
    case report_entry: monthly_report(w.cal.sel); break;
    case year_table_entry: year_table_show(w); break;
    case exit_entry: w.quit = true; break;
    default: break;
  }
}

}   // namespace

void main_menu(main_window_state &w) {
  const modal_pointer own_pointer;
  rebuild_captions(w.cal.sel);
  set_flags(w);
  const spot icon = w.lay.menu_icon;
  const int entry = fastmenu_show_opt(menu_entries, w.menu_flags, submenu, reinterpret_cast<const char *>(w.menu_title),
                                      static_cast<short>(icon.x), static_cast<short>(icon.y - menu_rise));
  w.hover_flags[hover_menu] = 0;
  puticon(icon.x, icon.y, w.menu_icon.get(), 255);
  reset_pointer(w);
  if (entry >= 0) run_entry(w, entry);
}
