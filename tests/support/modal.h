// Test support for modal calls: the call runs on this thread while a script
// pushes events from its own, as a user's would arrive.
#pragma once

#include "support/harness.h"

namespace th {

// Starts the script, runs the call and returns its result once the script
// has ended too; a call still running after 30 seconds ends the test process
// with `what` in the message.
template <typename Fn>
auto run_modal(Script &script, Fn call, const char *what = "modal test") {
  TimeLimit limit(30, what);
  script.start();
  auto result = call();
  script.join();
  return result;
}

}  // namespace th
