/*
 * Drives the real FrameworkBackend loop with SDL events pushed into its queue and checks what each
 * update of a RecordingSimulation sees. The first frame's events are pushed before run; each later
 * frame's events are pushed by the simulation during the update before, so every frame polls
 * exactly its scripted batch. The log, kept outside the state, records each update's keyboard
 * (controller 0), delta time and the order of update and draw calls, and the returned state shows
 * how the updates carried on. Keyboard rows run as parameterised tests, each under a name built
 * from its row.
 */
#include "engine_printing.hpp"
#include "recording_simulation.hpp"
#include "window_test.hpp"

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace dovask::testing {
namespace {

using backend::FrameworkBackend;
using test_support::WindowTest;
using Events = std::vector<SDL_Event>;

// Short names so the table rows below stay narrow.
constexpr auto P = ButtonState::Pressed;
constexpr auto R = ButtonState::Released;
constexpr auto none = OptionalDirection::none();

// The three fields of controller 0 that the keyboard sets; rows compare only these, and equality
// and printing let gtest report a mismatch field by field.
struct Seen {
    OptionalDirection dpad;
    ButtonState a = ButtonState::Released;
    ButtonState b = ButtonState::Released;

    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{" << s.dpad << ", a " << s.a << ", b " << s.b << "}";
    }
};

struct LoopCase {
    const char* name;
    std::vector<Events> frames; // the events each frame polls; the last holds the quit
    std::vector<Seen> seen;     // what each update sees
    // Lines of "Quitting" expected on standard output; the row with both a quit event and Escape
    // released in one frame expects 2, one for each.
    int quitting_lines = 1;
};

// One SDL_QUIT event, reused by every row that ends its run with a quit.
const SDL_Event quit = quit_event();

// clang-format off
const LoopCase loop_cases[] = {
    {"W down, D down, D up in one frame gives none",
     {{key_down(SDLK_w), key_down(SDLK_d), key_up(SDLK_d), quit}}, {{none}}},
    {"W down, D down, D up over frames; W up then changes nothing",
     {{key_down(SDLK_w)}, {key_down(SDLK_d)}, {key_up(SDLK_d)}, {key_up(SDLK_w), quit}},
     {{Direction::Up}, {Direction::Right}, {none}, {none}}},
    {"W down, D down, W up keeps Right",
     {{key_down(SDLK_w)}, {key_down(SDLK_d)}, {key_up(SDLK_w), quit}},
     {{Direction::Up}, {Direction::Right}, {Direction::Right}}},
    {"J down and up in one frame is never seen",
     {{key_down(SDLK_j), key_up(SDLK_j)}, {quit}}, {{none}, {none}}},
    {"J and K are levels over frames",
     {{key_down(SDLK_j)}, {key_down(SDLK_k)}, {key_up(SDLK_j)}, {key_up(SDLK_k), quit}},
     {{none, P, R}, {none, P, P}, {none, R, P}, {none, R, R}}},
    {"Shift+W acts as W", {{key_down(SDLK_w, KMOD_LSHIFT)}, {quit}},
     {{Direction::Up}, {Direction::Up}}},
    {"repeats act as presses",
     {{key_down(SDLK_w)}, {key_down(SDLK_d)}, {key_up(SDLK_d)},
      {key_down(SDLK_w, KMOD_NONE, 1), quit}},
     {{Direction::Up}, {Direction::Right}, {none}, {Direction::Up}}},
    {"D's repeats keep Right while W is held",
     {{key_down(SDLK_w), key_down(SDLK_d)},
      {key_down(SDLK_d, KMOD_NONE, 1), key_down(SDLK_d, KMOD_NONE, 1), quit}},
     {{Direction::Right}, {Direction::Right}}},
    {"arrows, space, Enter and Escape down change nothing",
     {{key_down(SDLK_w), key_down(SDLK_j)},
      {key_down(SDLK_UP), key_down(SDLK_LEFT), key_down(SDLK_SPACE), key_down(SDLK_RETURN),
       key_down(SDLK_ESCAPE), key_up(SDLK_DOWN), key_up(SDLK_SPACE), key_up(SDLK_RETURN)},
      {quit}},
     {{Direction::Up, P, R}, {Direction::Up, P, R}, {Direction::Up, P, R}}},
    {"quit followed by W in one poll: W is still applied",
     {{quit, key_down(SDLK_w)}}, {{Direction::Up}}},
    {"a quit already waiting before the first frame", {{quit}}, {{none}}},
    {"quit and Escape released in one frame", {{quit, key_up(SDLK_ESCAPE)}}, {{none}}, 2},
    {"Escape released quits", {{key_down(SDLK_ESCAPE)}, {key_up(SDLK_ESCAPE)}},
     {{none}, {none}}},
};
// clang-format on

class FrameLoop : public WindowTest {};

// Lets gtest print a row by its name rather than as raw bytes when a parameterised test fails.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row a test of its own, named when it fails; the suite's tests share one
// process and its X server, one after another.
class KeySequence : public WindowTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(KeySequence, AsEachUpdateSeesIt) {
    const LoopCase& c = GetParam();
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    // Frame 0's batch is pushed directly below; frames 1 onwards go to the simulation, which
    // pushes the batch of frame i + 1 during update i.
    state.next_frames.assign(c.frames.begin() + 1, c.frames.end());
    console::Capture capture;
    FrameworkBackend backend(320, 240);
    // Pushed before run, so the first frame's poll finds them already waiting.
    ASSERT_TRUE(push_events(c.frames.front())) << SDL_GetError();
    // run takes both the backend and the state by rvalue and gives back the state as the last
    // update left it.
    const RecordingSimulation final_state = std::move(backend).run(std::move(state));

    std::vector<Seen> seen;
    for (const ControllerState& k : log.keyboards) {
        seen.push_back({k.dpad, k.a, k.b});
    }
    EXPECT_EQ(seen, c.seen);
    // Each update is followed by its draw, so n updates give "ud" n times; an update in any frame
    // after the quit's would make the string longer.
    std::string expected_calls;
    for (std::size_t i = 0; i < c.seen.size(); ++i) {
        expected_calls += "ud";
    }
    EXPECT_EQ(log.calls, expected_calls) << "the loop ends after the frame of the quit";
    std::string expected_out;
    for (int i = 0; i < c.quitting_lines; ++i) {
        expected_out += "Quitting\n";
    }
    EXPECT_EQ(capture.out(), expected_out);
    // The state's count started at 0, so it must equal the number of rows in seen.
    EXPECT_EQ(final_state.updates, static_cast<int>(c.seen.size()));
}

// The row's name as a test name: its words run together, each capitalised.
std::string test_name(const ::testing::TestParamInfo<LoopCase>& info) {
    std::string name;
    bool word_start = true;
    // Example: "Shift+W acts as W" gives "ShiftWActsAsW"; each run of characters that are not
    // letters or digits is dropped and starts a new word.
    for (const char c : std::string_view(info.param.name)) {
        // The cast to unsigned char keeps isalnum and toupper defined for characters above 127.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            word_start = false;
        } else {
            word_start = true;
        }
    }
    return name;
}

