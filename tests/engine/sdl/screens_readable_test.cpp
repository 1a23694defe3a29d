// Every screen the player meets, in each language the game speaks, drawn by the window's own
// painter and read back: each text stands out from what lies behind it, reads at a size a
// small phone shows legibly, each control is big enough for a finger there and keeps a margin
// from the screen's edge. The smallest phone the game supports is 360 x 640 CSS pixels: the
// 1080 pixel canvas is then drawn at 3 canvas pixels to a CSS pixel, so 12 CSS pixels of text
// are 36 canvas pixels and a 44 pixel target is 132. A common taller phone, 390 x 844 at 3
// device pixels to a CSS pixel, shows the canvas across its whole width with bars above and
// below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/ad_script.hpp"
#include "engine/backends/headless/runner.hpp"
#include "engine/backends/sdl/offscreen_canvas.hpp"
#include "engine/drawing/letterbox.hpp"
#include "engine/drawing/picture_header.hpp"
#include "engine/input/keyboard_focus.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/text/line_break.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"
#include "tests/engine/sdl/pixels.hpp"
#include "tests/support/harness.hpp"

namespace {

using sdltest::contrast;
using sdltest::pixel;
using sdltest::Rgb;

constexpr float kSmallestCssText = 12;
constexpr float kSmallestCssTarget = 44;
// The least room between a control's drawn edge and the screen's edge, in CSS pixels.
constexpr float kLeastCssMargin = 8;

// A phone as the browser draws on it: its screen in CSS pixels and device pixels to one.
struct Phone {
    const char* id;
    int cssWidth, cssHeight;
    float devicePixels;
    int width() const { return static_cast<int>(static_cast<float>(cssWidth) * devicePixels); }
    int height() const { return static_cast<int>(static_cast<float>(cssHeight) * devicePixels); }
};
const Phone kPhones[] = {{"360 x 640", 360, 640, 3}, {"390 x 844", 390, 844, 3}};

int difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How a screen is reached from its scene's start.
struct Screen {
    const char* id;
    const char* scene;
    std::vector<std::string> ops;
    bool offline = false;
    bool back = false;
    bool blockedStore = false;
    double wait = 3;
};

const std::vector<std::string> kRoom = {"MovesWindow.CloseStory", "MovesWindow.CloseHowtoplay"};
std::vector<std::string> room(std::initializer_list<std::string> more) {
    std::vector<std::string> ops = kRoom;
    ops.insert(ops.end(), more);
    return ops;
}

const Screen kScreens[] = {
    {"consent", "gdpr", {}},
    {"title", "title", {}},
    {"title, progress not kept", "title", {}, false, false, true},
    {"story", "room1", {}},
    {"how to play", "room1", {"MovesWindow.CloseStory"}},
    {"room", "room1", kRoom},
    {"menu", "room1", room({"MovesWindow.MenuOpen"})},
    {"menu, not saved", "room1", room({"MovesWindow.MenuOpen", "MovesWindow.Save"}), false, false,
     true},
    {"links", "room1", room({"MovesWindow.MenuOpen", "MovesWindow.SNSOpen"})},
    {"credits", "room1",
     room({"MovesWindow.MenuOpen", "MovesWindow.SNSOpen", "MovesWindow.CreditsOpen"})},
    {"volume", "room1", room({"MovesWindow.MenuOpen", "BgmManager.OpenBgmWindow"})},
    {"hints", "room1", room({"MovesWindow.HintOpen"})},
    {"back to title", "room1", room({"MovesWindow.MenuOpen", "TitleDaiarogu.TitleBotton"})},
    {"quit", "room1", kRoom, false, true},
    {"no network", "room1", kRoom, true},
    {"game over", "room1", room({"XobAmime1.GameOver"})},
    {"first ending", "ending1", {}, false, false, false, 7},
    {"second ending", "ending2", {}, false, false, false, 7},
};

const char* const kLanguages[] = {"English", "Japanese", "Korean", "ChineseTraditional"};

class ScreenOnCanvas {
  public:
    ScreenOnCanvas(const Screen& screen, const std::string& language) {
        game::registerGame(m_registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = screen.scene;
        if (screen.blockedStore) {
            std::ofstream(m_dir.path() / "data") << "a file where the folder should be";
            options.store = m_dir.path() / "data" / "store.sqlite3";
        }
        m_runner = std::make_unique<engine::HeadlessRunner>(m_registry, options,
                                                            [](const std::string&) {});
        engine::ads::addScriptActions(*m_runner);
        m_runner->platform().system().language = language;
        if (screen.back) m_runner->platform().system().platform = "Android";
        if (!m_runner->start()) return;
        run(R"({"do":"wait","seconds":)" + std::to_string(screen.wait) + "}");
        for (const auto& op : screen.ops) {
            run(R"({"do":"call","op":")" + op + "\"}");
            run(R"({"do":"wait","seconds":1})");
        }
        if (screen.back) run(R"({"do":"key","key":"back"})", R"({"do":"wait","seconds":1})");
        if (screen.offline) run(R"({"do":"set","network":false})", R"({"do":"wait","seconds":3})");
        m_ready = m_errors.empty();
    }
    bool ready() const { return m_ready; }
    const std::string& errors() const { return m_errors; }
    engine::Engine& engine() { return m_runner->engine(); }

