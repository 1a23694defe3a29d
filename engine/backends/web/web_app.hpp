#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/web/web_platform.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/drawing/letterbox.hpp"
#include "engine/input/keyboard_focus.hpp"
#include "engine/input/spoken_text.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace engine::web {

// The game in the page: owns the engine and runs one frame per animation frame of the
// browser. The page hands it input between frames.
class WebApp final {
  public:
    using Dump = std::function<nlohmann::ordered_json(Engine&)>;
    using Command = std::function<nlohmann::ordered_json(Engine&, const nlohmann::json&)>;

    WebApp(Registry& registry, std::filesystem::path assetsDir);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // The one game of the page, for the functions the page calls.
    static WebApp* current();

    // What window.roomescape.dump() shows beside the scene and the platform.
    void addDump(const std::string& what, Dump dump) { m_dumps[what] = std::move(dump); }
    // What window.roomescape.command({"do": NAME, ...}) does (the browser test's hooks).
    void addCommand(const std::string& name, Command command) {
        m_commands[name] = std::move(command);
    }

    // Loads the first scene and starts the frames. False when the scene was refused.
    bool start();
    void frame(double nowMs);

    // --- from the page ---
    // phase 0 down, 1 move, 2 up, 3 cancelled; position in the canvas element's pixels.
    void pointer(int phase, float x, float y);
    void choose(int index);
    void resize(float width, float height);
    void setHidden(bool hidden);
    void setOnline(bool online);
    void back();
    // A key of the focus path: 0 Tab, 1 Shift-Tab, 2 Left, 3 Right, 4 Up, 5 Down, 6 Enter or
    // Space (KeyboardFocus::Key in that order).
    void key(int code);
    // The next frame draws even when it shows what the last one did.
    void redraw() {
        m_needsRedraw = true;
        wake();
    }
    std::string dump();
    std::string command(std::string_view json);

  private:
    class ReadAhead;

    // Back to a frame per display frame after a still spell.
    void wake();
    void draw();

    std::unique_ptr<Log> m_log;
    std::unique_ptr<Store> m_store;
    WebPlatform m_platform;
    std::unique_ptr<Engine> m_engine;
    ReadAhead* m_readAhead = nullptr;  // the engine's
    DrawList m_drawList;
    std::optional<text::LayoutCache> m_layouts;
    text::LayoutCache& layouts();
    CanvasFit m_letterbox;
    double m_lastFrameMs = -1;
    bool m_started = false;
    // A frame equal to the one on the canvas is not drawn again (a still screen costs little).
    std::uint64_t m_shownSignature = 0;
    bool m_needsRedraw = true;
    int m_stillFrames = 0;
    // A scene just came: time stands still until its first view's pictures are all here.
    bool m_holding = true;
    std::string m_shownScene;
    // What the scene may show next, as last told to the page.
    std::vector<std::string> m_soon, m_toldSoon;
    Ref<Dropdown> m_choosing;
    // The keyboard's focus, as on the desktop, and what the page's live region was told.
    KeyboardFocus m_focus;
    SpokenText m_spoken;
    int m_backPresses = 0;
    std::map<std::string, Dump> m_dumps;
    std::map<std::string, Command> m_commands;
};

}  // namespace engine::web