// Test names come out as FrameLoop/KeySequence.AsEachUpdateSeesIt/ followed by test_name of the
// row.
INSTANTIATE_TEST_SUITE_P(FrameLoop, KeySequence, ::testing::ValuesIn(loop_cases), test_name);

// X, Y and Left Ctrl are pressed as well, yet the one update must see only dpad Up with a and b
// Pressed, and every other field at its default.
TEST_F(FrameLoop, OnlyDpadAAndBOfTheKeyboardEverChange) {
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    FrameworkBackend backend(320, 240);
    const Events events{key_down(SDLK_w),
                        key_down(SDLK_j),
                        key_down(SDLK_k),
                        key_down(SDLK_x),
                        key_down(SDLK_y),
                        key_down(SDLK_LCTRL),
                        quit};
    ASSERT_TRUE(push_events(events));
    console::Capture capture;
    std::move(backend).run(std::move(state));
    ControllerState expected{};
    expected.dpad = Direction::Up;
    expected.a = ButtonState::Pressed;
    expected.b = ButtonState::Pressed;
    ASSERT_EQ(log.keyboards.size(), 1u);
    EXPECT_EQ(log.keyboards[0], expected);
}

TEST_F(FrameLoop, RunReturnsTheStateAsTheLastUpdateLeftIt) {
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    state.updates = 40; // the state's own starting value is kept and carried on
    // Update 0 pushes nothing, update 1 nothing, update 2 the quit, which frame 3 polls; four
    // updates run, so 40 + 4 = 44 and "ud" four times.
    state.next_frames = {{}, {}, {quit}};
    FrameworkBackend backend(320, 240);
    console::Capture capture;
    const RecordingSimulation final_state = std::move(backend).run(std::move(state));
    EXPECT_EQ(final_state.updates, 44);
    EXPECT_EQ(log.calls, "udududud");
}

TEST_F(FrameLoop, DeltaTimeIsTheFrameBeforeTheUpdateAndTheSameWithinIt) {
    using namespace std::chrono_literals;
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    // Update 0 pushes nothing and update 1 pushes the quit, so three frames run, matching the
    // three delta times checked below.
    state.next_frames = {{}, {quit}};
    std::vector<std::pair<float, float>> repeated;
    // delta_time is read twice within one update to show it stays fixed until the next frame.
    state.on_update = [&](backend::UpdateContext& context, int frame) {
        repeated.emplace_back(context.delta_time(), context.delta_time());
        if (frame == 0) {
            std::this_thread::sleep_for(60ms); // the second frame lasts at least this
        }
    };
    FrameworkBackend backend(320, 240);
    std::this_thread::sleep_for(40ms); // the first frame counts from the window's opening
    console::Capture capture;
    std::move(backend).run(std::move(state));
    ASSERT_EQ(log.delta_times.size(), 3u);
    // Frame 0's delta covers the 40 ms slept after the backend was built; frame 1's covers the 60
    // ms slept in update 0; frame 2's has no lower bound.
    EXPECT_GE(log.delta_times[0], 0.040f);
    EXPECT_GE(log.delta_times[1], 0.060f);
    // Equality is exact: the lambda's two reads and the log's read within one update must give the
    // identical float.
    for (std::size_t i = 0; i < repeated.size(); ++i) {
        EXPECT_EQ(repeated[i].first, log.delta_times[i]);
        EXPECT_EQ(repeated[i].second, log.delta_times[i]);
    }
}

} // namespace
} // namespace dovask::testing
