/*
 * Drives GameState through update with a ScriptedContext, which supplies each controller's dpad
 * and buttons, the controller order and the delta time, and checks draw through a
 * RecordingRenderer whose calls are read back as listing lines. The update tests trace the camera
 * easing toward a point ahead of the player, steering and speed growth, the selector moving from
 * Idle to Held to Choosing and back, the button hints, which controller is read, and the gauges,
 * which copy the player one update late. The draw tests pin the call order: clear, entities
 * shifted by the camera, hand item, hints, menu while choosing, gauges, present.
 */
#include "dovask/console.hpp"
#include "drawing_checks.hpp"
#include "scripted_context.hpp"
#include "tovrin/game_state.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using dovask::ButtonState;
using dovask::testing::ScriptedContext;
using testing::Call;
using testing::RecordingRenderer;

// Fails the build, not a test, if GameState stops meeting dovask::Simulation with this context and
// renderer.
static_assert(dovask::Simulation<GameState, ScriptedContext, RecordingRenderer>);

std::string text(Vec2 v) {
    return dovask::testing::format_point(v);
}

void expect_near(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    testing::expect_point_near(actual, expected, tolerance, what);
}

// A fresh state: player at (150, 100), selector idle with no direction, and three gauges in red,
// water, yellow order, each holding a copy of the default player.
TEST(GameStateNew, InitialFields) {
    const GameState state;
    const Player initial;
    EXPECT_EQ(state.world.player(), initial);
    EXPECT_EQ(state.world.player_position(), (Vec2{150, 100}));
    EXPECT_EQ(state.hint_a, ButtonHint::new_a());
    EXPECT_EQ(state.hint_b, ButtonHint::new_b());
    EXPECT_EQ(state.selector.mode, ActionMode::Idle());
    EXPECT_EQ(state.selector.offset, (Vec2{0, 0}));
    EXPECT_FALSE(state.selector.direction.has_value());
    EXPECT_EQ(state.selector.snapshot, initial);
    ASSERT_EQ(state.gauges.size(), 3u);
    const GaugeKind kinds[] = {GaugeKind::RedMeter, GaugeKind::WaterMeter, GaugeKind::YellowMeter};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state.gauges[i].kind, kinds[i]) << i;
        EXPECT_EQ(state.gauges[i].snapshot, initial) << i;
    }
    EXPECT_EQ(state.camera, (Vec2{0, 0}));
}

TEST(GameStateUpdate, CameraConvergesOnThePointAheadOfThePlayer) {
    struct Case {
        int updates;
        Vec2 camera;
        float tolerance;
    };
    // The camera eases as camera' = camera x 0.9 + target x 0.1 toward (10, 60), that is view
    // centre (160, 120) minus position (150, 100) minus 40 x heading (0, -1). From (0, 0) this
    // gives (1, 6), then 0.9 x (1, 6) + (1, 6) = (1.9, 11.4), then (2.71, 16.26); after 200
    // updates only a rounding gap remains.
    const Case cases[] = {
        {1, {1, 6}, 0.0f},
        {2, {1.9f, 11.4f}, 1e-5f},
        {3, {2.71f, 16.26f}, 1e-5f},
        {200, {10, 60}, 1e-4f},
    };
    for (const Case& c : cases) {
        GameState state;
        ScriptedContext ctx(0.016f);
        for (int i = 0; i < c.updates; ++i) {
            state.update(ctx);
        }
        expect_near(state.camera, c.camera, c.tolerance, std::to_string(c.updates) + " updates");
        // Without input the player stays where it started, facing up.
        EXPECT_EQ(state.world.player_position(), (Vec2{150, 100})) << c.updates;
        EXPECT_EQ(state.world.player().velocity, (Vec2{0, -1})) << c.updates;
    }
}

