// Program-wide state that is not UI: language, folders, probe findings and
// the scratch buffers.
#include "model/program.h"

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
