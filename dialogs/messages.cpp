// The message catalogue (Errors.inp) and the message box `information`, with
// the pieces the yes/no box, the search-text dialog and the menus share: the
// framed box, the catalogue look-up, the box texts, the entry wait and the
// press drain.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/modal_loop.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

char *sfalma = nullptr;
uint16_t sfalma_len = 0;

bool catalogue_read_fails = false;

/*=== catalogue ===*/

namespace {
constexpr uint32_t catalogue_signature[4] = {358910, 762343, 4443, 2330};
constexpr unsigned char ENTRY_MARK = 10;   // two of them (mytext "**") open an entry
constexpr unsigned char ENTRY_END = 40;   // mytext "|" ends an entry
constexpr unsigned char TEXT_END = 255;   // ends the whole catalogue
}   // namespace

char *sfalmata() {
  const std::string path = program_path("Errors.inp");
  file_ptr f(fopen(path.c_str(), "rb"));
  auto fail = [&path](const char *what) {   // the console line of a failure
    console_error("%s ( %s ) \n", what, console_path(path).c_str());
    return nullptr;
  };
  if (!f) return fail("Missing File");
  for (uint32_t want : catalogue_signature) {
    uint32_t got = 0;
    if (fread(&got, sizeof got, 1, f.get()) != 1 || got != want) return fail("Bad File");
  }
  uint16_t n = 0;
  if (fread(&n, sizeof n, 1, f.get()) != 1)   // the file ends inside its header
    return fail("Bad File");
  malloc_ptr<char> text(static_cast<char *>(block_alloc(n)));
  if (!text) {
    console_error("Error Alerts Reading - Out of memory !! \n");
    return nullptr;
  }
  size_t got = fread(text.get(), 1, n, f.get());
  if (ferror(f.get()) || catalogue_read_fails) {
    catalogue_read_fails = false;
    clearerr(f.get());
    return fail("Probably Disk Error");
  }
  // A file shorter than its length field keeps only what was read: every
  // look-up is bounded by sfalma_len, never by the announced N.
  sfalma_len = static_cast<uint16_t>(got);
  return text.release();
}

int catalogue_entry(int k) {
  const unsigned char *t = reinterpret_cast<const unsigned char *>(sfalma);
  const int len = t ? sfalma_len : 0;
  if (k <= 0) return -1;
  int passed = 0;
  for (int j = 0; j < len;) {
    unsigned char c = t[j];
    if (c == TEXT_END) return -1;
    if (c == ENTRY_MARK) {
      if (++j >= len) return -1;
      c = t[j];
      if (c == ENTRY_MARK) {
        ++j;
        if (++passed == k) return j + 2 < len ? j + 2 : -1;   // two bytes after the pair are skipped
      }
    }
    ++j;   // after a pair this steps over the first skipped byte unseen
    if (c == TEXT_END) return -1;
  }
  return -1;
}

/*=== box texts ===*/

// A caller's text in a box: a Greek letter is two bytes taken together (an
// unknown pair is one space), in English every byte of one is a space.
constexpr utf8_policy BOX_POLICY_GREEK = {beyond_ascii::greek_pair, MY_NEWLINE, MY_SPACE};
constexpr utf8_policy BOX_POLICY_ENGLISH = {beyond_ascii::space_per_byte, MY_NEWLINE, MY_SPACE};

box_text convert_box_text(const char *utf8) {
  box_text out;
  if (!utf8) return out;
  size_t len = strlen(utf8);
  out.glyphs.reset(static_cast<unsigned char *>(block_alloc(len + 10)));
  if (!out.glyphs) {
    out.ok = false;
    return out;
  }
  utf8_to_mytext(reinterpret_cast<const unsigned char *>(utf8), out.glyphs.get(),
                 keyb_gr == 1 ? BOX_POLICY_GREEK : BOX_POLICY_ENGLISH);
  return out;
}

namespace {

// The text area of a 400 x 300 box: lines 16 px apart from Y + 38; lines above
// Y + 102 start beside the emblem at X + 100, the others at X + 8.
struct text_cursor {
  int X, Y;   // the box corner
  int x, y;   // where the next glyph goes
  int stop_y;   // a line whose top is here or lower ends the text
  bool newline() {
    y += 16;
    x = y < Y + 102 ? X + 100 : X + 8;
    return y < stop_y;
  }
};

void draw_glyph(unsigned char c, int x, int y, const rgb_triple *ink, const rgb_triple *body) {
  const mytext one[2] = {c, MY_END};
  _outmystr_col(0, one, static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                static_cast<uint16_t>(x + souv[c].width - 1), ink, body);
}

// Draws glyphs from s (at most `len` bytes) until `end` (or 255), wrapping at
// XR = X + 392. Returns false when the text ran out of lines.
bool draw_run(text_cursor &tc, const unsigned char *s, int len, unsigned char end, int XR, const rgb_triple *ink,
              const rgb_triple *body) {
  for (int i = 0; i < len; i++) {
    unsigned char c = s[i];
    if (c == end || c == MY_END) break;
    if (c == MY_NEWLINE) {
      if (!tc.newline()) return false;
      continue;
    }
    if (c > MY_GREEK_LAST) continue;   // no glyph
    int w = souv[c].width;
    if (tc.x + w > XR && !tc.newline()) return false;
    draw_glyph(c, tc.x, tc.y, ink, body);
    tc.x += w;
  }
  return true;
}

}   // namespace