  private:
    void run(const std::string& line, const std::string& more = "") {
        for (const std::string* l : {&line, &more}) {
            std::string error;
            if (!l->empty() && !m_runner->runLine(*l, error)) m_errors += error + "\n";
        }
    }
    support::TempDir m_dir;
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::string m_errors;
    bool m_ready = false;
};

struct Finding {
    std::string what;
};

// The contrast of a text with what lies behind it: the painter draws the frame once with the
// texts and once without, and the strongest strokes of each text (where the two differ most)
// are compared with the background under them. A few stray pixels of a picture's detail are
// forgiven: the tenth percentile of the strokes is what counts.
class ContrastReader {
  public:
    ContrastReader(engine::Engine& e, const Phone& phone)
        : m_fit(engine::CanvasFit::fit(static_cast<float>(phone.width()),
                                       static_cast<float>(phone.height()))),
          m_with(RE_ASSETS_DIR, e.log(), e.system().language, phone.width(), phone.height()),
          m_without(RE_ASSETS_DIR, e.log(), e.system().language, phone.width(), phone.height()) {}
    bool ready() const { return m_with.ready() && m_without.ready(); }

    // Texts and the lowest contrast of each, for the texts that show.
    struct Read {
        const engine::DrawItem* item;
        double contrast;
        int strokes;
    };
    std::vector<Read> read(const engine::DrawList& list) {
        engine::DrawList bare;
        for (const auto& item : list.items)
            if (item.kind != engine::DrawItem::Kind::Text) bare.items.push_back(item);
        m_with.draw(list);
        m_without.draw(bare);
        auto with = sdltest::asArgb(m_with.surface());
        auto without = sdltest::asArgb(m_without.surface());
        std::vector<Read> out;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const auto& item = list.items[i];
            if (item.kind != engine::DrawItem::Kind::Text || !item.text || item.text->empty())
                continue;
            if (item.color.a < 0.05f || coveredLater(list, i)) continue;
            const engine::RectF at = onScreen(item);
            const int x0 = std::max(0, static_cast<int>(at.x));
            const int y0 = std::max(0, static_cast<int>(at.y));
            const int x1 = std::min(with->w, static_cast<int>(at.x + at.w));
            const int y1 = std::min(with->h, static_cast<int>(at.y + at.h));
            int strongest = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    strongest = std::max(
                        strongest, difference(pixel(with.get(), x, y), pixel(without.get(), x, y)));
            if (strongest < 40) continue;  // nothing of it shows
            std::vector<double> ratios;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Rgb a = pixel(with.get(), x, y), b = pixel(without.get(), x, y);
                    if (difference(a, b) * 10 >= strongest * 8) ratios.push_back(contrast(a, b));
                }
            std::sort(ratios.begin(), ratios.end());
            out.push_back({&item, ratios[ratios.size() / 10], static_cast<int>(ratios.size())});
        }
        return out;
    }

    // Where an item lies on the screen: the canvas's items go through the fit, the engine's
    // own overlays are drawn in screen pixels.
    engine::RectF onScreen(const engine::DrawItem& item) const {
        return item.screenSpace ? item.rect : m_fit.toScreen(item.rect);
    }
    const engine::CanvasFit& fit() const { return m_fit; }

  private:
    // A picture drawn later over the whole text (a dimmed layer, a window) hides it from the
    // reader: it is not on the screen the player reads now.
    bool coveredLater(const engine::DrawList& list, std::size_t i) const {
        const auto t = onScreen(list.items[i]);
        for (std::size_t k = i + 1; k < list.items.size(); ++k) {
            const auto& o = list.items[k];
            if (o.kind == engine::DrawItem::Kind::Text || o.color.a < 0.3f) continue;
            const auto r = onScreen(o);
            if (r.x <= t.x && r.y <= t.y && r.x + r.w >= t.x + t.w && r.y + r.h >= t.y + t.h)
                return true;
        }
        return false;
    }
    engine::CanvasFit m_fit;
    engine::sdl::OffscreenCanvas m_with, m_without;
};

