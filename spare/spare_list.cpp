// The two spare list windows' common descriptor: their items, look, width,
// tooltips and right-button help on the list-window engine.
#include "spare/spare_list.h"

#include "model/program.h"
#include "toolkit/tooltips.h"

namespace {

// The byte count alone would allow 65,535 empty items, so spare_list_items stops at this number
// too.
constexpr int MAX_ITEMS = 65533;
constexpr int FIRST_FONT = 4;   // the rows' font until one is chosen in the window
constexpr int TITLE_FONT = 0;
constexpr int FIT_MARGIN = 35;

// The spare lists' look: green text on blue rows, a yellow-green hover, the
// chosen (or marked) row red on green, magenta frame lines.
list_colours spare_colours() {
  list_colours c;
  c.ink = {0, 255, 24};
  c.back = {0, 61, 170};
  c.hover = {190, 228, 0};
  c.hover_ink = {0, 0, 0};
  c.clicked = {0, 162, 0};
  c.clicked_ink = {216, 0, 0};
  c.frame = MAGENTA;
  c.rules = MAGENTA;
  return c;
}

const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

}   // namespace

std::vector<uint32_t> spare_list_items(const mytext *list, uint16_t bytes) {
  std::vector<uint32_t> starts;
  // For the bytes A, B, 255, 255, C this gives the starts 0 and 3: the second item is empty, and C
  // is dropped because a start is stored only when its 255 is met.
  uint32_t start = 0;
  for (uint32_t i = 0; i < bytes && starts.size() < MAX_ITEMS; i++)
    if (list[i] == MY_END) {
      starts.push_back(start);
      start = i + 1;
    }
  return starts;
}

spare_list::spare_list(spare_list_memory &memory, const mytext *items, uint16_t bytes, uint16_t max_glyphs,
                       const mytext *title, int16_t *sort_mode, bool with_delete, int16_t search_subject,
                       bool delete_help)
    : list(items), starts(spare_list_items(items, bytes)) {
  // Font 0 counts as "not set" only until font_chosen is true, so a user who picks slot 0 keeps it
  // at the next opening.
  if (!memory.font_chosen && memory.font == 0) memory.font = FIRST_FONT;
  // Kept in a member because desc.search_tip points into it; the string must not change or go away
  // while desc is in use.
  search_tip = text_of("Δεξί κλικ : Εισαγωγή κειμένου αναζήτησης / Αριστερό κλικ : Αναζήτηση",
                       "Right Click : Input Search Text / Left Click : Search");
  desc.count = static_cast<int>(starts.size());
  // Captures this, so the object must stay where it was built; the deleted copy operations in the
  // header see to that.
  desc.text = [this](int d, int, int) { return item(d); };
  desc.columns = list_columns_one;
  desc.first_order = list_first_order::list_order;
  desc.sort_mode = sort_mode;
  desc.search_subject = search_subject;
  desc.title = title;
  desc.title_font = TITLE_FONT;
  desc.width_rule = list_width_rule::catalogue;
  desc.width_factor = max_glyphs;
  desc.fit_margin = FIT_MARGIN;
  // Font and place point into the caller's memory, which must outlive desc and carries both over
  // to the next opening.
  desc.font = &memory.font;
  desc.place = &memory.place;
  desc.with_delete = with_delete;
  desc.layout = list_icon_layout::near;
  desc.colours = spare_colours();
  desc.chooser_colours = std::array<rgb_triple, 3>{rgb_triple{0, 0, 0}, rgb_triple{216, 0, 0}, rgb_triple{0, 162, 0}};
  desc.sort_tip_gr = "Ταξινόμηση ή , εμφάνιση στοιχείων με την αρχική τους σειρά";
  desc.sort_tip_en = "Sorting or , show data by their initial order";
  desc.search_tip = search_tip.c_str();
  desc.font_chosen = [&memory](int) { memory.font_chosen = true; };
  // mulbutton_show replaces this handler with its own, which calls spare_list_right_help first and
  // then handles the marks.
  desc.before_event = [delete_help](list_window &w, const SDL_Event &ev) {
    return spare_list_right_help(w, ev, delete_help);
  };
}

bool spare_list_right_help(list_window &w, const SDL_Event &ev, bool delete_help) {
  if (ev.type != SDL_MOUSEBUTTONDOWN || ev.button.button != SDL_BUTTON_RIGHT) return false;
  const list_control c = w.hovered_control();
  if (c != list_control::sort && c != list_control::direction && c != list_control::del)
    return false;   // the search icon asks for its text in the engine
  hide_help(hdhlpxt, hdhlpyt);
  // With delete_help false, a right press on the delete icon shows no message yet still returns
  // true, so the engine does not act on it.
  if (c == list_control::sort) report_message(msg::sort_button_help, nullptr, nullptr);
  else if (c == list_control::direction) report_message(msg::direction_button_help, nullptr, nullptr);
  else if (delete_help)
    report_message(0, text_of("Διαγραφή Λίστας από τη Μνήμη !", "Unload a List from the Memory!"), nullptr);
  return true;
}
