// Pieces shared inside toolkit/ by the mytext string helpers (strings.cpp)
// and the notes editor's hit search (hit_search.cpp): the length of a text
// and the comparison of a sample against a text from one position.
#pragma once

#include "toolkit/toolkit.h"

// Glyphs before the first 255.
inline int mylen(const mytext *s) {
  int n = 0;
  while (s[n] != MY_END) n++;
  return n;
}

// How a comparison of a sample against a text from one position ended.
enum match_result { MATCH_ALL, MATCH_DIFFER, MATCH_TEXT_END };

// Compares text from its start with the m glyphs of sample; the text's 255
// ends the comparison even when it coincides with the sample's end.
inline match_result match_at(const mytext *text, const mytext *sample, int m) {
  for (int i = 0;; i++) {
    if (i == m) return MATCH_ALL;
    if (text[i] == MY_END) return MATCH_TEXT_END;
    if (text[i] != sample[i]) return MATCH_DIFFER;
  }
}