void draw_box_texts(int X, int Y, int msg_no, const box_text &t1, const box_text &t2, const rgb_triple *cat_ink,
                    const rgb_triple *text_ink, const rgb_triple *body, box_text_area area) {
  if (!souv) return;
  const int XR = X + area.right;
  int start = catalogue_entry(msg_no);
  if (start >= 0) {
    text_cursor tc{X, Y, X + 100, Y + 38, Y + 166};
    draw_run(tc, reinterpret_cast<const unsigned char *>(sfalma) + start, sfalma_len - start, ENTRY_END, XR, cat_ink,
             body);
  }
  text_cursor tc{X, Y, X + 8, msg_no != 0 ? Y + 166 : Y + 102, Y + area.stop};
  if (t1.glyphs) {
    draw_run(tc, t1.glyphs.get(), INT32_MAX, MY_END, XR, text_ink, body);
    tc.y += 16;
    tc.x = X + 8;
  }
  if (t2.glyphs && tc.y <= Y + 182) draw_run(tc, t2.glyphs.get(), INT32_MAX, MY_END, XR, text_ink, body);
}

/*=== frame and events ===*/

namespace {

// sdlev holds a button or key press whose button or key is down right now.
bool opening_press_held() {
  if (sdlev.type == SDL_MOUSEBUTTONDOWN)
    return (bgi_mouse_state(nullptr, nullptr) & SDL_BUTTON(sdlev.button.button)) != 0;
  if (sdlev.type == SDL_KEYDOWN) {
    int n = 0;
    const Uint8 *keys = bgi_keyboard_state(&n);
    const int sc = sdlev.key.keysym.scancode;
    return sc >= 0 && sc < n && keys[sc] != 0;
  }
  return false;
}
}   // namespace

void wait_opening_release() {
  const Uint64 until = bgi_ticks() + BGI_RELEASE_WAIT_MS;
  while (opening_press_held() && bgi_waitevent(&sdlev, until)) {
  }
}

void box_frame(int X, int Y, int w, int h, const rgb_triple *body) {
  const int R = X + w - 1, B = Y + h - 1;
  setcolor(YELLOW);
  rectangle(X, Y, R, B);
  rectangle(X + 5, Y + 5, R - 5, B - 5);
  _areacls(X + 1, Y + 1, R - 1, Y + 4, 255, 165, 0);   // top band
  _areacls(X + 1, Y + 5, X + 4, B - 1, 255, 165, 0);   // left band
  _areacls(R - 4, Y + 5, R - 1, B - 1, 255, 165, 0);   // right band
  _areacls(X + 5, B - 4, R - 5, B - 1, 255, 165, 0);   // bottom band
  _bareacls(X + 6, Y + 6, R - 6, B - 6, body);
}

void box_title_lines(int X, int Y, int c) {
  setcolor(c);
  if (keyb_gr == 1) {
    line(X + 135, Y + 33, X + 320, Y + 33);
    line(X + 140, Y + 35, X + 315, Y + 35);
  } else {
    line(X + 145, Y + 33, X + 265, Y + 33);
    line(X + 150, Y + 35, X + 260, Y + 35);
  }
}

namespace {

// A box that nothing can show: the catalogue's text, then the caller's, on
// standard error.
void box_on_console(int msg_no, const char *text1, const char *text2) {
  const int start = catalogue_entry(msg_no);
  if (start >= 0) {
    std::vector<mytext> entry;
    for (int j = start; j < sfalma_len; j++) {
      const auto glyph = static_cast<unsigned char>(sfalma[j]);
      if (glyph == ENTRY_END || glyph == TEXT_END) break;
      entry.push_back(glyph == MY_NEWLINE ? static_cast<mytext>(MY_SPACE) : glyph);
    }
    entry.push_back(MY_END);
    std::string line(entry.size() * 2 + 1, '\0');
    mytext_tonorm(entry.data(), line.data(), static_cast<int>(line.size()) - 1);
    console_error("%s\n", line.c_str());
  }
  print_message(msg_no, text1, text2);
}

}   // namespace

bool box_open(box_start &box, int msg_no, const char *text1, const char *text2, const char *oom_line) {
  if (!bgi_window()) {   // no window yet: a box would wait forever for events
    print_message(0, text1, text2);
    return false;
  }
  if (bgi_display_lost()) {
    box.quit = true;
    box_on_console(msg_no, text1, text2);
    return false;
  }
  wait_opening_release();
  if (bgi_quit_requested()) {
    box.quit = true;
    box_quit(text1, text2);
    return false;
  }
  box.save.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, 399, 299))));
  if (box.save) box.t1 = convert_box_text(text1);
  if (box.save && box.t1.ok) box.t2 = convert_box_text(text2);
  if (!box.save || !box.t1.ok || !box.t2.ok) {
    console_error("%s\n", oom_line);
    return false;
  }
  box.X = static_cast<uint16_t>((info.right - info.left - 399) / 2);
  box.Y = static_cast<uint16_t>((info.bottom - info.top - 299) / 2);
  getimage(box.X, box.Y, box.X + 399, box.Y + 299, box.save.get());
  return true;
}

