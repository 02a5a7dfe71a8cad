// The notes editor's title-bar tools, each run by a left press on its
// icon while the icon shows its hovered look: the statistics box (counts of
// the whole text), the search (every hit of the search sample marked, then
// a walk from hit to hit; a right press on the icon asks for a new
// sample), a font for as long as the editor stays open, and the marked
// block opened as a web address in a browser.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "dialogs/modal_loop.h"
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

/*=== statistics box: looks ===*/

constexpr int BOX_W = 400, BOX_H = 300;
constexpr rgb_triple BOX_FRAME = {255, 0, 0};
constexpr rgb_triple BOX_GROUND = {0, 0, 117};
constexpr rgb_triple BOX_INK = {51, 228, 114};   // the texts and the rules
constexpr rgb_triple BOX_SELECTION = {62, 40, 47};   // under the title and the free-space line
constexpr Uint32 BOX_BLINK_MS = 333;   // the box's icon changes its look this often

// Greek texts spelled in Latin letters, as the font-0 and font-1 renderers
// turn them into Greek; by keyb_gr: [0] English, [1] Greek.
constexpr const char *BOX_TITLE[2] = {" BRIEFING ", " ENHMERVSH "};
constexpr int BOX_TITLE_X[2] = {135, 120};
constexpr int BOX_LINE_Y[8] = {46, 70, 94, 118, 142, 166, 190, 214};   // from the top of the inside
constexpr int FREE_SPACE_LINE = 2;   // drawn on the selection colour

/*=== search: texts ===*/

constexpr const char *NOTHING_FOUND[2] = {"Nothing found !", "Δεν βρέθηκε τίποτε !"};

/*=== web link: texts and browsers ===*/

constexpr int LINK_GLYPHS = 1380;   // the most of a block offered as an address
constexpr const char *LINK_PREFIX = "https://";
constexpr const char *LINK_MENU_TITLE[2] = {"Choose..", "Επιλέξατε.."};
constexpr const char *NO_BROWSER[2] = {"Browser not installed!", "Mh εγκατεστημένος browser!"};   // a Latin M and h

int greek() { return keyb_gr == 1 ? 1 : 0; }

/*=== statistics box ===*/

void draw_statistics(const notes_session &s, int X, int Y, const text_statistics &st) {
  const int g = greek();
  setcolor(COLOR(BOX_FRAME.r, BOX_FRAME.g, BOX_FRAME.b));
  rectangle(X, Y, X + BOX_W - 1, Y + BOX_H - 1);
  rectangle(X + 1, Y + 1, X + BOX_W - 2, Y + BOX_H - 2);
  _bareacls(X + 2, Y + 2, X + BOX_W - 2, Y + BOX_H - 2, &BOX_GROUND);
  const int x = X + 2, y = Y + 2;   // the inside
  _outnoto_colsel(x + BOX_TITLE_X[g], y + 4, BOX_TITLE[g], g, &BOX_INK, &BOX_GROUND, &BOX_SELECTION);
  const int maxchars = s.maxchars, ar = notes_kept.ar;
  const int free_space = maxchars - ar;
  const std::string texts[8] = {
      g ? text_printf(" Me'gisto O'rio Xarakth'rvn : %d ", maxchars)
        : text_printf(" Characters max limit : %d ", maxchars),
      g ? text_printf(" Ariumo'w Xarakth'rvn : %d ", ar) : text_printf(" Characters number : %d ", ar),
      g ? text_printf(" Diaue'simow xv'row : %d xarak. ", free_space)
        : text_printf(" Available space : %d char. ", free_space),
      g ? text_printf(" Le'jeiw  : %d ", st.words) : text_printf(" Words  : %d ", st.words),
      g ? text_printf(" Mh'kow megaly'terhw le'jhw : %d xarak.", st.longest)
        : text_printf(" Bigger word length : %d char.", st.longest),
      g ? text_printf(" Para'grafoi : %d ", st.paragraphs) : text_printf(" Paragraphs : %d ", st.paragraphs),
      g ? text_printf(" Megaly'terh para'gr. No %d me %d le'jeiw", st.biggest, st.biggest_words)
        : text_printf(" Bigger paragr. No %d - %d words", st.biggest, st.biggest_words),
      g ? text_printf(" Kene'w Para'grafoi : %d ", st.empty_paragraphs)
        : text_printf(" Empty Paragraphs : %d ", st.empty_paragraphs),
  };
  for (int i = 0; i < 8; i++) {
    if (i == FREE_SPACE_LINE)
      _outsouv_colsel(x + 5, y + BOX_LINE_Y[i], texts[i].c_str(), g, &BOX_INK, &BOX_GROUND, &BOX_SELECTION);
    else _outsouv_col(x + 5, y + BOX_LINE_Y[i], texts[i].c_str(), g, &BOX_INK, &BOX_GROUND);
  }
  setcolor(COLOR(BOX_INK.r, BOX_INK.g, BOX_INK.b));
  line(x + 110, y + 29, x + 275, y + 29);
  line(x + 115, y + 32, x + 270, y + 32);
  line(x + 4, y + 250, x + 393, y + 250);
  line(x + 9, y + 253, x + 388, y + 253);
  if (s.stats_icon) _putNOTicon(x + 378, y + 4, s.stats_icon.get());
  refresh();
}

