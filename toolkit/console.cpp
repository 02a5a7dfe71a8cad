// Console and time-text helpers: a signed number typed on standard input,
// terminal cursor control, and the date and time as a short text.
#include <cstdio>
#include <cstring>
#include "model/program.h"
#include "toolkit/console.h"

int my_esc = 0;
time_t loctime;
struct tm *diary;

namespace {

/*=== date texts ===*/

const char *const kWeekdays[7] = {"Κυρ.", "Δευ.", "Τρί.", "Τετ.", "Πέμ.", "Παρ.", "Σαβ."};
const char *const kMonths[12] = {"Ιαν.",  "Φεβ.", "Μαρ.", "Απρ.", "Μάι.", "Ιούν.",
                                 "Ιούλ.", "Αύγ.", "Σεπ.", "Οκτ.", "Νοε.", "Δεκ."};

// Writes diary as text: Greek as "Κυρ. - 1 Μαρ. 2026 - 09:05", otherwise the C
// library's asctime text without its newline. A time that localtime could
// not break down (far beyond any calendar), or whose year has more than four
// digits (its text would not fit the caller's buffer), gives the empty text.
void write_diary(char *buf) {
  buf[0] = 0;
  if (!diary || diary->tm_year < -1900 || diary->tm_year > 9999 - 1900) return;
  if (keyb_gr) {
    sprintf(buf, "%s - %d %s %d - %02d:%02d", kWeekdays[diary->tm_wday], diary->tm_mday, kMonths[diary->tm_mon],
            diary->tm_year + 1900, diary->tm_hour, diary->tm_min);
    return;
  }
  const char *text = asctime(diary);
  if (!text) return;
  size_t n = strcspn(text, "\n");
  memcpy(buf, text, n);
  buf[n] = 0;
}

}   // namespace

/*=== terminal ===*/

// Reads tokens until one is accepted: a lone '-' is skipped; a token is a
// number only when every character but a leading '-' is a digit, otherwise
// the result is 0 (and my_esc is set when the scan from the right meets the
// escape character first). Digits beyond the 64-bit range wrap around.
int64_t inp_numb(void) {
  char buf[80];
  for (;;) {
    memset(buf, 0, sizeof buf);
    if (scanf("%79s", buf) != 1) {
      putchar('\r');
      return 0;
    }
    if (strcmp(buf, "-") == 0) continue;
    bool negative = buf[0] == '-';
    uint64_t total = 0, place = 1;
    for (int i = static_cast<int>(strlen(buf)) - 1; i >= (negative ? 1 : 0); i--) {
      char c = buf[i];
      if (c == 27) {
        my_esc = 1;
        return 0;
      }
      if (c < '0' || c > '9') return 0;
      total += static_cast<uint64_t>(c - '0') * place;
      place *= 10;
    }
    return static_cast<int64_t>(negative ? 0 - total : total);
  }
}

void gotoxy(int x, int y) { printf("\033[%d;%df", y, x); }

void clrscr(void) { printf("\033[2J\033[0;0f"); }

/*=== time texts ===*/

void what_time(char *buf) {
  loctime = time(nullptr);
  diary = localtime(&loctime);
  write_diary(buf);
}

void what_mytime(time_t t, char *buf) {
  diary = localtime(&t);
  write_diary(buf);
}
