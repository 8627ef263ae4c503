// What a user waits for: loading the window, composing it whole, one step of
// the ball's animation, and a deal (with the repaint it causes); each at
// display scales 1, 2 and 3.

#include "app/globals.h"
#include "app/program.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/testing/testing.h"
#include "trick/controls.h"
#include "trick/deal.h"

#include <benchmark/benchmark.h>

namespace {

constexpr toolkit::Rect kLargeScreen{0, 0, 3840, 2160};
// 0 matches none of the measured scales 1 to 3, so the first call to loaded_main_window always
// loads.
int g_loaded_scale = 0;

// Starts from nothing on every call: globals are freed and the toolkit is reset before the program
// starts again, so each load pays the whole cost instead of building on the one before. The scale
// is requested before start_program, as main does.
void load_main_window(int scale)
{
    app::free_globals();
    toolkit::reset_for_testing();
    auto platform = std::make_unique<toolkit::HeadlessPlatform>();
    platform->set_primary_monitor(kLargeScreen);
    toolkit::request_display_scale({scale, {}});
    app::start_program({.platform = std::move(platform)});
    g_loaded_scale = scale;
}

// The program's window at a scale, loaded again only when the scale changes.
toolkit::Window& loaded_main_window(int scale)
{
    // Benchmarks that follow one another at the same scale share one window; a new scale throws it
    // away and loads afresh.
    if (g_loaded_scale != scale)
        load_main_window(scale);
    return *toolkit::window_for_testing(trick::kMainWindowId);
}

void BM_LoadWindow(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    // Each timed pass includes tearing down the previous program, and the window left behind is
    // reused by later benchmarks at the same scale.
    for (auto _ : state)
        load_main_window(scale);
}
BENCHMARK(BM_LoadWindow)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    toolkit::Window& window = loaded_main_window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Marking the whole window dirty on each pass makes every measured repaint cover all of
        // it.
        window.invalidate_all();
        toolkit::repaint_for_testing();
    }
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_BallFrame(benchmark::State& state)
{
    toolkit::Window& window = loaded_main_window(static_cast<int>(state.range(0)));
    // The cast holds because load_main_window installs only a HeadlessPlatform.
    auto& platform = static_cast<toolkit::HeadlessPlatform&>(toolkit::platform());
    for (auto _ : state) {
        platform.wait(500);
        toolkit::process_events_for_testing();
    }
    // Keeps the frame observable, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(window.frame());
}
BENCHMARK(BM_BallFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_Deal(benchmark::State& state)
{
    loaded_main_window(static_cast<int>(state.range(0)));
    for (auto _ : state)
        trick::deal_symbols();
}
BENCHMARK(BM_Deal)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DealAndRepaint(benchmark::State& state)
{
    loaded_main_window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Against BM_Deal, the difference is the cost of the repaint a deal causes.
        trick::deal_symbols();
        toolkit::repaint_for_testing();
    }
}
BENCHMARK(BM_DealAndRepaint)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