// The box's handlers: its icon changes its look on the clock, and a key, a
// button or the wheel closes it; that press, with its release, goes no further.
struct statistics_box {
  const notes_session &s;
  int icon_x, icon_y;
  bool inverted = true;
  Uint64 next_blink = bgi_ticks() + BOX_BLINK_MS;

  Uint64 next_timer() const { return next_blink; }
  modal_step on_timer() {
    inverted = !inverted;
    if (s.stats_icon && inverted) putNOTicon(icon_x, icon_y, s.stats_icon.get());
    if (s.stats_icon && !inverted) puticon(icon_x, icon_y, s.stats_icon.get());
    next_blink = bgi_ticks() + BOX_BLINK_MS;
    return modal_step::go_on();
  }
  static modal_step ends() {
    bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
    return modal_step::close();
  }
  modal_step on_key(const SDL_KeyboardEvent &) { return ends(); }
  modal_step on_press(const SDL_MouseButtonEvent &) { return ends(); }
  modal_step on_wheel(const SDL_MouseWheelEvent &) { return ends(); }
};

// The box stays until a key, a button or the wheel is pressed (or a quit
// comes).
void statistics(notes_session &s) {
  notes_kept_state &k = notes_kept;
  hide_cursor(s);
  if (k.ar == 0) return;
  const int X = (info.right - info.left - BOX_W) / 2, Y = (info.bottom - info.top - 320) / 2;
  screen_save under;
  if (!under.reserve(BOX_W, BOX_H)) {
    information(msg::no_memory, nullptr, nullptr);
    return;
  }
  under.grab(X, Y);
  draw_statistics(s, X, Y, count_statistics(s.text, k.ar));

  statistics_box box{s, X + 2 + 378, Y + 2 + 4};
  modal_loop(box, {.drain_closing_press = false});
  under.put_back();
  s.hovered = editor_control::none;
  if (s.stats_icon) puticon(s.R - 18, s.T + 1, s.stats_icon.get());
}

/*=== search ===*/

void unhover_search(notes_session &s) {
  s.hovered = editor_control::none;
  if (s.search_icon) puticon(s.R - 36, s.T + 1, s.search_icon.get());
}

// The whole text searched for the sample (asked first when ask): the hit
// mask, the count and the first hit kept. false when nothing was found.
bool search(notes_session &s, bool ask) {
  notes_kept_state &k = notes_kept;
  s.text[k.ar] = MY_END;
  int16_t first = 0;
  if (!convertinp_strstr(ask ? 1 : 0, s.text, 0, &k.how_many, &first)) return false;
  k.cur_ghost = static_cast<uint16_t>(first);   // an index, up to 65,535
  return true;
}

void nothing_found() { information(0, NOTHING_FOUND[greek()], nullptr); }

// After a search that found something: the count, then the first hit's
// line on top and the text drawn with every hit marked.
void go_to_first_hit(notes_session &s) {
  notes_kept_state &k = notes_kept;
  information(0, search_hits_text(k.how_many, greek()).c_str(), nullptr);
  if (k.vam.flag == 1) drop_block(s);
  hide_cursor(s);
  k.cur = std::min(k.cur_ghost, k.ar);
  line_to_top(s, k.cur);
  repaint_text(s, line_start(s, k.cur));
}

// With hits shown: the cursor to the start of the next one, the view
// moved only when it lies outside.
void go_to_next_hit(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.vam.flag == 1) drop_block(s);
  k.cur = static_cast<uint16_t>(next_hit(inp_mem_ghost, k.ar, k.cur, k.cur_ghost));
  if (line_visible(s, s.pos[k.cur].y)) {
    s.cur_x = s.pos[k.cur].x;
    s.cur_y = s.pos[k.cur].y;
    return;
  }
  line_to_top(s, k.cur);
  repaint_text(s, line_start(s, k.cur));
}

void search_press(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.ar == 0) {
    unhover_search(s);
    return;
  }
  clear_accents(s.keys);
  hide_cursor(s);
  if (inp_mem_ghost) {
    go_to_next_hit(s);
    return;
  }
  if (search(s, false)) {
    go_to_first_hit(s);
    return;
  }
  // The first fruitless search of the run tells how to give a sample.
  if (k.inf_crit == 0) {
    k.inf_crit = 1;
    information(msg::no_match, nullptr, nullptr);
  } else {
    nothing_found();
  }
  unhover_search(s);
}

/*=== temporary font ===*/