std::string label(const engine::DrawItem& item) {
    auto* o = static_cast<const engine::GameObject*>(item.object);
    std::string name = o ? o->name() : std::string("(drawn by the engine)");
    return name + " \"" + item.text->substr(0, 40) + "\"";
}

// Large text (24 CSS pixels, or 18.7 bold) needs 3:1, all other text 4.5:1. `toCss` turns the
// item's own pixels into CSS pixels.
double needed(const engine::DrawItem& item, float toCss) {
    const float css = static_cast<float>(item.fontSize) * toCss;
    return css >= 24 || (item.bold && css >= 18.66f) ? 3.0 : 4.5;
}

// The characters of a line that are not punctuation closing it, nor spaces.
std::size_t letters(const std::string& line) {
    static const std::u32string kClosing = U"、。，．・：；？！）」』】〕〉》”’ー…‥,.:;?!)]";
    std::size_t n = 0;
    for (char32_t c : engine::text::decodeUtf8(line))
        if (kClosing.find(c) == std::u32string::npos && c != U' ' && c != U'\u3000') ++n;
    return n;
}

// Where a control is drawn on the canvas: its own picture as the painter fits it into its
// rect, or its rect where it draws none of its own.
engine::RectF drawnRect(engine::Engine& e, const engine::DrawList& list,
                        const engine::GameObject& o) {
    for (const auto& item : list.items) {
        if (item.object != &o || item.kind != engine::DrawItem::Kind::Picture) continue;
        engine::RectF r = item.rect;
        std::string why;
        const auto header =
            item.preserveAspect && item.path && !item.path->empty()
                ? engine::readPictureHeader(std::filesystem::path(RE_ASSETS_DIR) / *item.path, why)
                : std::nullopt;
        if (header && header->width > 0 && header->height > 0) {
            const float s = std::min(r.w / static_cast<float>(header->width),
                                     r.h / static_cast<float>(header->height));
            const float w = static_cast<float>(header->width) * s;
            const float h = static_cast<float>(header->height) * s;
            r = engine::RectF{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        return r;
    }
    return e.canvasRect(o);
}

class EveryScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryScreen, ReadsClearlyAndTakesAFingerOnTheSmallestPhone) {
    const std::string language = GetParam();
    for (const Screen& screen : kScreens) {
        ScreenOnCanvas s(screen, language);
        ASSERT_TRUE(s.ready()) << screen.id << " in " << language << "\n" << s.errors();
        auto& e = s.engine();
        e.runPendingStarts();
        for (const Phone& phone : kPhones) {
            SCOPED_TRACE(std::string(screen.id) + " in " + language + " on " + phone.id);
            engine::DrawList list;
            e.setScreenSize(static_cast<float>(phone.width()), static_cast<float>(phone.height()));
            e.render(list);
            ContrastReader reader(e, phone);
            ASSERT_TRUE(reader.ready());
            const engine::CanvasFit& fit = reader.fit();
            const auto measure =
                engine::text::fontMeasure(engine::text::faceGroupFor(e.system().language));
            const bool cjk = language == "Japanese" || language == "ChineseTraditional";
            int texts = 0;
            for (const auto& r : reader.read(list)) {
                ++texts;
                const float toCss = (r.item->screenSpace ? 1.f : fit.scale) / phone.devicePixels;
                EXPECT_GE(r.contrast, needed(*r.item, toCss))
                    << label(*r.item) << ": " << r.contrast << ":1 over " << r.strokes << " pixels";
                const engine::text::TextBox box{r.item->rect.w, r.item->rect.h, r.item->fontSize,
                                                r.item->bold};
                const auto layout = engine::text::layoutText(*r.item->text, box, measure);
                EXPECT_GE(static_cast<float>(layout.fontSize) * toCss, kSmallestCssText - 0.01f)
                    << label(*r.item) << " is set at " << layout.fontSize << " of its pixels";
                // Japanese and Chinese end no text on a lone character (with its punctuation)
                // under a line that could spare one.
                if (cjk && layout.lines.size() >= 2 &&
                    letters(layout.lines[layout.lines.size() - 2]) >= 3) {
                    EXPECT_GE(letters(layout.lines.back()), 2u)
                        << label(*r.item) << " ends on \"" << layout.lines.back() << "\"";
                }
            }
            EXPECT_GT(texts, 0) << "a screen with words on it";
            // Every control a finger can reach now.
            const float cssPerCanvas = fit.scale / phone.devicePixels;
            for (const auto& o : e.objects()) {
                if (!o->alive() || !o->activeInHierarchy()) continue;
                const auto* button = o->getComponent<engine::Button>();
                const bool control = (button && button->enabled() && button->interactable) ||
                                     o->getComponent<engine::Dropdown>() ||
                                     o->getComponent<engine::Slider>();
                if (!control) continue;
                const auto r = e.canvasRect(*o);
                const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
                if (engine::pointerTargetAt(e, cx, cy).object != o.get()) continue;
                EXPECT_TRUE(r.w * cssPerCanvas >= kSmallestCssTarget - 0.2f &&
                            r.h * cssPerCanvas >= kSmallestCssTarget - 0.2f)
                    << o->name() << " is " << r.w << " x " << r.h << " canvas pixels";
                // Its drawn edge keeps clear of the screen's edge.
                const auto d = fit.toScreen(drawnRect(e, list, *o));
                const float margin =
                    std::min({d.x, d.y, static_cast<float>(phone.width()) - (d.x + d.w),
                              static_cast<float>(phone.height()) - (d.y + d.h)}) /
                    phone.devicePixels;
                EXPECT_GE(margin, kLeastCssMargin)
                    << o->name() << " is drawn " << margin << " CSS pixels from the edge";
            }
        }
    }
}

// The keyboard's focus ring around each control of each screen: on every side, its dark band
// or its white line differs 3:1 or more from what it covers. The controls are the same in
// every language, so one language serves.
TEST(EveryScreensFocusRing, StandsOutAroundEveryControl) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.id);
        ScreenOnCanvas s(screen, "English");
        ASSERT_TRUE(s.ready()) << s.errors();
        auto& e = s.engine();
        e.runPendingStarts();
        e.setScreenSize(engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight);
        engine::DrawList bare;
        e.render(bare);
        engine::sdl::OffscreenCanvas without(RE_ASSETS_DIR, e.log(), "English");
        engine::sdl::OffscreenCanvas with(RE_ASSETS_DIR, e.log(), "English");
        ASSERT_TRUE(without.ready() && with.ready());
        without.draw(bare);
        auto before = sdltest::asArgb(without.surface());
        engine::KeyboardFocus focus;
        std::vector<const engine::GameObject*> seen;
        for (int step = 0; step < 60; ++step) {
            focus.step(e, 1);
            const engine::GameObject* o = focus.focused(e);
            if (!o || std::find(seen.begin(), seen.end(), o) != seen.end()) break;
            seen.push_back(o);
            engine::DrawList ringed = bare;
            focus.appendDraw(e, ringed);
            with.draw(ringed);
            auto after = sdltest::asArgb(with.surface());
            const auto r = e.canvasRect(*o);
            const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            // The middle of each side: the dark band 8 pixels out, the white line 2 out.
            const struct { float dx, dy; } sides[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& side : sides) {
                auto at = [&](float out) {
                    return std::pair<int, int>{static_cast<int>(side.dx == 0  ? cx
                                                                : side.dx < 0 ? r.x - out
                                                                              : r.x + r.w + out),
                                               static_cast<int>(side.dy == 0  ? cy
                                                                : side.dy < 0 ? r.y - out
                                                                              : r.y + r.h + out)};
                };
                double best = 0;
                for (float out : {8.f, 2.f}) {
                    auto [x, y] = at(out);
                    if (x < 0 || y < 0 || x >= after->w || y >= after->h) continue;
                    best = std::max(best,
                                    contrast(pixel(after.get(), x, y), pixel(before.get(), x, y)));
                }
                if (best == 0) continue;  // that side lies off the canvas
                EXPECT_GE(best, 3.0) << o->name() << " on its side " << side.dx << "," << side.dy;
            }
        }
    }
}

