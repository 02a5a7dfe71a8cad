/* Stand-ins preloaded into the program by the tests that need an outside
 * event at one exact moment of its own (program/lib.sh, at_moments). Each
 * is armed by a file that the test makes when the moment may come, and
 * acts once; unarmed, each is the real call.
 *
 * SDL_PeepEvents: with KALV_TEST_TERM_AT_LOOK naming a file, the first count
 * of the whole queue made while that file exists (the look of the event
 * waits at the queue, after they pumped and before they sleep) raises
 * SIGTERM first: the signal comes after the wait's own look at the quit
 * signals. */
#define _GNU_SOURCE
#include <SDL2/SDL_events.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

int SDL_PeepEvents(SDL_Event *events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType) {
  static int (*real_peep)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32);
  static int raised;
  if (!real_peep)
    real_peep = (int (*)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_PeepEvents");
  const char *armed = getenv("KALV_TEST_TERM_AT_LOOK");
  if (!raised && armed && !events && numevents == 0 && action == SDL_PEEKEVENT && minType == SDL_FIRSTEVENT &&
      maxType == SDL_LASTEVENT && access(armed, F_OK) == 0) {
    raised = 1;
    raise(SIGTERM);
  }
  return real_peep ? real_peep(events, numevents, action, minType, maxType) : -1;
}
