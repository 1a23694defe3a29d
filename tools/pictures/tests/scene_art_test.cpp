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
#include "tools/pictures/things_art.hpp"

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

    // A mallard's green head comes out of gold no darker than its pale body.
    pictures::Surface duck(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10));
    cr = cairo_create(duck.get());
    cairo_rectangle(cr, 0, 0, 10, 10);
    cairo_set_source_rgb(cr, 0.3, 0.6, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, 10, 0, 10, 10);
    cairo_set_source_rgb(cr, 0.85, 0.83, 0.9);
    cairo_fill(cr);
    cairo_destroy(cr);
    pictures::Surface golden = pictures::recast(duck.get(), "gold");
    ASSERT_TRUE(golden);
    auto brightness = [&](std::uint32_t p) {
        return channel(p, 16) + channel(p, 8) + channel(p, 0);
    };
    EXPECT_GE(brightness(pixel(golden.get(), 5, 5)), brightness(pixel(golden.get(), 15, 5)));
}

// Whether two canvases hold the same picture, pixel for pixel.
bool samePicture(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// A props list drawn with an art list, as a view (inView) or a close-up shows it.
Canvas drawn(const json& art, const json& props, bool inView) {
    Palette palette(json{{"paper", "#fbf7ec"}, {"door", "#8a5a3a"}});
    pictures::ArtSets sets{std::filesystem::path()};
    pictures::Illustrator illustrator(art, palette, sets);
    Canvas c(120, 120);
    illustrator.props(c, props, Frame{1, 0, 0}, inView);
    return c;
}

TEST(SceneArt, WritingTakesOnlyItsWritingThingAndACloseUpItsOwnThing) {
    // "Front door" names a door in the rooms and the tag on the front-door key: the tag is
    // drawn as a tag, never as the door.
    const json tag = json::array({json{{"rect", {20, 30, 80, 50}},
                                       {"fill", "paper"},
                                       {"kind", "writing"},
                                       {"label", "Front door"},
                                       {"name", "Front door"}}});
    const json door =
        json::array({json{{"rect", {20, 30, 80, 50}}, {"fill", "door"}, {"name", "Front door"}}});
    const json both = {{"props", {{"Front door", {{"draw", "door"}, {"writing", "tag"}}}}}};
    const json tagOnly = {{"props", {{"Front door", {{"writing", "tag"}}}}}};
    const json doorOnly = {{"props", {{"Front door", {{"draw", "door"}}}}}};
    const json none = json::object();
    EXPECT_TRUE(samePicture(drawn(both, tag, false), drawn(tagOnly, tag, false)));
    EXPECT_FALSE(samePicture(drawn(both, tag, false), drawn(none, tag, false)));
    EXPECT_TRUE(samePicture(drawn(doorOnly, tag, false), drawn(none, tag, false)));
    EXPECT_TRUE(samePicture(drawn(both, door, true), drawn(doorOnly, door, true)));
    EXPECT_FALSE(samePicture(drawn(both, door, true), drawn(none, door, true)));

    // A close-up draws the thing its entry names for close-ups; the rooms do not.
    const json scissors =
        json::array({json{{"rect", {10, 30, 100, 50}}, {"fill", "paper"}, {"name", "Scissors"}}});
    const json closeUp = {{"props", {{"Scissors", {{"closeup", "scissors"}, {"views", true}}}}}};
    EXPECT_FALSE(samePicture(drawn(closeUp, scissors, false), drawn(none, scissors, false)));
    EXPECT_TRUE(samePicture(drawn(closeUp, scissors, true), drawn(none, scissors, true)));

    // A prop with no name names its drawn thing itself.
    json board = json::array({json{{"rect", {10, 10, 100, 100}}, {"fill", "paper"}}});
    Canvas plain = drawn(none, board, true);
    board[0]["draw"] = "keyboard";
    EXPECT_FALSE(samePicture(drawn(none, board, true), plain));
}

TEST(SceneArt, EveryDrawnThingFillsMuchOfItsRectAndAnUnknownKindNothing) {
    for (const std::string& kind : pictures::paint::thingKinds()) {
        Canvas c(200, 200);
        pictures::paint::Dice dice(1);
        ASSERT_TRUE(pictures::paint::drawThing(c, kind, 50, 50, 100, 100,
                                               pictures::Rgb{0.8, 0.3, 0.2}, dice))
            << kind;
        int painted = 0;
        for (int y = 50; y < 150; y += 2)
            for (int x = 50; x < 150; x += 2)
                painted += (c.pixel(x, y) >> 24) > 0;
        EXPECT_GT(painted, 2500 / 4) << kind << " leaves most of its rect empty";
        EXPECT_TRUE(pictures::isDrawnKind(kind)) << kind;
    }
    Canvas c(40, 40);
    pictures::paint::Dice dice(1);
    EXPECT_FALSE(
        pictures::paint::drawThing(c, "sofa", 0, 0, 40, 40, pictures::Rgb{0.5, 0.5, 0.5}, dice));
    EXPECT_EQ(c.pixel(20, 20), 0u);
}

// An overlay is a picture of its rect alone, so a drawn thing that reaches past its rect is cut
// off in the game (the rings of scissors squeezed into a short place): in a wide, a square and a
// tall place every drawn thing keeps within it, but for a shadow or glow just past its edge. A
// tag and a hanging sign hang by their string, which is drawn beyond them on purpose.
TEST(SceneArt, EveryDrawnThingKeepsWithinItsRectLongShortOrSquare) {
    struct Place {
        double w, h;
    };
    for (const std::string& kind : pictures::paint::thingKinds()) {
        if (kind == "tag" || kind == "hangingsign") continue;
        for (Place place : {Place{200, 100}, Place{120, 120}, Place{80, 200}}) {
            const int W = 400, H = 400;
            Canvas c(W, H);
            pictures::paint::Dice dice(1);
            const double x = (W - place.w) / 2, y = (H - place.h) / 2;
            ASSERT_TRUE(pictures::paint::drawThing(c, kind, x, y, place.w, place.h,
                                                   pictures::Rgb{0.8, 0.3, 0.2}, dice));
            const double margin = 0.05 * std::max(place.w, place.h) + 3;
            int outside = 0;
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px)
                    if ((c.pixel(px, py) >> 24) > 64 &&
                        (px < x - margin || px > x + place.w + margin || py < y - margin ||
                         py > y + place.h + margin))
                        ++outside;
            EXPECT_EQ(outside, 0) << kind << " in " << place.w << " x " << place.h;
        }
    }
}

TEST(RoomMapArt, EveryDrawnKindIsOneTheToolDrawsAndAnUnknownOneIsNamed) {
    for (auto& problem : pictures::drawnKindProblems(readMap("art.json")))
        ADD_FAILURE() << problem;
    for (auto& [where, props] : everyPropsList())
        for (auto& problem : pictures::drawnKindProblems(props, where))
            ADD_FAILURE() << problem;
    const json art = {{"props", {{"Stool", {{"draw", "stool"}}}, {"Tag", {{"writing", "tga"}}}}}};
    auto problems = pictures::drawnKindProblems(art);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "art.json, prop \"Tag\": \"writing\": no drawn thing \"tga\"");
    const json props = json::array({json{{"rect", {0, 0, 9, 9}}, {"draw", "keyboard"}},
                                    json{{"rect", {0, 0, 9, 9}}, {"draw", "key board"}}});
    problems = pictures::drawnKindProblems(props, "view 78");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "view 78, prop 1: \"draw\": no drawn thing \"key board\"");
}

}  // namespace
