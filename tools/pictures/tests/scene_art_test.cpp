// The room map is edited by hand, so the drawing must survive any mistake in it: a broken prop
// is skipped and the props around it are still drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/illustration.hpp"
#include "tools/pictures/scene_art.hpp"

namespace {

using nlohmann::json;
using pictures::Canvas;
using pictures::Frame;
using pictures::Palette;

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
    pictures::ArtSets sets{std::filesystem::path()};
    const json art = json::object();
    pictures::Illustrator illustrator(art, palette, sets);
    const json good = {{"rect", {20, 20, 20, 20}}, {"fill", "red"}};
    Canvas alone(40, 40);
    illustrator.props(alone, json::array({good}), Frame{1, 0, 0}, false);
    ASSERT_EQ(alone.pixel(30, 30) >> 24, 0xffu);
    for (auto& b : broken) {
        Canvas c(40, 40);
        illustrator.props(c, json::array({b, good}), Frame{1, 0, 0}, false);
        EXPECT_EQ(c.pixel(30, 30), alone.pixel(30, 30)) << b.dump();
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

}  // namespace

// The room map as shipped: words only where the world has writing, clues big enough to read.
namespace {

nlohmann::json readMap(const char* file) {
    std::ifstream in(std::string(RE_ROOMS_DIR) + "/" + file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Every props list of the views, their overlays and the close-ups, each with where it is.
std::vector<std::pair<std::string, nlohmann::json>> everyPropsList() {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    auto views = readMap("views.json");
    for (auto& v : views["views"]) {
        std::string where = "view " + v["n"].dump();
        out.emplace_back(where, v.value("props", nlohmann::json::array()));
        for (auto& o : v.value("overlays", nlohmann::json::array()))
            out.emplace_back(where + " overlay", o.value("props", nlohmann::json::array()));
    }
    auto closeups = readMap("closeups.json");
    for (auto& c : closeups["closeups"])
        out.emplace_back("close-up " + c.value("name", std::string()),
                         c.value("props", nlohmann::json::array()));
    return out;
}

TEST(RoomMapArt, LabelsOnlyOnWritingAndTheCheckNamesTheOffender) {
    auto lists = everyPropsList();
    ASSERT_GT(lists.size(), 160u);
    for (auto& [where, props] : lists)
        for (auto& problem : pictures::labelProblems(props, where))
            ADD_FAILURE() << problem;
    // A label on a bench is refused, on a sign it is allowed.
    json props = json::array({json{{"rect", {0, 0, 9, 9}}, {"name", "Bench"}, {"label", "Bench"}},
                              json{{"rect", {0, 0, 9, 9}},
                                   {"name", "Sign"},
                                   {"kind", "writing"},
                                   {"label", "STAFF ONLY"}}});
    auto problems = pictures::labelProblems(props, "view 1");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("view 1, prop 0 (\"Bench\")"), std::string::npos) << problems[0];
}

TEST(RoomMapArt, EveryDigitOrSymbolIsAtLeastFourteenCssPixelsOnAPhone) {
    const double unitsToCanvas = 1080.0 / 2500.0;
    int clues = 0;
    for (auto& [where, props] : everyPropsList())
        for (auto& p : props) {
            if (!p.contains("text") || !p["text"].is_string()) continue;
            std::string text = p["text"];
            if (text.find_first_of("0123456789") == std::string::npos) continue;
            ++clues;
            double px = p.value("size", 80.0) * unitsToCanvas;
            EXPECT_GE(px, pictures::kClueCanvasPixels) << where << ": \"" << text << "\"";
        }
    // The tile board alone has 64.
    EXPECT_GT(clues, 80);
    // Writing labels with digits are drawn at the clue size however small the thing.
    EXPECT_GE(pictures::writingSize("15 A", 20), pictures::kClueCanvasPixels);
    EXPECT_LT(pictures::writingSize("Lost & found", 20), pictures::kClueCanvasPixels);
}

}  // namespace

// Colours a puzzle may need are told apart by pattern too, for colour-blind players.
namespace {

// Cairo and fontconfig keep the fonts they found for the life of the process; handed back once
// the tests are over, so a leak check sees only what the drawing itself keeps.
class FontCaches final : public ::testing::Environment {
  public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
[[maybe_unused]] const ::testing::Environment* const kFontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

TEST(RoomMapArt, EveryColourAClueIsWrittenInHasAPatternOfItsOwn) {
    auto views = readMap("views.json");
    auto art = readMap("art.json");
    Palette palette(views["palette"]);
    int coloured = 0;
    for (auto& [where, props] : everyPropsList()) {
        for (auto& problem : pictures::colourClueProblems(props, palette, art, where))
            ADD_FAILURE() << problem;
        for (auto& p : props)
            if (p.contains("text") &&
                pictures::isColourful(palette.get(p.value("fill", json()), pictures::Rgb{})))
                ++coloured;
    }
    EXPECT_GT(coloured, 0) << "the poster's red and blue digits";
}

TEST(RoomMapArt, AColourCluesPatternIsMissingUnknownOrSharedIsNamed) {
    Palette palette(
        json{{"red", "#c8322d"}, {"blue", "#4070c0"}, {"green", "#30a040"}, {"ink", "#2a2a2a"}});
    auto text = [](const char* s, const char* fill) {
        return json{{"text", s}, {"at", {0, 0}}, {"fill", fill}};
    };
    struct Case {
        json patterns;
        json props;
        std::vector<std::string> faults;  // what each message names, in order
    };
    const Case cases[] = {
        {json{{"red", "solid"}, {"blue", "stripes"}},
         json::array({text("1", "red"), text("7", "blue"), text("2", "ink")}),
         {}},
        {json{{"red", "solid"}},
         json::array({text("1", "red"), text("7", "blue")}),
         {"prop 1 (\"7\"): the colour \"blue\" has no pattern"}},
        {json{{"red", "solid"}, {"blue", "zigzag"}},
         json::array({text("7", "blue")}),
         {"unknown pattern \"zigzag\""}},
        {json{{"red", "dots"}, {"blue", "dots"}, {"green", "outline"}},
         json::array({text("1", "red"), text("7", "blue"), text("4", "green")}),
         {"\"blue\" and \"red\" share the pattern \"dots\""}},
    };
    for (auto& c : cases) {
        auto problems = pictures::colourClueProblems(
            c.props, palette, json{{"colourPatterns", c.patterns}}, "view 9");
        ASSERT_EQ(problems.size(), c.faults.size()) << c.props.dump();
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.faults[i]), std::string::npos) << problems[i];
    }
}

// Pixels inside the letters that are light (the pattern's bands or dots) and that are drawn.
std::pair<int, int> lightAndDrawn(const char* pattern) {
    Palette palette(json{{"blue", "#4070c0"}});
    json art{{"colourPatterns", {{"blue", pattern}}}};
    pictures::ArtSets sets{std::filesystem::path()};
    pictures::Illustrator illustrator(art, palette, sets);
    Canvas c(200, 200);
    illustrator.props(
        c, json::array({json{{"text", "8"}, {"at", {100, 100}}, {"size", 180}, {"fill", "blue"}}}),
        Frame{1, 0, 0}, false);
    int light = 0, drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            std::uint32_t p = c.pixel(x, y);
            if ((p >> 24) < 250) continue;
            ++drawn;
            if (((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) > 200) ++light;
        }
    return {light, drawn};
}

TEST(ColourPatterns, StripesDotsAndHollowLettersShowLightInsideTheLettersWhereSolidHasNone) {
    auto [solidLight, solidDrawn] = lightAndDrawn("solid");
    ASSERT_GT(solidDrawn, 2000);
    EXPECT_EQ(solidLight, 0);
    for (const char* pattern : {"stripes", "dots", "outline"}) {
        auto [light, drawn] = lightAndDrawn(pattern);
        EXPECT_GT(light, solidDrawn / 10) << pattern;
        EXPECT_LT(light, drawn * 9 / 10) << pattern << ": the colour still shows";
        // The same letters (a hollow one's line reaches a little beyond them).
        EXPECT_GT(drawn, solidDrawn * 9 / 10) << pattern;
        EXPECT_LT(drawn, solidDrawn * 3 / 2) << pattern;
    }
}

// A render recast in a metal or switched off: a white body turns gold or grey, keeping its shape;
// switched off, the rays apart from the lamp's body are gone and its yellow glass is dark.
TEST(SceneArt, RecastRendersTakeTheirMetalOrGoDark) {
    auto pixel = [](cairo_surface_t* s, int x, int y) {
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        return reinterpret_cast<const std::uint32_t*>(d + y * cairo_image_surface_get_stride(s))[x];
    };
    auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); };
    pictures::Surface lamp(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20));
    cairo_t* cr = cairo_create(lamp.get());
    cairo_rectangle(cr, 0, 0, 20, 20);  // the body, white
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, 16, 8, 4, 4);  // its glass, yellow, touching the body
    cairo_set_source_rgb(cr, 1, 0.85, 0.1);
    cairo_fill(cr);
    cairo_rectangle(cr, 30, 5, 4, 4);  // a ray, apart
    cairo_fill(cr);
    cairo_destroy(cr);

    pictures::Surface gold = pictures::recast(lamp.get(), "gold");
    ASSERT_TRUE(gold);
    std::uint32_t g = pixel(gold.get(), 5, 5);
    EXPECT_GT(channel(g, 16), channel(g, 0) + 60) << "gold is warm";
    EXPECT_EQ(pixel(gold.get(), 25, 5) >> 24, 0u) << "transparent stays transparent";

    pictures::Surface silver = pictures::recast(lamp.get(), "silver");
    ASSERT_TRUE(silver);
    std::uint32_t s = pixel(silver.get(), 17, 9);
    EXPECT_LT(std::abs(channel(s, 16) - channel(s, 0)), 40) << "silver is grey";

    pictures::Surface off = pictures::recast(lamp.get(), "unlit");
    ASSERT_TRUE(off);
    EXPECT_EQ(pixel(off.get(), 31, 6) >> 24, 0u) << "the ray is gone";
    EXPECT_EQ(pixel(off.get(), 5, 5) >> 24, 255u) << "the body stays";
    EXPECT_LT(channel(pixel(off.get(), 17, 9), 16), 100) << "the glass is dark";

    EXPECT_FALSE(pictures::recast(lamp.get(), "bronze"));
}

}  // namespace
