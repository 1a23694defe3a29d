// The room map is edited by hand, so the drawing must survive any mistake in it: a broken prop
// is skipped and the props around it are still drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/pictures/scene_art.hpp"

namespace {

using nlohmann::json;
using pictures::Canvas;
using pictures::Frame;
using pictures::Palette;

constexpr std::uint32_t kOpaqueRed = 0xffff0000;

TEST(SceneArt, BrokenPropsAreSkippedAndTheRestDrawn) {
    const json broken[] = {
        json{{"rect", {1, 2, 3}}, {"fill", "red"}},
        json{{"rect", {"a", 0, 10, 10}}},
        json{{"oval", nullptr}},
        json{{"line", {0, 0}}, {"stroke", 5}},
        json{{"poly", {{0, 0}, {"x", 1}}}},
        json{{"text", "lost"}},
        json{{"text", "lost"}, {"at", {1}}},
        json("not a prop"),
        json{{"rect", {0, 0, 10, 10}}, {"fill", 42}, {"label", 7}},
    };
    Palette palette(json{{"red", "#ff0000"}, {"bad", "#12"}});
    for (auto& b : broken) {
        Canvas c(40, 40);
        json props = json::array({b, {{"rect", {20, 20, 20, 20}}, {"fill", "red"}}});
        pictures::drawProps(c, props, palette, Frame{1, 0, 0}, true);
        EXPECT_EQ(c.pixel(30, 30), kOpaqueRed) << b.dump();
    }
}

TEST(SceneArt, ColoursByNameOrHexFallBackWhenUnknown) {
    Palette palette(json{{"wood", "#b0804f"}, {"broken", "#zzzzzz"}});
    const pictures::Rgb fallback{0.5, 0.5, 0.5};
    struct Case {
        json value;
        double r;
    };
    const Case cases[] = {{"wood", 0xb0 / 255.0}, {"#ff0000", 1.0}, {"broken", 0.5},
                          {"missing", 0.5},       {"#ff00", 0.5},   {json(3), 0.5}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(palette.get(c.value, fallback).r, c.r) << c.value.dump();
}

TEST(SceneArt, SpotMarksIgnoreEntriesWithoutARectangle) {
    Canvas c(60, 60);
    json spots = json::array({json{{"op", "STAGE001"}}, json(5), json{{"rect", {10, 10, 40, 40}}}});
    pictures::drawSpotMarks(c, spots, Frame{1, 0, 0});
    EXPECT_NE(c.pixel(10, 30), 0u);  // the dotted outline of the one good spot
    EXPECT_EQ(c.pixel(30, 30), 0u);  // its inside stays clear
}

}  // namespace
