/*
 * Checks draw_item_menu against the recorded renderer calls. The menu draws a dark grey cursor
 * disc, four filled squares, their light grey outlines, the hand's icons and finally the cursor
 * ring. The cursor's position follows the selector's offset, and each hand item lands in the
 * square of its direction. `selector_with` builds a selector for a default player with a chosen
 * hand and offset.
 */
#include "drawing_checks.hpp"
#include "tovrin/item_menu.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using dovask::ShapeMode;
using testing::Call;
using testing::RecordingRenderer;

ActionSelector selector_with(Hand hand, Vec2 offset) {
    Player p;
    // The hand replaces the default one, so an empty `{}` hand leaves no items, not even the
    // initial bottle.
    p.hand = std::move(hand);
    ActionSelector selector(p);
    // The offset is set after construction, so it overrides whatever the constructor chose.
    selector.offset = offset;
    return selector;
}

TEST(ItemMenu, SquaresCursorAndBottleInOrder) {
    RecordingRenderer r;
    draw_item_menu(ActionSelector(Player{}), r);
    // Each square is 30 wide and centred 36 from the origin on one axis. Up spans y from -51 to
    // -21, around -36.
    const std::vector<std::string> squares{
        "(-15, -51) (15, -51) (15, -21) (-15, -21)", // Up
        "(-15, 21) (15, 21) (15, 51) (-15, 51)",     // Down
        "(-51, -15) (-21, -15) (-21, 15) (-51, 15)", // Left
        "(21, -15) (51, -15) (51, 15) (21, 15)",     // Right
    };
    // The cursor disc is drawn first, so the squares cover it.
    std::vector<std::string> expected{"set_color rgba(0.3, 0.3, 0.3, 1)",
                                      "circle fill (0, 0) r 20"};
    for (const std::string& s : squares) {
        expected.push_back("polygon fill " + s);
    }
    expected.push_back("set_color rgba(0.8, 0.8, 0.8, 1)");
    for (const std::string& s : squares) {
        expected.push_back("polygon outline 2 " + s);
    }
    // The full bottle of the initial hand, centred on the Left square at (-36, 0).
    expected.push_back("set_color rgba(0.9, 0.9, 0.9, 0.8)");
    // The bottle outline from the item test, shifted by -36 in x, so (4, -12) becomes (-32, -12).
    expected.push_back("polygon fill (-32, -12) (-32, -8) (-26, -6) (-26, 12) (-46, 12) (-46, -6) "
                       "(-40, -8) (-40, -12)");
    expected.push_back("set_color rgba(0.3, 0.5, 0.9, 1)");
    expected.push_back("polygon fill (-44, -6) (-28, -6) (-28, 10) (-44, 10)");
    expected.push_back("set_color rgba(0.8, 0.8, 0.8, 1)");
    expected.push_back("circle outline 2 (0, 0) r 20");
    EXPECT_EQ(testing::listing_lines(r), expected);

    EXPECT_EQ(r.calls.front().color_as<UiColor>(), UiColor::DarkGrey);
    // Index 6 follows set_color (0), circle (1) and the four filled squares (2 to 5). The
    // second-last call is the set_color before the ring.
    EXPECT_EQ(r.calls[6].color_as<UiColor>(), UiColor::LightGrey);
    EXPECT_EQ(r.calls[r.calls.size() - 2].color_as<UiColor>(), UiColor::LightGrey);
}

TEST(ItemMenu, CursorFollowsTheOffset) {
    struct Case {
        const char* name;
        Vec2 offset;
        Vec2 cursor;
    };
    // The cursor is the offset times 36. For example, 0.875 gives 31.5, and (-0.25, 0.75) gives
    // (-9, 27).
    const Case cases[] = {
        {"at rest", {0, 0}, {0, 0}},
        {"on the Up square", {0, -1}, {0, -36}},
        {"half way right", {0.5f, 0}, {18, 0}},
        {"three updates toward Right", {0.875f, 0}, {31.5f, 0}},
        {"toward Left and Down", {-0.25f, 0.75f}, {-9, 27}},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        draw_item_menu(selector_with({}, c.offset), r);
        const std::vector<Call> circles = r.of_kind(Call::Kind::Circle);
        // With an empty hand, the only circles are the cursor's fill and its ring, both at the
        // cursor.
        ASSERT_EQ(circles.size(), 2u) << c.name;
        EXPECT_EQ(circles[0].centre, c.cursor) << c.name;
        EXPECT_EQ(circles[0].mode, ShapeMode::fill()) << c.name;
        EXPECT_EQ(circles[1].centre, c.cursor) << c.name;
        EXPECT_EQ(circles[1].mode, ShapeMode::outline(2.0f)) << c.name;
        EXPECT_EQ(circles[1].radius, 20.0f) << c.name;
    }
}

TEST(ItemMenu, EmptyHandDrawsNoIcon) {
    RecordingRenderer r;
    draw_item_menu(selector_with({}, {0, 0}), r);
    // 13 calls: two for the disc, four fills, one colour, four outlines and two for the ring.
    // Eight of them are polygons.
    EXPECT_EQ(r.calls.size(), 13u) << r.listing();
    EXPECT_EQ(r.of_kind(Call::Kind::Polygon).size(), 8u);
}

TEST(ItemMenu, EachItemInItsOwnSlotSquare) {
    // Three items, with Left left empty.
    const Hand hand{{Direction::Up, Axe{}}, {Direction::Down, Berry{}}, {Direction::Right, Axe{}}};
    RecordingRenderer r;
    draw_item_menu(selector_with(hand, {0, 0}), r);
    std::vector<Vec2> dots;
    for (const Call& c : r.of_kind(Call::Kind::Circle)) {
        // Radius 5 picks out the item dots from the cursor's radius 20 circles.
        if (c.radius == 5.0f) {
            dots.push_back(c.centre);
        }
    }
    ASSERT_EQ(dots.size(), 3u) << r.listing();
    // The centres of the Up, Down and Right squares, 36 from the origin.
    for (const Vec2 expected : {Vec2{0, -36}, Vec2{0, 36}, Vec2{36, 0}}) {
        EXPECT_NE(std::find(dots.begin(), dots.end(), expected), dots.end())
            << "no icon at " << dovask::testing::format_point(expected);
    }
    // The cursor ring comes after every icon.
    EXPECT_EQ(r.calls.back().mode, ShapeMode::outline(2.0f));
    EXPECT_EQ(r.calls.back().radius, 20.0f);
}

} // namespace
} // namespace tovrin
