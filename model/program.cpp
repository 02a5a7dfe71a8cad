// Program-wide state that is not UI: language, folders, probe findings and
// the scratch buffers.
#include "model/program.h"
#include "model/text.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

int keyb_gr = 1;
char path_name[1024];
char user_path[512];

int16_t run_kind;
char eggr_str[40];
char picts_str[40];
int32_t fsel_code;
char efarm_path[26];
int32_t nofire = 1, nochrom = 1;
int16_t ORL;
SDL_DisplayMode DM;
const char *probe_root = "";

char file_1[1024], file_2[1024];
char str1024[1024], str1kb[1386];
char big_char[8192];

/*=== folders ===*/

std::string program_path(const char *rel) { return std::string(path_name) + rel; }

/*=== outside programs ===*/

bool outside_program_exists(const char *path) {
  std::string full = std::string(probe_root) + path;
  return access(full.c_str(), F_OK) == 0;
}

/*=== reports ===*/

namespace {
int boxes_opening = 0;
}   // namespace

void console_error(const char *pattern, ...) {
  fflush(stdout);
  va_list args;
  va_start(args, pattern);
  vfprintf(stderr, pattern, args);
  va_end(args);
}

namespace {
// A box's text on the console, line by line: a line that names a path with
// a control byte in it is quoted, so that nothing of it reaches the
// terminal as a command.
void print_box_text(std::string_view text) {
  std::string shown;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    shown += console_path(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    shown += '\n';
    start = end + 1;
  }
  console_error("%s\n", shown.c_str());
}
}   // namespace

void print_message(int, const char *text1, const char *text2) {
  if (text1) print_box_text(text1);
  if (text2) print_box_text(text2);
}

message_box_fn message_box_hook = print_message;

void report_message(int msg_no, const char *text1, const char *text2) {
  if (boxes_opening > 0) print_message(msg_no, text1, text2);
  else message_box_hook(msg_no, text1, text2);
}

void report_message(msg m, const char *text1, const char *text2) { report_message(in_user_language(m), text1, text2); }

message_box_opening::message_box_opening() { boxes_opening++; }
message_box_opening::~message_box_opening() { boxes_opening--; }