// While walking the velocity grows from length 1 toward 2, but the camera's target
// stays the point 40 units ahead of the player along its heading. Each update's
// target is read back from camera' = camera x 0.9 + target x 0.1, with the player's
// position from before the update's move.
TEST(GameStateUpdate, WhileWalkingTheCameraAimsFortyUnitsAheadWhateverTheSpeed) {
    const Vec2 view_centre{160, 120};
    for (const Direction held : {Direction::Up, Direction::Left}) {
        GameState state;
        ScriptedContext ctx(0.016f);
        ctx.state().dpad = held;
        for (int i = 0; i < 60; ++i) {
            const Vec2 camera_before = state.camera;
            const Vec2 position_before = state.world.player_position();
            state.update(ctx);
            // Undoes the easing to recover this update's target from the camera before and after.
            const Vec2 target = (state.camera - camera_before * 0.9f) / 0.1f;
            // Since target = view centre - position - ahead, ahead should be 40 units along the
            // unit heading taken from the velocity after the update.
            const Vec2 ahead = view_centre - position_before - target;
            const Vec2 heading = dovask::normalized(state.world.player().velocity);
            expect_near(ahead, heading * 40.0f, 2e-3f,
                        "update " + std::to_string(i + 1) + " holding " +
                            std::string(dovask::to_string(held)) + ", velocity " +
                            text(state.world.player().velocity));
        }
    }
}

TEST(GameStateUpdate, Steering) {
    struct Case {
        const char* name;
        dovask::OptionalDirection dpad;
        std::vector<Vec2> velocities; // after each update
    };
    // Holding Up from rest, the speed closes a fifth of its gap to 2 each update: 1 to 1.2, 1.36,
    // 1.488. Left first turns the heading and rescales it to length 1, and only then grows; Down,
    // exactly opposite the heading, leaves it untouched.
    const Case cases[] = {
        {"nothing held: stays facing up", {}, {{0, -1}, {0, -1}, {0, -1}}},
        {"Down, exactly opposite: never turns", Direction::Down, {{0, -1}, {0, -1}, {0, -1}}},
        {"Up from rest: speeds up along Up",
         Direction::Up,
         {{0, -1.2f}, {0, -1.36f}, {0, -1.488f}}},
        {"Left: turns, normalised once, then grows",
         Direction::Left,
         {{-0.4472136f, -0.8944272f}, {-0.7577709f, -0.7155418f}, {-1.0062167f, -0.5724334f}}},
    };
    for (const Case& c : cases) {
        GameState state;
        ScriptedContext ctx(0.016f);
        ctx.state().dpad = c.dpad;
        for (std::size_t i = 0; i < c.velocities.size(); ++i) {
            state.update(ctx);
            expect_near(state.world.player().velocity, c.velocities[i], 1e-5f,
                        std::string(c.name) + ", update " + std::to_string(i + 1));
        }
    }
}

// Speed never drops below 1 and rises strictly on every update after the first; after 60 updates
// the heading has swung fully left at speed 2, within 1e-3.
TEST(GameStateUpdate, HoldingLeftGrowsTowardTwo) {
    GameState state;
    ScriptedContext ctx(0.016f);
    ctx.state().dpad = Direction::Left;
    float previous = 0.0f;
    for (int i = 0; i < 60; ++i) {
        state.update(ctx);
        const float speed = dovask::length(state.world.player().velocity);
        EXPECT_GE(speed, 1.0f - 1e-6f) << "update " << i + 1; // 1 up to rounding
        if (i > 0) {
            EXPECT_GT(speed, previous) << "update " << i + 1;
        }
        previous = speed;
    }
    expect_near(state.world.player().velocity, {-2, 0}, 1e-3f, "after 60 updates");
    EXPECT_LT(state.world.player_position().x, 150.0f);
}

// A pressed on the first update moves the selector to Held(0.5), yet the pad still steers in that
// same update; the second update moves it to Choosing.
TEST(GameStateUpdate, SteeringActsInTheUpdateInWhichAGoesDownAndNotAfter) {
    GameState state;
    ScriptedContext ctx(0.016f);
    ctx.state().dpad = Direction::Left;
    ctx.state().a = ButtonState::Pressed;

    state.update(ctx);
    EXPECT_EQ(state.selector.mode, ActionMode::Held(0.5f));
    const Vec2 turned = state.world.player().velocity;
    expect_near(turned, {-0.4472136f, -0.8944272f}, 1e-5f, "first update still steers");

    state.update(ctx);
    EXPECT_EQ(state.selector.mode, ActionMode::Choosing());
    // Out of Idle the velocity only eases toward its own unit vector: no further turn.
    expect_near(state.world.player().velocity, turned, 1e-6f, "second update does not steer");

    // Releasing A over Left selects the slot and returns to Idle in that update; the
    // pad steers again from the following update on.
    ctx.state().a = ButtonState::Released;
    {
        dovask::console::Capture capture;
        state.update(ctx);
        // Console output goes to stderr and is matched exactly, trailing newline included.
        EXPECT_EQ(capture.err(), "Swapping None for Some(Bottle(true))\n");
    }
    EXPECT_EQ(state.selector.mode, ActionMode::Idle());
    expect_near(state.world.player().velocity, turned, 1e-6f, "update leaving Choosing");
    state.update(ctx);
    EXPECT_LT(state.world.player().velocity.x, turned.x - 0.1f);
}

