// Process entry. With no option the window opens; the options (--help,
// --version, --ics, --day) answer on the command line without a display
// (command_line.cpp). Of the environment only SDL_VIDEODRIVER is read, for
// whether it asks for a video driver (start-up, entry.cpp).
#include <csignal>
#include "startup/startup.h"

int main(int argc, char **argv) {
  const command_line c = parse_command_line(argc, argv, local_date_at(time(nullptr)));
  if (c.kind == command_line::window) kalvento_main();
  // The graphics library ignores SIGPIPE as it is loaded, for the X
  // connection; a command has none, and ends by the signal, silently, as
  // GNU tools do, when its reader closes early (| head).
  signal(SIGPIPE, SIG_DFL);
  return run_command(c);
}
