// The notes editor's hit search: marks every occurrence of the search sample
// normdeigma in a text, blind to case and accents (the fold of atona).
//
// Kept apart from the other string helpers because it opens the search-text
// dialog and shows the message box.
#include "dialogs/dialogs.h"

#include <cstdlib>
#include "model/program.h"
#include "model/text.h"

mytext normdeigma[22] = {MY_END};
unsigned char *inp_mem_ghost = nullptr;

unsigned char *convertinp_strstr(int16_t ask, const mytext *text, int16_t unused, uint16_t *hits, int16_t *first) {
  (void)unused;
  inp_mem_ghost = nullptr;   // the notes editor has freed any earlier mask
  *first = 0;
  *hits = 0;
  if (text[0] == MY_END) return nullptr;
  if (ask) {
    if (input_dbsearch_text(normdeigma, subject_text) != 1) return nullptr;
  }
  if (normdeigma[0] == MY_END) return nullptr;

  mytext sample[22];
  int m = mystrcpy_lim(sample, normdeigma, 21);
  atona(sample);

  int t = mylen(text);
  unsigned char *mask = static_cast<unsigned char *>(malloc(static_cast<size_t>(t) + 1));
  if (!mask) {
    information(msg::no_memory, nullptr, nullptr);
    return nullptr;
  }
  mystrcpy(mask, text);
  atona(mask);

  int count = 0, k = 0;
  for (;;) {
    match_result r = match_at(mask + k, sample, m);
    if (r == MATCH_TEXT_END) break;
    if (r == MATCH_ALL) {
      if (count == 0) *first = static_cast<int16_t>(k);
      count++;
      for (int i = 0; i < m; i++) mask[k + i] = 1;
      k += m;
    } else {
      mask[k] = 0;
      k++;
    }
  }
  for (; k < t; k++) mask[k] = 0;   // the tail after the last possible start

  *hits = static_cast<uint16_t>(count);
  if (count == 0) {
    *first = 0;
    free(mask);
    return nullptr;
  }
  inp_mem_ghost = mask;
  return mask;
}