// Both Pressed and Down light a hint; Released leaves it dark. Which hint is A never changes.
TEST(GameStateUpdate, HintsFollowTheButtons) {
    struct Case {
        ButtonState a;
        ButtonState b;
        bool a_lit;
        bool b_lit;
    };
    const Case cases[] = {
        {ButtonState::Released, ButtonState::Released, false, false},
        {ButtonState::Pressed, ButtonState::Released, true, false},
        {ButtonState::Released, ButtonState::Pressed, false, true},
        {ButtonState::Down, ButtonState::Down, true, true},
    };
    for (const Case& c : cases) {
        GameState state;
        ScriptedContext ctx(0.016f);
        ctx.state().a = c.a;
        ctx.state().b = c.b;
        state.update(ctx);
        EXPECT_EQ(state.hint_a.pressed, c.a_lit) << c.a << " " << c.b;
        EXPECT_EQ(state.hint_b.pressed, c.b_lit) << c.a << " " << c.b;
        EXPECT_TRUE(state.hint_a.is_a);
        EXPECT_FALSE(state.hint_b.is_a);
    }
}

// set_controllers lists 3 before 0, so only controller 3 is read: its B lights hint B, while
// controller 0's Left and A change neither the velocity, hint A nor the selector.
TEST(GameStateUpdate, OnlyTheFirstListedControllerIsRead) {
    GameState state;
    ScriptedContext ctx(0.016f);
    ctx.set_controllers({3, 0});
    ctx.state(0).dpad = Direction::Left;
    ctx.state(0).a = ButtonState::Pressed;
    ctx.state(3).b = ButtonState::Pressed;
    state.update(ctx);
    EXPECT_FALSE(state.hint_a.pressed);
    EXPECT_TRUE(state.hint_b.pressed);
    EXPECT_EQ(state.world.player().velocity, (Vec2{0, -1}));
    EXPECT_EQ(state.selector.mode, ActionMode::Idle());
}

// With no controllers listed the input step is skipped: age stays 0, and velocity, hints, selector
// and gauge copies keep their initial values, yet the camera moves to (1, 6), the world records dt
// 0.5 and water drains.
TEST(GameStateUpdate, EmptyControllerListRunsOnlyCameraAndEntities) {
    GameState state;
    ScriptedContext ctx(0.5f);
    ctx.set_controllers({});
    ctx.state().dpad = Direction::Left;
    ctx.state().a = ButtonState::Pressed;
    ctx.state().b = ButtonState::Pressed;
    state.update(ctx);

    const Player& player = state.world.player();
    EXPECT_EQ(player.age, 0.0f);
    EXPECT_EQ(player.velocity, (Vec2{0, -1}));
    EXPECT_FALSE(state.hint_a.pressed);
    EXPECT_FALSE(state.hint_b.pressed);
    EXPECT_EQ(state.selector.mode, ActionMode::Idle());
    EXPECT_EQ(state.selector.snapshot, Player{});
    for (const StatGauge& gauge : state.gauges) {
        EXPECT_EQ(gauge.value(), 1.0f) << gauge.kind;
    }
    // The camera and the entity update still ran.
    EXPECT_EQ(state.camera, (Vec2{1, 6}));
    EXPECT_EQ(state.world.dt(), 0.5f);
    EXPECT_LT(player.water, 1.0f);
}

// 0.25 + 0.125 = 0.375 is exact in float, so the sum is compared with EXPECT_EQ.
TEST(GameStateUpdate, AgeAdvancesByTheDeltaTime) {
    GameState state;
    ScriptedContext ctx(0.25f);
    state.update(ctx);
    ctx.set_delta_time(0.125f);
    state.update(ctx);
    EXPECT_EQ(state.world.player().age, 0.375f);
}

