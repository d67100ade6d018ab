// The whole-frame benchmark: the real backend, with vsync off, runs one state for a
// given number of frames and then quits, and one line reports the frame rate, the
// time to the first frame and the peak memory. One state per process, so the start
// and the peak are that state's own:
//   frames --state game-idle|game-walk|empty --frames N
#include "dovask/backend/framework_backend.hpp"
#include "dovask/fatal.hpp"
#include "empty_state.hpp"
#include "frame_clock.hpp"
#include "key_script.hpp"
#include "measured_state.hpp"
#include "tovrin/game_state.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

constexpr std::string_view usage =
    "Usage: frames --state game-idle|game-walk|empty --frames N (N >= 2)";

struct Options {
    std::string state;
    std::uint64_t frames = 0;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        if (name == "--state") {
            options.state = value;
        } else if (name == "--frames") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (error != std::errc{} || end != value.data() + value.size()) {
                dovask::fatal(std::string(usage));
            }
        } else {
            dovask::fatal(std::string(usage));
        }
    }
    const bool known =
        options.state == "game-idle" || options.state == "game-walk" || options.state == "empty";
    if (argc % 2 == 0 || !known || options.frames < 2) {
        dovask::fatal(std::string(usage));
    }
    return options;
}

framework::WindowConfig benchmark_window() {
    framework::WindowConfig config;
    config.title = "frames";
    config.width = 320;
    config.height = 240;
    config.vsync = false; // frames as fast as the machine draws them
    return config;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// Opens the window, then builds the state, as the game does, and runs it until the
// clock has seen its frames. The walk's first keys go in before the first frame.
template <class MakeState>
void run(MakeState make_state, bench::FrameClock& clock, bool walk) {
    dovask::backend::FrameworkBackend backend(benchmark_window());
    if (walk) {
        bench::push_walk_keys(0);
    }
    auto state = make_state();
    std::move(backend).run(bench::MeasuredState<decltype(state)>(std::move(state), clock));
}

} // namespace

int main(int argc, char** argv) {
    const auto start = bench::FrameClock::Clock::now();
    return dovask::run_guarded([&] {
        const Options options = parse(argc, argv);
        const bool walk = options.state == "game-walk";
        bench::FrameClock clock(start, options.frames,
                                walk ? bench::FrameClock::Script(bench::push_walk_keys)
                                     : bench::FrameClock::Script());
        if (options.state == "empty") {
            run([] { return bench::EmptyState{}; }, clock, false);
        } else {
            run([] { return tovrin::GameState(); }, clock, walk);
        }
        std::printf("state=%s frames=%llu fps=%.1f first_frame_ms=%.1f peak_rss_mib=%.1f\n",
                    options.state.c_str(), static_cast<unsigned long long>(clock.frames()),
                    clock.frames_per_second(), clock.first_frame_ms(), peak_rss_mib());
    });
}