void box_close(const box_start &box) {
  fidicls(box.X, box.Y, box.X + 399, box.Y + 299, 65, 80, 225);
  putimage(box.X, box.Y, box.save.get(), COPY_PUT);
  refresh();
  bgi_set_cursor(CURSOR_ARROW);
}

void box_quit(const char *text1, const char *text2) { print_message(0, text1, text2); }

bool event_pointer(const SDL_Event &ev, int *x, int *y) {
  if (ev.type == SDL_MOUSEMOTION) {
    *x = ev.motion.x, *y = ev.motion.y;
    return true;
  }
  if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) {
    *x = ev.button.x, *y = ev.button.y;
    return true;
  }
  return false;
}

/*=== information ===*/

namespace {

// The OK sign with its green channel taken out, over rows 0..73 and columns
// 0..width-2 of every pixel that is not fully transparent.
void tint_ok_sign(const uint32_t *icon, int ox, int oy) {
  int w = static_cast<int>(icon[0]), h = static_cast<int>(icon[1]);
  for (int r = 0; r < 74 && r < h; r++)
    for (int c = 0; c < w - 1; c++) {
      uint32_t p = icon[2 + static_cast<size_t>(r) * w + c];
      if (!(p >> 24)) continue;
      putpixel(ox + c, oy + r, COLOR((p >> 16) & 255, 0, p & 255));
    }
}

// The box's loop: the OK sign tinted while the pointer is on it; a press
// there or Return closes the box. Return stands for the pointer on the OK
// sign; other keys and events without a position count as the pointer
// elsewhere.
struct ok_sign_loop {
  const uint32_t *ok_sign;   // NULL when its icon could not be loaded
  int OX, OY;
  const char *text1, *text2;
  bool tinted = false;
  pointer_shape pointer{};

  void on_quit() const { box_quit(text1, text2); }

  modal_step on_other(const SDL_Event &e) {
    int x = 0, y = 0;
    const bool by_key = e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN;
    bool has_pos = by_key;
    if (by_key) x = OX + 60, y = OY + 30;
    else has_pos = event_pointer(e, &x, &y);
    if (has_pos && OX < x && x < OX + 75 && OY < y && y < OY + 75) {
      if (!tinted && ok_sign) {
        tint_ok_sign(ok_sign, OX, OY);
        refresh();
      }
      tinted = true;
      pointer.set(CURSOR_HAND);
    } else {
      if (tinted && ok_sign) puticon(OX, OY, ok_sign, 255);
      tinted = false;
      pointer.set(CURSOR_ARROW);
    }
    const bool ends = by_key || (e.type == SDL_MOUSEBUTTONDOWN && pointer.shown == CURSOR_HAND);
    return ends ? modal_step::close() : modal_step::go_on();
  }
};

}   // namespace

void install_message_box() { message_box_hook = information; }

void information(msg m, const char *text1, const char *text2) { information(in_user_language(m), text1, text2); }

void information(int msg_no, const char *text1, const char *text2) {
  box_start box;
  if (!box_open(box, msg_no, text1, text2, "Information Function - Out of memory !! ")) return;
  const int X = box.X, Y = box.Y;

  // The icon loader reports a missing icon through this very box: while the
  // box loads its own, such a report goes to standard error instead.
  icon_ptr emblem, ok_sign;
  {
    const message_box_opening opening;
    emblem.reset(icontomem(program_path("ICD/info.ico").c_str(), 255));
    ok_sign.reset(icontomem(program_path("ICD/Sym_OK.ico").c_str(), 255));
  }

  const rgb_triple body = {21, 30, 41};
  const int OX = X + 162, OY = Y + 219;
  box_frame(X, Y, 400, 300, &body);
  if (emblem) _puticon(X + 7, Y + 7, emblem.get(), 255);
  if (ok_sign) _puticon(OX, OY, ok_sign.get(), 255);
  refresh();

  const rgb_triple black = {0, 0, 0}, red = {255, 0, 0};
  if (keyb_gr == 1) {
    outnoto_col(X + 145, Y + 10, "P R O S O X H", 1, &black, &body);
    outnoto_col(X + 146, Y + 10, "P R O S O X H", 1, &red, &body);
  } else {
    outnoto_col(X + 165, Y + 10, "I N F O", 0, &black, &body);
    outnoto_col(X + 166, Y + 10, "I N F O", 0, &red, &body);
  }
  box_title_lines(X, Y, RED);
  refresh();

  const rgb_triple cat_ink = {162, 255, 105}, text_ink = {255, 153, 105};
  draw_box_texts(X, Y, msg_no, box.t1, box.t2, &cat_ink, &text_ink, &body);
  refresh();

  ok_sign_loop loop{ok_sign.get(), OX, OY, text1, text2};
  modal_loop(loop, {.drain_closing_press = false});
  box_close(box);
}
