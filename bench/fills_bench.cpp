// The toolkit's area fills over a whole 1280x760 window: the plain fill that
// backgrounds and clears use, and the translucent tint that reads every pixel
// back. No refresh is timed here (bgi_bench times one refresh).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "bgi/graphics.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int W = 1280, H = 760;

void open_once() {
  static bool open = false;
  if (open) return;
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setwinoptions("bench", -1, -1, -1);
  open = initwindow(W, H) >= 0;
  if (!open) abort();
  getviewsettings(&info);
}

void areacls_whole_window(benchmark::State &state) {
  open_once();
  int shade = 0;
  for (auto _ : state) {
    _areacls(0, 0, W - 1, H - 1, shade, 255 - shade, 128);
    shade = (shade + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(areacls_whole_window)->Unit(benchmark::kMillisecond);

void transp_fill_whole_window(benchmark::State &state) {
  open_once();
  for (auto _ : state) {
    _transp_fill(0, 0, W, H, 0, 20, 30, 230);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(transp_fill_whole_window)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
