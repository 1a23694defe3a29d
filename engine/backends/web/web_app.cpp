#include "engine/backends/web/web_app.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/backends/web/local_storage_store.hpp"
#include "engine/backends/web/memory_files.hpp"
#include "engine/backends/web/web_js.hpp"
#include "engine/drawing/frame_signature.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/world/scene_loader.hpp"

namespace engine::web {

namespace {

WebApp* g_current = nullptr;

// A frame after a long stall (a hidden tab, a slow fetch) still moves time by at most this.
constexpr double kMaxFrameSeconds = 0.1;
// After this many frames that drew nothing new, a frame every kStillFrameMs.
constexpr int kStillFramesBeforeSlow = 30;
constexpr int kStillFrameMs = 100;

}  // namespace

// The page's read-ahead: told the coming scene as the one before begins to fade out, the page
// hands over the scene's file (and decodes its first view); the file is read and checked in
// the first frame of the fade that finds it here (the page has one thread: that frame is long,
// a few frames into the fade, where the screen has hardly darkened), so that the frame that
// loads the scene at the fade's end only makes its objects.
class WebApp::ReadAhead final : public SceneReadAhead {
  public:
    explicit ReadAhead(const Registry& registry) : m_registry(registry) {}

    void begin(const std::string& name, const std::filesystem::path& path,
               std::vector<KnownObject> known) override {
        if (name == m_name && known == m_known) return;
        m_name = name;
        m_path = path;
        m_known = std::move(known);
        m_read.reset();
        re_js_expect_scene(name.c_str());
    }

    // Reads the expected scene's file once the page has handed it over.
    void step() {
        if (m_name.empty() || m_read || !hasMemoryFile(m_path.string())) return;
        m_read = SceneBuilder::read(m_registry, m_path, m_name, m_known);
    }

    std::optional<CheckedScene> take(const std::string& name,
                                     const std::vector<KnownObject>& known) override {
        std::optional<CheckedScene> read = std::exchange(m_read, std::nullopt);
        const bool same = name == m_name && known == m_known;
        m_name.clear();
        m_known.clear();
        if (!same) return std::nullopt;
        return read;
    }

