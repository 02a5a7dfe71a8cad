// Console and time-text helpers (console.cpp).
#pragma once

#include <cstdint>
#include <ctime>

extern int my_esc;   // set by inp_numb when a token holds the escape character
extern time_t loctime;   // the time last taken by what_time
extern struct tm *diary;   // the last broken-down local time of what_time / what_mytime

int64_t inp_numb(void);   // a signed number typed on standard input
void gotoxy(int x, int y);   // column x, row y
void clrscr(void);
// The date and time as text (UTF-8; Greek when keyb_gr): at most 35 bytes + NUL;
// empty for a time that localtime cannot break down or whose year is not
// 0..9999.
void what_time(char *buf);
void what_mytime(time_t t, char *buf);
