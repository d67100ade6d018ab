// One frame of the game without a window: GameState::update under a scripted
// context (idle, walking, menu open) and GameState::draw into a renderer that draws
// nothing. The allocation counter shows what the game allocates per frame.
#include "allocation_meter.hpp"
#include "dovask/console.hpp"
#include "null_renderer.hpp"
#include "scripted_context.hpp"
#include "tovrin/game_state.hpp"

#include <benchmark/benchmark.h>
#include <cstddef>

namespace {

using dovask::ButtonState;
using dovask::Direction;
using dovask::testing::ScriptedContext;
using tovrin::GameState;

constexpr float frame_seconds = 1.0f / 60.0f;
// Walking turns a quarter every second of frames, so the player circles in place
// instead of heading off (or into a pond) for good.
constexpr std::size_t frames_per_leg = 60;

Direction walking_direction(std::size_t frame) {
    constexpr Direction legs[] = {Direction::Right, Direction::Down, Direction::Left,
                                  Direction::Up};
    return legs[(frame / frames_per_leg) % 4];
}

// A: held alone until the menu has opened; the held button keeps it open.
void open_menu(GameState& game, ScriptedContext& ctx) {
    ctx.state().a = ButtonState::Pressed;
    while (!game.selector.menu_visible()) {
        game.update(ctx);
    }
}

// Runs one update per iteration; `before` may change the controls first.
template <class Before>
void run_updates(benchmark::State& state, GameState& game, ScriptedContext& ctx, Before before) {
    std::size_t frame = 0;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        before(frame++);
        game.update(ctx);
        benchmark::DoNotOptimize(game.camera);
    }
    meter.report(state);
}

void BM_UpdateIdle(benchmark::State& state) {
    GameState game;
    ScriptedContext ctx(frame_seconds);
    run_updates(state, game, ctx, [](std::size_t) {});
}
BENCHMARK(BM_UpdateIdle);

void BM_UpdateWalking(benchmark::State& state) {
    GameState game;
    ScriptedContext ctx(frame_seconds);
    run_updates(state, game, ctx,
                [&](std::size_t frame) { ctx.state().dpad = walking_direction(frame); });
}
BENCHMARK(BM_UpdateWalking);

void BM_UpdateMenuOpen(benchmark::State& state) {
    GameState game;
    ScriptedContext ctx(frame_seconds);
    open_menu(game, ctx);
    run_updates(state, game, ctx, [](std::size_t) {});
}
BENCHMARK(BM_UpdateMenuOpen);

// Runs one draw per iteration into a renderer that draws nothing.
void run_draws(benchmark::State& state, const GameState& game) {
    bench::NullRenderer renderer;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        game.draw(renderer);
    }
    meter.report(state);
    benchmark::DoNotOptimize(renderer.checksum());
}

void BM_DrawIdle(benchmark::State& state) {
    GameState game;
    ScriptedContext ctx(frame_seconds);
    game.update(ctx);
    run_draws(state, game);
}
BENCHMARK(BM_DrawIdle);

// The busiest picture: the walking figure, the bottle in hand and the open menu.
void BM_DrawMenuOpen(benchmark::State& state) {
    GameState game;
    ScriptedContext ctx(frame_seconds);
    {
        // The game reports the swap on standard error; it would break up the table.
        const dovask::console::Capture quiet;
        game.world.select_slot(Direction::Left);
    }
    for (std::size_t frame = 0; frame < 30; ++frame) {
        ctx.state().dpad = Direction::Right;
        game.update(ctx);
    }
    ctx.state().dpad = dovask::OptionalDirection::none();
    open_menu(game, ctx);
    run_draws(state, game);
}
BENCHMARK(BM_DrawMenuOpen);

} // namespace
