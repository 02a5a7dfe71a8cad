// The search-text dialog `input_dbsearch_text`: a 500 x 300 box that edits
// the caller's search sample in a one-line field and answers through the
// three-cell answer strip (1 accept, 2 cancel, 0 the third cell or failure).
#include <cstring>
#include <string>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

/*=== look ===*/
constexpr int BOX_W = 500, BOX_H = 300;
constexpr int SAMPLE_MAX = 20;   // glyphs of the sample
constexpr int TITLE_FONT = 42, LABEL_FONT = 14, PROMPT_FONT = 0, FIELD_FONT = 32;
constexpr rgb_triple INK = {0, 236, 211};   // title, label and prompts
constexpr rgb_triple BODY = {68, 70, 71};
constexpr rgb_triple FIELD_BG = {231, 227, 181}, FIELD_INK = {0, 0, 0}, FIELD_SEL = {220, 220, 0};

// What is searched, from subject_text (-1) down to subject_reminder (-5);
// the English form is one label.
const char *const subject_labels[5] = {"[Αλφαριθμητικού]", "[Ονόματος]", "[Εορτής]", "[Παγκόσμιας Ημέρας]",
                                       "[Προσωπικής Υπόμνησης]"};

constexpr rgb_triple CLOSING_WIPE = {65, 80, 225};

void draw_text(int font, const char *utf8, int x, int y, int xmax) {
  mytext s[128];
  normtext_tomy(utf8, s);
  _outmystr_col(font, s, static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(xmax), &INK, &BODY);
}

void draw_centred(int font, const char *utf8, int x1, int y1, int x2, int y2) {
  mytext s[128];
  normtext_tomy(utf8, s);
  _outmystr_center_col(font, s, static_cast<uint16_t>(x1), static_cast<uint16_t>(y1), static_cast<uint16_t>(x2),
                       static_cast<uint16_t>(y2), &INK, &BODY);
}

void draw_dialog(int X, int Y, const uint32_t *emblem, const uint32_t *strip, int16_t subject) {
  bkxr = BODY;
  box_frame(X, Y, BOX_W, BOX_H, &bkxr);
  _puticon(X + 7, Y + 7, emblem, 255);
  _realputicon(X + 142, Y + 219, strip);

  const bool greek = keyb_gr == 1;
  const int dx = greek ? 0 : -10;   // the English title block sits 10 pixels further left
  draw_centred(TITLE_FONT, greek ? "ΑΝΑΖΗΤΗΣΗ.." : "SEARCH..", X + 155 + dx, Y + 10, X + 370 + dx, Y + 32);
  setcolor(CYAN);
  line(X + 155 + dx, Y + 33, X + 370 + dx, Y + 33);
  line(X + 160 + dx, Y + 35, X + 365 + dx, Y + 35);
  const int index = subject >= subject_reminder && subject <= subject_text ? subject_text - subject : 0;
  draw_centred(LABEL_FONT, greek ? subject_labels[index] : "Alphanumeric", X + 135 + dx, Y + 45, X + 390 + dx, Y + 70);
  refresh();

  draw_text(PROMPT_FONT, greek ? " Εισάγετε λίγους χαρακτήρες..ό,τι θυμάστε.." : " Enter Text ..", X + 8, Y + 102,
            X + 492);
  draw_text(PROMPT_FONT, greek ? "..από 2 μέχρι 20 χαρακτήρες." : "..up to twenty chars.", X + 8, Y + 166, X + 492);
  setcolor(MAGENTA);
  rectangle(X + 9, Y + 185, X + 490, Y + 212);
}

void run_field(mytext *sample, int X, int Y, bool leaves) {
  bkxr = FIELD_BG, chxr = FIELD_INK, slxr = FIELD_SEL;
  gouv = myfont[FIELD_FONT];
  refresh();
  if (leaves) qtext_input(sample, X + 10, Y + 186, X + 489, Y + 211, SAMPLE_MAX);
  else text_input(sample, X + 10, Y + 186, X + 489, Y + 211, SAMPLE_MAX);
  // After a key, nothing counts until the pointer moves or a button is
  // pressed; a quit ends the wait (the dialog then cancels).
  wait_for_pointer();
}

// The answer loop, from the event that ended the field (a motion or a button
// press): the tint follows the pointer over the strip; a press on a cell
// answers with it, Return and Escape answer 1 and 2; a press in the field's
// zone opens the field again, and what ended it is the next event.
struct answer_loop {
  answer_strip_hover hover;
  mytext *sample;
  int X, Y;
  pointer_shape pointer{};

  bool in_field_zone(int x, int y) const { return X + 8 <= x && x < X + 490 && Y + 182 <= y && y < Y + 204; }

  modal_step on_other(const SDL_Event &e) {
    int x = 0, y = 0;
    const bool by_key = e.type == SDL_KEYDOWN;
    const bool click = e.type == SDL_MOUSEBUTTONDOWN;
    if (by_key) {
      if (!hover.key_point(e.key.keysym.scancode, &x, &y)) return modal_step::go_on();
    } else if (!event_pointer(e, &x, &y)) {
      return modal_step::go_on();
    }
    const int cell = hover.cell_at(x, y);
    hover.show(cell, pointer);
    if (cell < 0 && in_field_zone(x, y)) {
      if (!click) {
        pointer.set(CURSOR_HAND);
        return modal_step::go_on();
      }
      run_field(sample, X, Y, true);
      pointer.shown = -1;   // the field set its own pointers
      pointer.set(CURSOR_ARROW);
      return modal_step::again();
    }
    if (cell < 0) pointer.set(CURSOR_ARROW);
    if (by_key || (click && pointer.shown == CURSOR_HAND)) return modal_step::answer(cell);
    return modal_step::go_on();
  }
};

}   // namespace

/*=== input_dbsearch_text ===*/

int input_dbsearch_text(mytext *sample, int16_t search_subject) {
  modal_window window;
  wait_opening_release();
  chxr = INK;
  if (!window.screen.reserve(BOX_W, BOX_H)) {
    information(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  const uint16_t X = static_cast<uint16_t>((info.right - info.left - 499) / 2);
  const uint16_t Y = static_cast<uint16_t>((info.bottom - info.top - 299) / 2);
  window.screen.grab(X, Y);

  icon_ptr emblem(icontomem(program_path("ICD/File_cab_90.ico").c_str(), 255));
  icon_ptr strip(icontomem(program_path("ICD/Alert_sub_1.ico").c_str(), 255));
  if (!emblem || !strip) {
    information(msg::no_memory, nullptr, nullptr);   // the loader has shown the path
    return 0;
  }
  draw_dialog(X, Y, emblem.get(), strip.get(), search_subject);
  run_field(sample, X, Y, false);
  answer_loop loop{{strip.get(), X + 142, Y + 219}, sample, X, Y};
  // A quit cancels; the request stays for the caller.
  const int result = modal_loop(loop, {.cancel = 2, .drain_closing_press = false, .first_event_pending = true});
  if (result == 1) loop.hover.flash_yes();
  window.close_wipe = CLOSING_WIPE;
  return result;
}

std::string search_hits_text(int hits, int greek) {
  if (!greek) return text_printf("Identity occurred in %d points!", hits);
  return text_printf("Προέκυψε ταύτιση σε %d %s!", hits, hits == 1 ? "σημείο" : "σημεία");
}