// Selects the Left slot through the menu: A and Left down, then A up.
void select_left(GameState& state, ScriptedContext& ctx) {
    dovask::console::Capture quiet;
    ctx.state().dpad = Direction::Left;
    ctx.state().a = ButtonState::Pressed;
    state.update(ctx);
    state.update(ctx);
    ctx.state().a = ButtonState::Released;
    state.update(ctx);
    ctx.state().dpad = {};
    ASSERT_EQ(state.world.player().selected_slot, Direction::Left);
}

TEST(GameStateUpdate, GaugesShowADrinkOneUpdateLater) {
    GameState state;
    ScriptedContext ctx(1.0f); // a fifteenth of the water meter per update
    select_left(state, ctx);
    const StatGauge& water = state.gauges[1];
    ASSERT_EQ(water.kind, GaugeKind::WaterMeter);

    ctx.state().a = ButtonState::Pressed;
    state.update(ctx);
    // The three updates in select_left plus this one drain 4/15, leaving water about 0.733.
    const float before_drink = state.world.player().water;
    ASSERT_LT(before_drink, 0.8f);

    ctx.state().a = ButtonState::Released;
    {
        dovask::console::Capture capture;
        state.update(ctx);
        EXPECT_EQ(capture.err(), "Doing action with Bottle(true)\nDrinking water\n");
    }
    const float after_drink = state.world.player().water;
    // The drink update leaves water one fifteenth below full.
    EXPECT_NEAR(after_drink, 1.0f - 1.0f / 15.0f, 1e-6f);
    EXPECT_EQ(water.value(), before_drink) << "the copy was taken before the drink";
    EXPECT_EQ(state.selector.snapshot.slot(Direction::Left), Item{Bottle{.full = true}});

    // One update later the gauge and the selector's copy both catch up: the drink's water level
    // and the emptied bottle.
    state.update(ctx);
    EXPECT_EQ(water.value(), after_drink);
    EXPECT_EQ(state.selector.snapshot.slot(Direction::Left), Item{Bottle{.full = false}});
}

TEST(GameStateDraw, EmptiedMeterLeavesOnlyItsGreyDisc) {
    // One second per update: after 16 drains (the gauges lag one update) the water
    // meter (15 s) is gone, while the red (30 s) and yellow (60 s) sectors remain.
    GameState state;
    ScriptedContext ctx(1.0f);
    for (int i = 0; i < 17; ++i) {
        state.update(ctx);
    }
    // Below 0.025 the fraction rounds to zero twentieth steps, so the water sector has no rim
    // steps.
    ASSERT_LT(state.gauges[1].value(), 0.025f);
    RecordingRenderer r;
    state.draw(r);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    // Four rectangles of the player figure come before the three gauge sectors, in red, water,
    // yellow order.
    ASSERT_EQ(polygons.size(), 4u + 3u);
    const std::size_t red = polygons[4].points.size();
    const std::size_t water = polygons[5].points.size();
    const std::size_t yellow = polygons[6].points.size();
    // An empty sector is only its centre and the first rim point straight below, (65, 25) + (0,
    // 15).
    EXPECT_EQ(water, 2u);
    EXPECT_EQ(polygons[5].points, (std::vector<Vec2>{{65, 25}, {65, 40}}));
    EXPECT_EQ(red, 2u + 9u);     // 1 - 16/30, about 0.467: nine steps
    EXPECT_EQ(yellow, 2u + 15u); // 1 - 16/60, about 0.733: fifteen steps
}

// The sector polygon of a gauge placed at `place` with the given number of steps.
void expect_sector(const Call& call, Vec2 place, int steps, const std::string& what) {
    ASSERT_EQ(call.kind, Call::Kind::Polygon) << what;
    EXPECT_TRUE(call.mode.is_fill()) << what;
    ASSERT_EQ(call.points.size(), static_cast<std::size_t>(steps) + 2u) << what;
    EXPECT_EQ(call.points[0], place) << what;
    for (int i = 0; i <= steps; ++i) {
        const double angle = i * 3.141592653589793 / 10.0;
        const Vec2 rim{static_cast<float>(-15.0 * std::sin(angle)),
                       static_cast<float>(15.0 * std::cos(angle))};
        expect_near(call.points[static_cast<std::size_t>(i) + 1], place + rim, 1e-4f,
                    what + ", rim " + std::to_string(i));
    }
}

