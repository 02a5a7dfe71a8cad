// Process entry. With no argument the window opens; the options (--help,
// --version, --ics, --day) answer on the command line without a display
// (command_line.cpp). Of the environment only SDL_VIDEODRIVER is read, for
// whether it asks for a video driver (start-up, entry.cpp).
#include "startup/startup.h"

int main(int argc, char **argv) {
  if (argc > 1) return run_command(parse_command_line(argc, argv, local_date_at(time(nullptr))));
  kalvento_main();
}
