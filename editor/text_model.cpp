// The notes text model: typing, deleting and storing at the cursor on the
// buffer, its length, the cursor and the block. See text_model.h.
#include "editor/text_model.h"

#include <algorithm>
#include <cstring>
#include "model/expect.h"
#include "model/text.h"

namespace {

// Opens a gap of n codes at index i: the codes from i on, with the 255,
// move n places up.
void open_gap(const text_model &m, int i, int n) {
  memmove(m.text + i + n, m.text + i, static_cast<size_t>(m.st.ar - i) + 1);
  m.st.ar = static_cast<uint16_t>(m.st.ar + n);
}

// Closes the n codes from index i: the codes behind them, with the 255,
// move down.
void close_gap(const text_model &m, int i, int n) {
  memmove(m.text + i, m.text + i + n, static_cast<size_t>(m.st.ar - i - n) + 1);
  m.st.ar = static_cast<uint16_t>(m.st.ar - n);
}

}   // namespace

/*=== typing ===*/

typed_code type_code(text_model m, mytext c, code_kind kind) {
  text_state &st = m.st;
  mytext *t = m.text;
  const int cur = st.cur;
  const bool at_end = cur == st.ar;
  typed_code typed;
  typed.change.at = cur;
  if (!at_end && st.ins == 1) {
    typed.replaced = t[cur];
    t[cur] = c;
    typed.change.removed = typed.change.added = 1;
  } else {
    if (st.ar == m.maxchars) return typed;
    open_gap(m, cur, 1);
    t[cur] = c;
    typed.change.added = 1;
    // A glyph typed in front of a word that follows a blank starts a word of its own.
    if (!at_end && kind == code_kind::glyph && c != MY_SPACE && st.ar < m.maxchars && cur > 0 &&
        t[cur + 1] != MY_SPACE && t[cur - 1] == MY_SPACE) {
      open_gap(m, cur + 1, 1);
      t[cur + 1] = MY_SPACE;
      typed.change.added = 2;
    }
  }
  st.cur = static_cast<uint16_t>(cur + 1);
  return typed;
}

void untype_code(text_model m, const typed_code &t) {
  const text_change &c = t.change;
  if (c.empty()) return;
  if (c.removed == 1) m.text[c.at] = t.replaced;
  else close_gap(m, c.at, c.added);
  m.st.cur = static_cast<uint16_t>(c.at);
}

/*=== deleting ===*/

text_change backspace_code(text_model m) {
  if (m.st.cur == 0) return {};
  m.st.cur--;
  close_gap(m, m.st.cur, 1);
  return {m.st.cur, 1, 0};
}

text_change delete_code(text_model m) {
  if (m.st.cur == m.st.ar) return {};
  close_gap(m, m.st.cur, 1);
  return {m.st.cur, 1, 0};
}

text_change cut_block(text_model m) {
  text_state &st = m.st;
  const block_range b = st.vam;
  expect(b.first <= b.last && b.last <= st.ar);
  const int removed = b.last == st.ar ? b.last - b.first : b.last - b.first + 1;
  close_gap(m, b.first, removed);
  st.vam.flag = 0;
  st.cur = b.first;
  return {b.first, removed, 0};
}

void clear_text(text_model m) {
  m.st.cur = m.st.ar = 0;
  m.st.vam = block_range{};
  m.text[0] = MY_END;
}

/*=== storing at the cursor ===*/

int room_at_cursor(text_model m) { return m.st.ins == 1 ? m.maxchars - m.st.cur : m.maxchars - m.st.ar; }

text_change store_at_cursor(text_model m, const std::function<int(mytext *dst, int room)> &fill) {
  text_state &st = m.st;
  mytext *t = m.text;
  const int cur = st.cur, room = room_at_cursor(m), old_ar = st.ar;
  // Insert mode parks the text after the cursor (with its 255) at the end of
  // the buffer; the new codes go in front of it and never reach it.
  const int tail = old_ar - cur, parked = m.maxchars - tail;
  if (st.ins == 0) memmove(t + parked, t + cur, static_cast<size_t>(tail) + 1);
  const int n = fill(t + cur, room);
  expect(n >= 0 && n <= room);
  if (st.ins == 0) {
    st.ar = static_cast<uint16_t>(old_ar + n);
    if (st.ar < m.maxchars) memmove(t + cur + n, t + parked, static_cast<size_t>(tail) + 1);
    return {cur, 0, n};
  }
  if (cur + n > old_ar) {
    st.ar = static_cast<uint16_t>(cur + n);
    t[st.ar] = MY_END;
  }
  return {cur, std::min(n, old_ar - cur), n};
}

text_change paste_text(text_model m, const char *utf8) {
  text_change cut;
  if (m.st.vam.flag == 1) cut = cut_block(m);
  const text_change stored = store_at_cursor(m, [utf8](mytext *dst, int room) {
    int n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8); *p && n < room;) {
      const utf8_char c = utf8_glyph(p, TEXT_POLICY);   // a carriage return or a tab is a blank
      expect(c.glyph >= 0);
      dst[n++] = static_cast<mytext>(c.glyph);
      p += c.bytes;
    }
    return n;
  });
  return {stored.at, cut.removed + stored.removed, stored.added};
}