// A zero delta time keeps the figure's age at 0, while one update still eases the camera to (1,
// 6).
TEST(GameStateDraw, FirstFrame) {
    GameState state;
    ScriptedContext ctx(0.0f); // age 0: the figure as created
    state.update(ctx);
    ASSERT_EQ(state.camera, (Vec2{1, 6}));

    RecordingRenderer r;
    state.draw(r);
    const std::string sector = "<sector>";
    // Entities are shifted by the camera (1, 6): the first leg starts at (150 - 9 + 1, 100 - 12 +
    // 6) = (142, 94) and the first pond sits at (281, 126); hints and gauges are drawn at fixed
    // screen places.
    const std::vector<std::string> expected{
        "clear rgba(0.2, 0.7, 0.2, 0.3)",
        // The player at (150, 100) + camera, figure units x 3, facing up: no face.
        "set_color rgba(1, 1, 1, 1)",
        "polygon fill (142, 94) (148, 94) (148, 106) (142, 106)",
        "polygon fill (154, 94) (160, 94) (160, 106) (154, 106)",
        "polygon fill (142, 75.8952) (160, 75.8952) (160, 99.8952) (142, 99.8952)",
        "set_color rgba(1, 0.8, 0.7, 1)",
        "polygon fill (139, 57.851) (163, 57.851) (163, 81.851) (139, 81.851)",
        // The ponds from the top down.
        "set_color rgba(0.3, 0.5, 0.9, 1)",
        "circle fill (281, 126) r 60",
        "set_color rgba(0.3, 0.5, 0.9, 1)",
        "circle fill (201, 136) r 40",
        "set_color rgba(0.3, 0.5, 0.9, 1)",
        "circle fill (241, 186) r 50",
        // No hand item: the selected slot Up is empty. The hints, released.
        "set_color rgba(0, 0.8, 0, 1)",
        "circle fill (280, 220) r 10",
        "set_color rgba(1, 1, 1, 1)",
        "text (275, 212) \"A\"",
        "set_color rgba(0.8, 0, 0, 1)",
        "circle fill (300, 200) r 10",
        "set_color rgba(1, 1, 1, 1)",
        "text (294.5, 192) \"B\"",
        // No menu. The gauges: red, water, yellow.
        "set_color rgba(0.7, 0.7, 0.7, 1)",
        "circle fill (25, 25) r 17",
        "set_color rgba(0.9, 0.3, 0.3, 1)",
        sector,
        "set_color rgba(0.7, 0.7, 0.7, 1)",
        "circle fill (65, 25) r 17",
        "set_color rgba(0.3, 0.3, 0.9, 1)",
        sector,
        "set_color rgba(0.7, 0.7, 0.7, 1)",
        "circle fill (105, 25) r 17",
        "set_color rgba(0.9, 0.9, 0.2, 1)",
        sector,
        "present",
    };
    const std::vector<std::string> lines = testing::listing_lines(r);
    ASSERT_EQ(lines.size(), expected.size()) << r.listing();
    const Vec2 gauge_places[] = {{25, 25}, {65, 25}, {105, 25}};
    std::size_t gauge = 0;
    // Each sector placeholder is checked as geometry at the next gauge place with all 20 steps,
    // since the meters are still full; its listing text is not compared.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected[i] == sector) {
            expect_sector(r.calls[i], gauge_places[gauge], 20, "gauge " + std::to_string(gauge));
            ++gauge;
        } else {
            EXPECT_EQ(lines[i], expected[i]) << "call " << i;
        }
    }
    // The clear colour is also checked as a palette value, not only as rgba text.
    EXPECT_EQ(r.calls[0].color_as<PaletteColor>(), PaletteColor::PaleGreen);
}

// Drawing must neither change the camera or player nor depend on earlier draws: two listings of
// one state match.
TEST(GameStateDraw, TwoDrawsOfOneStateAreTheSame) {
    GameState state;
    ScriptedContext ctx(0.016f);
    ctx.state().dpad = Direction::Right;
    for (int i = 0; i < 10; ++i) {
        state.update(ctx);
    }
    const Vec2 camera = state.camera;
    const Player player = state.world.player();
    RecordingRenderer first;
    RecordingRenderer second;
    state.draw(first);
    state.draw(second);
    EXPECT_EQ(first.listing(), second.listing());
    EXPECT_EQ(state.camera, camera);
    EXPECT_EQ(state.world.player(), player);
    // Turning right from facing up, velocity.y stays just below 0: the figure still
    // shows its back (four rectangles), then the three gauge sectors.
    ASSERT_LT(player.velocity.y, 0.0f);
    EXPECT_EQ(first.of_kind(Call::Kind::Polygon).size(), 4u + 3u);
}

