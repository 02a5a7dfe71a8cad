// The toolkit's area fills over a whole 1280x760 window: the plain fill that
// backgrounds and clears use, and the translucent tint that reads every pixel
// back. No refresh is timed here (bgi_bench times one refresh).
#include <benchmark/benchmark.h>
#include "bench_support.h"
#include "bgi/graphics.h"
#include "toolkit/toolkit.h"

namespace {

using bench::H;
using bench::W;

void areacls_whole_window(benchmark::State &state) {
  bench::open_window();
  int shade = 0;
  for (auto _ : state) {
    _areacls(0, 0, W - 1, H - 1, shade, 255 - shade, 128);
    shade = (shade + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(areacls_whole_window)->Unit(benchmark::kMillisecond);

void transp_fill_whole_window(benchmark::State &state) {
  bench::open_window();
  for (auto _ : state) {
    _transp_fill(0, 0, W, H, 0, 20, 30, 230);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(transp_fill_whole_window)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