  private:
    const Registry& m_registry;
    std::string m_name;
    std::filesystem::path m_path;
    std::vector<KnownObject> m_known;
    std::optional<CheckedScene> m_read;
};

WebApp::WebApp(Registry& registry, std::filesystem::path assetsDir)
    : m_log(std::make_unique<Log>()) {
    m_log->addListener([](LogLevel level, std::string_view text) {
        const std::string line(text);
        re_js_log(level == LogLevel::Error ? 1 : 0, line.c_str());
    });
    m_store = std::make_unique<Store>(std::make_unique<LocalStorageBackend>(*m_log), *m_log);
    EngineConfig config;
    config.assetsDir = std::move(assetsDir);
    m_engine = std::make_unique<Engine>(registry, m_platform, *m_store, *m_log, std::move(config));
    m_engine->setSceneReady(
        [](const std::string& name) { return re_js_scene_ready(name.c_str()) != 0; });
    auto readAhead = std::make_unique<ReadAhead>(registry);
    m_readAhead = readAhead.get();
    m_engine->setSceneReadAhead(std::move(readAhead));
    re_js_set_language(m_engine->system().language.c_str());
    // The page shows a tapped drop-down's options in a list of its own and hands back the
    // choice (choose()).
    m_engine->pointer().setChooser([this](Dropdown& dropdown, const RectF&) {
        nlohmann::json options = nlohmann::json::array();
        // Each option's text and picture (the country list shows each country's flag).
        for (const auto& option : dropdown.options())
            options.push_back({option.text, option.picture.path});
        m_choosing = dropdown.ref<Dropdown>();
        re_js_open_choices(
            options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
            dropdown.value(), dropdown.marked);
    });
    g_current = this;
}

WebApp::~WebApp() {
    if (g_current == this) g_current = nullptr;
}

WebApp* WebApp::current() {
    return g_current;
}

bool WebApp::start() {
    if (!m_engine->startFirstScene()) return false;
    m_started = true;
    m_shownScene = m_engine->sceneName();
    // The browser calls the frame at its display rate; main() returns and the page lives on.
    // The first frame comes in a task of its own (the page asks for it at once, not at the
    // display's next frame), so that the scene's start and its drawing are not one long task.
    re_js_loop(1, 0);
    return true;
}

void WebApp::frame(double nowMs) {
    if (!m_started) return;
    double dt = m_lastFrameMs < 0 ? 1.0 / 60.0 : (nowMs - m_lastFrameMs) / 1000.0;
    m_lastFrameMs = nowMs;
    dt = std::clamp(dt, 0.0, kMaxFrameSeconds);

    if (m_engine->sceneChangeWaiting()) {
        // The next scene's files are still arriving: hold the game (the page shows the
        // progress) and try again next frame.
        m_engine->retrySceneChange();
        if (m_engine->sceneChangeWaiting()) {
            draw();
            return;
        }
    }
    if (m_holding) {
        // The scene's first view draws pictures still on their way: no time passes (its fade
        // waits too), until a frame has them all.
        if (re_js_view_waiting() != 0) {
            m_needsRedraw = true;
            draw();
            return;
        }
        m_holding = false;
    }
    m_engine->tick(dt);
    m_readAhead->step();
    if (m_engine->sceneName() != m_shownScene) {
        m_shownScene = m_engine->sceneName();
        m_holding = true;
        m_needsRedraw = true;
    }
    draw();
    if (m_platform.quitRequested() || m_engine->quitRequested()) {
        re_js_loop(0, 0);
        m_started = false;
        re_js_quit();
    }
}

void WebApp::draw() {
    m_engine->render(m_drawList);
    m_focus.appendDraw(*m_engine, m_drawList);
    FrameSignature signature;
    signature.add(m_drawList);
    signature.add(static_cast<std::uint64_t>(m_letterbox.scale * 4096) << 40 ^
                  static_cast<std::uint64_t>(m_letterbox.offsetX * 16) << 20 ^
                  static_cast<std::uint64_t>(m_letterbox.offsetY * 16));
    if (!m_needsRedraw && signature.value() == m_shownSignature) {
        // A screen that has not changed for a while is looked at ten times a second, by a
        // timer rather than the display's frames; any input or change brings those back.
        if (++m_stillFrames == kStillFramesBeforeSlow) re_js_loop(2, kStillFrameMs);
        return;
    }
    wake();
    m_needsRedraw = false;
    m_shownSignature = signature.value();
    re_js_frame_begin(m_letterbox.scale, m_letterbox.offsetX, m_letterbox.offsetY);
    for (const auto& item : m_drawList.items) {
        const auto& r = item.rect;
        const auto& c = item.color;
        switch (item.kind) {
            case DrawItem::Kind::Picture:
                if (item.path && !item.path->empty())
                    re_js_draw_picture(item.screenSpace ? 1 : 0, item.path->c_str(), r.x, r.y, r.w,
                                       r.h, item.rotation, c.r, c.g, c.b, c.a,
                                       item.preserveAspect ? 1 : 0);
                else
                    re_js_draw_rect(item.screenSpace ? 1 : 0, r.x, r.y, r.w, r.h, c.r, c.g, c.b,
                                    c.a);
                break;
            case DrawItem::Kind::Text:
                if (item.text) {
                    // The engine's layout breaks the lines; the page only draws them.
                    const text::TextLayout& layout = layouts().get(
                        *item.text, text::TextBox{r.w, r.h, item.fontSize, item.bold});
                    std::string lines;
                    for (std::size_t i = 0; i < layout.lines.size(); ++i)
                        lines += (i > 0 ? "\n" : "") + layout.lines[i];
                    re_js_draw_text(item.screenSpace ? 1 : 0, lines.c_str(), r.x, r.y, r.w, r.h,
                                    item.rotation, c.r, c.g, c.b, c.a, layout.fontSize, item.align,
                                    item.bold ? 1 : 0);
                }
                break;
            case DrawItem::Kind::Texture:
                // The only run-time texture is the fade's white: its tint is what shows.
                re_js_draw_rect(item.screenSpace ? 1 : 0, r.x, r.y, r.w, r.h, c.r, c.g, c.b, c.a);
                break;
        }
    }
    re_js_frame_end();
    // Only a frame that shows something new can bring a text into sight or move the focus.
    if (auto spoken = m_spoken.update(*m_engine, m_focus.focused(*m_engine)))
        re_js_speak(spoken->c_str());
    // The page decodes ahead what the scene may show next (likeliest first), as the desktop
    // does, so that the next view's first frame does not wait for a decoder.
    m_soon.clear();
    m_engine->forecastPictures(m_soon);
    if (m_soon != m_toldSoon) {
        m_toldSoon = m_soon;
        re_js_forecast(nlohmann::json(m_soon).dump().c_str());
    }
}

text::LayoutCache& WebApp::layouts() {
    const auto face = text::faceGroupFor(m_engine->system().language);
    if (!m_layouts || m_layouts->face() != face) m_layouts.emplace(face);
    return *m_layouts;
}

void WebApp::wake() {
    if (m_stillFrames >= kStillFramesBeforeSlow && m_started) re_js_loop(1, 0);
    m_stillFrames = 0;
}

void WebApp::pointer(int phase, float x, float y) {
    wake();
    // While the next scene is on its way the old one is gone in all but pixels.
    if (!m_started || m_engine->sceneChangeWaiting()) {
        m_engine->pointerCancel();
        return;
    }
    // Buttons act when the finger lifts, as on a phone, and the browser lets a page open
    // windows and start sound only then. Everything else is the engine's to decide.
    const PointF p = m_letterbox.toCanvas(x, y);
    const double seconds = m_engine->time();
    switch (phase) {
        case 0:
            m_engine->pointerDown(p.x, p.y, 0, seconds);
            break;
        case 1:
            m_engine->pointerMove(p.x, p.y, 0, seconds);
            break;
        case 2:
            m_engine->pointerUp(p.x, p.y, 0, seconds);
            break;
        default:
            // The browser took the touch over (a system gesture): no tap.
            m_engine->pointerCancel();
            break;
    }
}

void WebApp::choose(int index) {
    wake();
    auto* dropdown = m_choosing.get();
    m_choosing = {};
    if (!dropdown || index < 0 || index >= static_cast<int>(dropdown->options().size())) return;
    dropdown->setValue(index);
}

void WebApp::resize(float width, float height) {
    wake();
    m_engine->setScreenSize(width, height);
    m_letterbox = CanvasFit::fit(width, height);
    m_needsRedraw = true;
}

void WebApp::setHidden(bool hidden) {
    if (hidden == m_engine->paused()) return;
    m_engine->setPaused(hidden);
    // Time does not run while the page is hidden.
    m_lastFrameMs = -1;
}

void WebApp::setOnline(bool online) {
    wake();
    m_engine->system().networkReachable = online;
}

void WebApp::back() {
    wake();
    ++m_backPresses;
    m_engine->pressBack();
}

void WebApp::key(int code) {
    wake();
    if (!m_started || code < 0 || code > static_cast<int>(KeyboardFocus::Key::Press)) return;
    // While the next scene is on its way the old one takes no keys, as it takes no taps.
    if (m_engine->sceneChangeWaiting() || m_choosing.get()) return;
    if (auto at = m_focus.key(*m_engine, static_cast<KeyboardFocus::Key>(code))) {
        // The press reaches what a finger there would: down and up through the one pointer path.
        const double seconds = m_engine->time();
        m_engine->pointerDown(at->x, at->y, 0, seconds);
        m_engine->pointerUp(at->x, at->y, 0, seconds);
    }
    m_needsRedraw = true;
}

std::string WebApp::dump() {
    auto& sys = m_engine->system();
    nlohmann::ordered_json out;
    out["scene"] = m_engine->sceneName();
    out["frame"] = m_engine->frame();
    out["time"] = m_engine->time();
    out["paused"] = m_engine->paused();
    out["waitingForScene"] = m_engine->sceneChangeWaiting();
    out["language"] = sys.language;
    out["platform"] = sys.platform;
    out["network"] = sys.networkReachable;
    out["backPresses"] = m_backPresses;
    const GameObject* focused = m_focus.focused(*m_engine);
    out["focus"] = focused ? nlohmann::ordered_json(focused->name()) : nullptr;
    out["errors"] = m_log->errors();
    for (auto& [name, dumpOne] : m_dumps)
        out[name] = dumpOne(*m_engine);
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebApp::command(std::string_view json) {
    wake();
    const auto line = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    nlohmann::ordered_json out;
    const auto act = line.is_object() ? line.find("do") : line.end();
    if (act == line.end() || !act->is_string()) {
        out["error"] = "a command is a JSON object with \"do\"";
        return out.dump();
    }
    const std::string name = act->get<std::string>();
    m_engine->runPendingStarts();
    if (name == "object") {
        const auto n = line.find("name");
        auto* o = n != line.end() && n->is_string() ? m_engine->findAnyObject(n->get<std::string>())
                                                    : nullptr;
        if (!o) {
            out["error"] = "no such object";
        } else {
            out["active"] = o->activeInHierarchy();
            const auto& p = o->localPosition();
            out["position"] = {p.x, p.y, p.z};
            // Where it lies on the canvas (origin top left), before any turn.
            const RectF r = m_engine->canvasRect(*o);
            out["rect"] = {r.x, r.y, r.w, r.h};
            // Where a finger presses to reach it and whether it reaches it there now, as the
            // headless runner's tap by name decides: a test taps `tapAt`.
            const FingerReach reach = fingerReach(*m_engine, *o);
            out["tapAt"] = reach.at ? nlohmann::ordered_json{reach.at->x, reach.at->y} : nullptr;
            out["reachable"] = reach.reaches();
            if (!reach.reaches()) out["why"] = reach.why;
            if (auto* image = o->getComponent<Image>()) out["picture"] = image->picture->path;
            if (auto* text = o->getComponent<Text>()) out["text"] = text->text.get();
            if (auto* slider = o->getComponent<Slider>()) out["value"] = slider->value();
            if (auto* dropdown = o->getComponent<Dropdown>()) out["value"] = dropdown->value();
        }
    } else if (name == "at") {
        // What a finger's press at a canvas point would reach: {"do":"at","x":X,"y":Y}.
        const auto hit = pointerTargetAt(*m_engine, line.value("x", -1.f), line.value("y", -1.f));
        out["object"] = hit.object ? nlohmann::ordered_json(hit.object->name()) : nullptr;
        out["takes"] = hit.kind != PointerTarget::Kind::None;
    } else if (name == "options") {
        // Fills a drop-down as the game's code would (the consent screen's country list).
        const auto n = line.find("name");
        const auto texts = line.find("options");
        auto* o = n != line.end() && n->is_string() ? m_engine->findAnyObject(n->get<std::string>())
                                                    : nullptr;
        auto* dropdown = o ? o->getComponent<Dropdown>() : nullptr;
        if (!dropdown || texts == line.end() || !texts->is_array()) {
            out["error"] = "\"options\" needs the \"name\" of a drop-down and \"options\"";
        } else {
            std::vector<DropdownOption> options;
            for (const auto& t : *texts)
                if (t.is_string()) options.push_back(DropdownOption{t.get<std::string>(), {}});
            dropdown->clearOptions();
            dropdown->addOptions(std::move(options));
        }
    } else if (name == "openUrl") {
        // As the game's links do: the engine refuses anything but http and https.
        const auto url = line.find("url");
        if (url == line.end() || !url->is_string())
            out["error"] = "\"openUrl\" needs \"url\"";
        else
            out["opened"] = m_engine->openUrl(url->get<std::string>());
    } else if (name == "loadScene") {
        const auto n = line.find("scene");
        if (n == line.end() || !n->is_string())
            out["error"] = "\"loadScene\" needs \"scene\"";
        else
            m_engine->loadScene(n->get<std::string>());
    } else if (name == "layout") {
        // The lines this build sets texts in, for comparing with the desktop's:
        // {"do":"layout","language":L,"items":[{"text","width","height","fontSize","bold"}]}.
        const auto items = line.find("items");
        if (items == line.end() || !items->is_array()) {
            out["error"] = "\"layout\" needs \"items\"";
        } else {
            const auto measure = text::fontMeasure(text::faceGroupFor(line.value("language", "")));
            out["layouts"] = nlohmann::ordered_json::array();
            for (const auto& item : *items) {
                if (!item.is_object()) continue;
                const text::TextBox box{item.value("width", 0.f), item.value("height", 0.f),
                                        item.value("fontSize", 0), item.value("bold", false)};
                const auto l = text::layoutText(item.value("text", ""), box, measure);
                out["layouts"].push_back({{"fontSize", l.fontSize}, {"lines", l.lines}});
            }
        }
    } else if (auto found = m_commands.find(name); found != m_commands.end()) {
        out = found->second(*m_engine, line);
    } else {
        out["error"] = "unknown command \"" + name + "\"";
    }
    if (out.is_null()) out = nlohmann::ordered_json::object();
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::web
