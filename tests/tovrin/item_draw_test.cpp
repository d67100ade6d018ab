/*
 * Checks that `draw` turns each item into a fixed run of renderer calls. A RecordingRenderer's
 * text listing is compared with expected lines, and the colour enum that each set_color carried is
 * read back. The item is also drawn through nested TransformedRenderer layers, and the recorded
 * points show how the layers combine.
 */
#include "dovask/transformed_renderer.hpp"
#include "drawing_checks.hpp"
#include "tovrin/item_draw.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using testing::Call;
using testing::RecordingRenderer;

TEST(ItemDraw, IconsAroundTheOrigin) {
    // The bottle's outline and water are drawn at twice the caller's units.
    const std::string frost = "set_color rgba(0.9, 0.9, 0.9, 0.8)";
    // Eight points, filled in the translucent frost colour, with alpha 0.8.
    const std::string outline =
        "polygon fill (4, -12) (4, -8) (10, -6) (10, 12) (-10, 12) (-10, -6) (-4, -8) (-4, -12)";
    const std::string water_colour = "set_color rgba(0.3, 0.5, 0.9, 1)";
    const std::string water = "polygon fill (-8, -6) (8, -6) (8, 10) (-8, 10)";
    // Axe and Berry expect the identical pair of calls: a yellow set_color, then a radius 5 filled
    // circle at the origin.
    const std::vector<std::string> dot{"set_color rgba(1, 1, 0, 1)", "circle fill (0, 0) r 5"};
    struct Case {
        const char* name;
        Item item;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"full bottle: outline then water",
         Bottle{.full = true},
         {frost, outline, water_colour, water}},
        {"empty bottle: outline only", Bottle{.full = false}, {frost, outline}},
        {"axe: yellow dot", Axe{}, dot},
        {"berry: the same dot", Berry{}, dot},
    };
    for (const Case& c : cases) {
        // A fresh renderer per case, so one case's calls never appear in the next case's listing.
        RecordingRenderer r;
        draw(c.item, r);
        EXPECT_EQ(testing::listing_lines(r), c.lines) << c.name;
    }
}

TEST(ItemDraw, BottleColoursAreFromThePalette) {
    RecordingRenderer r;
    draw(Item{Bottle{.full = true}}, r);
    // Beyond the rgba text, each set_color must carry a PaletteColor. Frost comes before LightBlue
    // because the outline is drawn before the water.
    const std::vector<Call> colours = r.of_kind(Call::Kind::SetColor);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].color_as<PaletteColor>(), PaletteColor::Frost);
    EXPECT_EQ(colours[1].color_as<PaletteColor>(), PaletteColor::LightBlue);
}

TEST(ItemDraw, OnALayerOverALayer) {
    // As in a menu slot: the icon's scaling comes first, then each translation.
    RecordingRenderer r;
    // `slot` wraps `centre`, which wraps `r`, so a point gets slot's (-36, 0) and then centre's
    // (160, 120): a total shift of (124, 120).
    dovask::TransformedRenderer<RecordingRenderer> centre(r, dovask::translation({160, 120}));
    dovask::TransformedRenderer<decltype(centre)> slot(centre, dovask::translation({-36, 0}));
    draw(Item{Bottle{.full = true}}, slot);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    // The water's (-8, -6) plus (124, 120) gives (116, 114), and (8, 10) gives (132, 130).
    EXPECT_EQ(polygons[1].points,
              (std::vector<Vec2>{{116, 114}, {132, 114}, {132, 130}, {116, 130}}));
    // A dot's radius is not scaled by any layer.
    RecordingRenderer dot;
    dovask::TransformedRenderer<RecordingRenderer> moved(dot, dovask::translation({5, 5}));
    draw(Item{Axe{}}, moved);
    ASSERT_EQ(dot.of_kind(Call::Kind::Circle).size(), 1u);
    // Only the centre moves by the (5, 5) translation.
    EXPECT_EQ(dot.of_kind(Call::Kind::Circle)[0].centre, (Vec2{5, 5}));
    EXPECT_EQ(dot.of_kind(Call::Kind::Circle)[0].radius, 5.0f);
}

} // namespace
} // namespace tovrin
