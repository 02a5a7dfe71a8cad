// The hot paths of the graphics library: a whole window filled pixel by
// pixel (as every area fill and glyph does) and one refresh of it.
#include <benchmark/benchmark.h>
#include "bench_support.h"
#include "bgi/graphics.h"

namespace {

using bench::H;
using bench::W;

// The plain area fill: the colour set once, then every pixel written row by
// row (y outer, x inner), in memory order as the toolkit's fills do.
void fill_window(benchmark::State &state) {
  bench::open_window();
  int shade = 0;
  for (auto _ : state) {
    setcolor(COLOR(shade, 255 - shade, 128));
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) _putpixel(x, y);
    shade = (shade + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(fill_window)->Unit(benchmark::kMillisecond);

// The same pixels column by column (x outer, y inner): each write lands a
// whole row's stride away from the last, which is what a fill must avoid.
void fill_window_by_columns(benchmark::State &state) {
  bench::open_window();
  int shade = 0;
  for (auto _ : state) {
    setcolor(COLOR(shade, 255 - shade, 128));
    for (int x = 0; x < W; x++)
      for (int y = 0; y < H; y++) _putpixel(x, y);
    shade = (shade + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(fill_window_by_columns)->Unit(benchmark::kMillisecond);

// A colour chosen for every pixel, row by row, as the tint and the glyph
// blending do.
void fill_colour_per_pixel(benchmark::State &state) {
  bench::open_window();
  int shade = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        setcolor(COLOR(x & 255, y & 255, shade));
        _putpixel(x, y);
      }
    shade = (shade + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(fill_colour_per_pixel)->Unit(benchmark::kMillisecond);

void refresh_window(benchmark::State &state) {
  bench::open_window();
  for (auto _ : state) refresh();
}
BENCHMARK(refresh_window)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