// The mode is set directly, bypassing update. Only Choosing and MenuOpen draw the two radius 20
// circles at (160, 84) for offset (0, -1); Held, even at 0, draws no menu.
TEST(GameStateDraw, MenuOnlyWhileChoosingOrOpen) {
    struct Case {
        ActionMode mode;
        bool menu;
    };
    const Case cases[] = {
        {ActionMode::Idle(), false},     {ActionMode::Held(0.5f), false},
        {ActionMode::Held(0.0f), false}, {ActionMode::Choosing(), true},
        {ActionMode::MenuOpen(), true},
    };
    for (const Case& c : cases) {
        GameState state;
        state.selector.mode = c.mode;
        state.selector.offset = {0, -1};
        RecordingRenderer r;
        state.draw(r);
        int cursor_circles = 0;
        for (const Call& call : r.of_kind(Call::Kind::Circle)) {
            if (call.radius == 20.0f && call.centre == Vec2{160, 84}) {
                ++cursor_circles;
            }
        }
        EXPECT_EQ(cursor_circles, c.menu ? 2 : 0) << c.mode;
        // The menu comes after the hints and before the gauges.
        const std::vector<std::string> lines = testing::listing_lines(r);
        // The line after hint B's label is the menu's dark grey when a menu is drawn, otherwise
        // the first gauge's mid grey disc colour.
        const auto hint_b = std::find(lines.begin(), lines.end(), "text (294.5, 192) \"B\"");
        ASSERT_NE(hint_b, lines.end()) << c.mode;
        EXPECT_EQ(*(hint_b + 1),
                  c.menu ? "set_color rgba(0.3, 0.3, 0.3, 1)" : "set_color rgba(0.7, 0.7, 0.7, 1)")
            << c.mode;
        EXPECT_EQ(lines.back(), "present") << c.mode;
    }
}

// The four lines just before hint A's colour are the bottle: its outline, then the water inside in
// the ponds' blue, since the bottle is full.
TEST(GameStateDraw, HandItemOfTheSelectedSlot) {
    GameState state;
    ScriptedContext ctx(0.016f);
    select_left(state, ctx);
    RecordingRenderer r;
    state.draw(r);
    // The full bottle at (260, 220), drawn after the entities and before hint A.
    const std::vector<std::string> lines = testing::listing_lines(r);
    const auto hint_a = std::find(lines.begin(), lines.end(), "set_color rgba(0, 0.8, 0, 1)");
    ASSERT_NE(hint_a, lines.end());
    const std::vector<std::string> bottle(hint_a - 4, hint_a);
    EXPECT_EQ(bottle, (std::vector<std::string>{
                          "set_color rgba(0.9, 0.9, 0.9, 0.8)",
                          "polygon fill (264, 208) (264, 212) (270, 214) (270, 232) (250, 232) "
                          "(250, 214) (256, 212) (256, 208)",
                          "set_color rgba(0.3, 0.5, 0.9, 1)",
                          "polygon fill (252, 214) (268, 214) (268, 230) (252, 230)",
                      }));
}

// Camera (10, 60) is set without an update: the player and ponds shift by it, pond (280, 120) to
// (290, 180), while the hint discs at (280, 220) and (300, 200) and the gauge discs stay put.
TEST(GameStateDraw, CameraMovesTheEntitiesOnly) {
    GameState state;
    state.camera = {10, 60};
    RecordingRenderer r;
    state.draw(r);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    ASSERT_FALSE(polygons.empty());
    // The player's first leg: (150, 100) + (-9, -12) + camera.
    EXPECT_EQ(polygons[0].points[0], (Vec2{151, 148})) << text(polygons[0].points[0]);
    const std::vector<Call> circles = r.of_kind(Call::Kind::Circle);
    std::vector<Vec2> centres;
    for (const Call& c : circles) {
        centres.push_back(c.centre);
    }
    EXPECT_EQ(centres, (std::vector<Vec2>{{290, 180},
                                          {210, 190},
                                          {250, 240},
                                          {280, 220},
                                          {300, 200},
                                          {25, 25},
                                          {65, 25},
                                          {105, 25}}));
}

} // namespace
} // namespace tovrin