// The edge of each control that draws a picture of its own (a button, a slider, an arrow): on
// every side, where its picture meets what lies around it, the picture's colour just inside
// (its rim, or what the rim holds) and the screen's just outside differ 3:1 or more. The painter
// draws the frame with and without the control's own picture; the edge on a side is where, going in
// from outside the control's rect along the side's middle line, the two frames first differ. The
// controls are the same in every language, so one language serves.
TEST(EveryScreensControls, EdgesStandOutFromWhatLiesAround) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.id);
        ScreenOnCanvas s(screen, "English");
        ASSERT_TRUE(s.ready()) << s.errors();
        auto& e = s.engine();
        e.runPendingStarts();
        e.setScreenSize(engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight);
        engine::DrawList list;
        e.render(list);
        engine::sdl::OffscreenCanvas with(RE_ASSETS_DIR, e.log(), "English");
        engine::sdl::OffscreenCanvas without(RE_ASSETS_DIR, e.log(), "English");
        ASSERT_TRUE(with.ready() && without.ready());
        with.draw(list);
        auto after = sdltest::asArgb(with.surface());
        for (const auto& o : e.objects()) {
            if (!o->alive() || !o->activeInHierarchy()) continue;
            const auto* button = o->getComponent<engine::Button>();
            const bool control = (button && button->enabled() && button->interactable) ||
                                 o->getComponent<engine::Slider>();
            if (!control) continue;
            const auto r = e.canvasRect(*o);
            if (engine::pointerTargetAt(e, r.x + r.w / 2, r.y + r.h / 2).object != o.get())
                continue;
            engine::DrawList bare;
            bool own = false;
            for (const auto& item : list.items) {
                const bool mine = item.object == o.get() &&
                                  item.kind == engine::DrawItem::Kind::Picture &&
                                  item.color.a > 0.3f;
                own = own || mine;
                if (!mine) bare.items.push_back(item);
            }
            if (!own) continue;  // a spot over the view's picture: the picture is its look
            without.draw(bare);
            auto before = sdltest::asArgb(without.surface());
            const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            const struct { int dx, dy; } sides[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& side : sides) {
                // From 12 pixels outside the rect towards the middle.
                const float reach = (side.dx != 0 ? r.w : r.h) / 2 + 12;
                auto at = [&](float from) {
                    return std::pair<int, int>{static_cast<int>(cx + side.dx * from),
                                               static_cast<int>(cy + side.dy * from)};
                };
                auto inside = [&](std::pair<int, int> p) {
                    return p.first >= 0 && p.second >= 0 && p.first < after->w &&
                           p.second < after->h;
                };
                float edge = -1;
                for (float d = reach; d > 0; d -= 1) {
                    auto p = at(d);
                    if (!inside(p)) continue;
                    if (difference(pixel(after.get(), p.first, p.second),
                                   pixel(before.get(), p.first, p.second)) > 30) {
                        edge = d;
                        break;
                    }
                }
                if (edge < 0) continue;  // nothing of it on that line, or off the canvas
                double best = 0;
                for (float in = 0; in <= 10; in += 1)
                    for (float out = 2; out <= 6; out += 1) {
                        auto a = at(edge - in), b = at(edge + out);
                        if (!inside(a) || !inside(b)) continue;
                        best = std::max(best, contrast(pixel(after.get(), a.first, a.second),
                                                       pixel(after.get(), b.first, b.second)));
                    }
                if (best == 0) continue;
                EXPECT_GE(best, 3.0) << o->name() << " on its side " << side.dx << "," << side.dy
                                     << ": " << best << ":1";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreen, ::testing::ValuesIn(kLanguages));

}  // namespace