notes_end font_press(notes_session &s) {
  hide_tooltip(s);
  hide_cursor(s);
  const rgb_triple ink = chxr, ground = bkxr, selection = slxr;
  const int slot = fonts_show(nullptr, dbfnt.list, dbfnt.chosen, dbfnt.byte_count, dbfnt.max_glyphs, dbfnt.title,
                              &dbfnt.sort_flag, 0, &ink, &ground, &selection);
  chxr = ink, bkxr = ground, slxr = selection;
  if (slot < 0) return notes_end::stay;
  // The editor opens again at once in this font; the notes font stays the
  // main window's choice.
  gouv = myfont[slot];
  return notes_end::reopen_font;
}

/*=== web link ===*/

// The first line of the marked block as UTF-8 (at most LINK_GLYPHS glyphs).
std::string block_address(const notes_session &s) {
  const block_range &b = notes_kept.vam;
  mytext glyphs[LINK_GLYPHS + 1];
  int n = 0;
  for (int i = b.first; i <= b.last && n < LINK_GLYPHS && s.text[i] <= MY_GREEK_LAST; i++) glyphs[n++] = s.text[i];
  glyphs[n] = MY_END;
  char utf8[LINK_GLYPHS + 1];
  mytext_tonorm(glyphs, utf8, LINK_GLYPHS);
  return utf8;
}

// The browser started beside the program with the address as one
// argument, never through a shell; nothing waits for it, and it never
// stays a zombie of ours.
void start_browser(const char *path, const char *name, bool new_tab, const std::string &address) {
  const std::string program = std::string(probe_root) + path;
  const char *argv_tab[] = {name, "--new-tab", address.c_str(), nullptr};
  const char *argv_plain[] = {name, address.c_str(), nullptr};
  if (start_detached(program.c_str(), new_tab ? argv_tab : argv_plain) < 0) perror("Fork...");
}

void link_press(notes_session &s) {
  hide_tooltip(s);
  if (notes_kept.vam.flag != 1) return;
  hide_cursor(s);
  const std::string address = block_address(s);
  if (!Start_strstr(address.c_str(), LINK_PREFIX)) return;

  mytext title[32];
  normtext_tomy(LINK_MENU_TITLE[greek()], title);
  const rgb_triple ink = chxr, ground = bkxr, selection = slxr;
  const int choice = fastmenu_show(2, submenu, reinterpret_cast<const char *>(title),
                                   static_cast<short>(s.text_area.left + 37), static_cast<short>(s.text_area.top - 20));
  chxr = ink, bkxr = ground, slxr = selection;
  if (choice < 0) return;
  const bool firefox = choice == 0;
  if (firefox ? nofire : nochrom) {
    information(0, NO_BROWSER[greek()], nullptr);
    return;
  }
  if (firefox) start_browser("/usr/bin/firefox", "firefox", true, address);
  else start_browser("/usr/bin/google-chrome", "google-chrome", false, address);
}

}   // namespace

/*=== counting ===*/

text_statistics count_statistics(const mytext *text, int ar) {
  text_statistics st;
  uint16_t paragraph_words = 0;
  // A line break that ends a paragraph (not one right after another).
  auto end_paragraph = [&] {
    st.paragraphs++;
    if (paragraph_words > st.biggest_words) {
      st.biggest_words = paragraph_words;
      st.biggest = st.paragraphs;
    }
    paragraph_words = 0;
  };
  constexpr mytext LAST_NON_LETTER = 42;   // blanks, digits and punctuation separate words
  for (int i = 0; i < ar; i++) {
    const mytext c = text[i];
    if (c == MY_NEWLINE) {
      if (i > 0 && text[i - 1] == MY_NEWLINE) st.empty_paragraphs++;
      else end_paragraph();
    } else if (c > LAST_NON_LETTER) {
      int run = 0;
      while (i < ar && text[i] > LAST_NON_LETTER && text[i] != MY_NEWLINE) run++, i++;
      st.longest = static_cast<uint16_t>(std::max<int>(st.longest, run));
      if (run >= 2) {
        st.words++;
        paragraph_words++;
      }
      if (i < ar && text[i] == MY_NEWLINE) end_paragraph();
    }
  }
  return st;
}

int next_hit(const unsigned char *mask, int ar, int cur, int first) {
  int i = cur;
  while (i < ar && mask[i]) i++;   // out of the hit at the cursor
  while (i < ar && !mask[i]) i++;   // on to the next one
  if (i < ar) return i;
  for (i = 0; i < ar && !mask[i]; i++) {
  }   // past the last hit: from the start again
  return i < ar ? i : first;
}

/*=== presses ===*/

notes_end title_tool_press(notes_session &s) {
  switch (s.hovered) {
    case editor_control::stats: statistics(s); break;
    case editor_control::search: search_press(s); break;
    case editor_control::font: return font_press(s);
    case editor_control::link: link_press(s); break;
    default: break;
  }
  return notes_end::stay;
}

void sample_search(notes_session &s) {
  if (notes_kept.ar == 0) {
    unhover_search(s);
    return;
  }
  clear_accents(s.keys);
  hide_cursor(s);
  if (search(s, true)) go_to_first_hit(s);
  else nothing_found();
}
