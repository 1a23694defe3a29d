// Draws every picture of the room scene from the room map: the 125 room views, the 41 close-ups,
// the pictures that flags hide, the inventory icons, dial digits, arrows, slots, frames, buttons,
// window panels, the loading and offline signs and the splash, title, game-over and ending
// pictures.
//
// Usage: pictures ROOMS_DIR OUT_DIR   (ROOMS_DIR holds views.json, closeups.json, inventory.json)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include "tools/pictures/canvas.hpp"
#include "tools/pictures/front_art.hpp"
#include "tools/pictures/scene_art.hpp"
#include "tools/pictures/ui_art.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace pictures;

namespace {

constexpr int kViewPixels = 1080;
constexpr double kViewUnits = 2500;
constexpr int kIconPixels = 170;

json readJson(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pictures: cannot read %s\n", path.string().c_str());
        ok = false;
        return json();
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "pictures: %s is not a JSON object\n", path.string().c_str());
        ok = false;
        return json();
    }
    return doc;
}

class Writer final {
  public:
    explicit Writer(fs::path out) : m_out(std::move(out)) {}
    void write(const Canvas& canvas, const std::string& name) {
        fs::path path = m_out / name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (!canvas.save(path.string())) {
            std::fprintf(stderr, "pictures: cannot write %s\n", path.string().c_str());
            m_failed = true;
            return;
        }
        ++m_count;
        m_bytes += fs::file_size(path, ec);
    }
    bool failed() const { return m_failed; }
    int count() const { return m_count; }
    std::uintmax_t bytes() const { return m_bytes; }

  private:
    fs::path m_out;
    bool m_failed = false;
    int m_count = 0;
    std::uintmax_t m_bytes = 0;
};

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Frame kViewFrame{kViewPixels / kViewUnits, 0, 0};

void drawViews(const json& map, Writer& out) {
    Palette palette(member(map, "palette"));
    const json places = member(map, "places");
    const json views = member(map, "views");
    if (!views.is_array()) return;
    for (auto& v : views) {
        if (!v.is_object() || !member(v, "n").is_number_integer()) continue;
        int n = v["n"].get<int>();
        Canvas c(kViewPixels, kViewPixels);
        json place = member(places, str(v, "place"));
        drawBackground(c, place, palette, str(v, "kind") == "wide");
        drawProps(c, member(v, "props"), palette, kViewFrame, true);
        drawSpotMarks(c, member(v, "spots"), kViewFrame);
        drawCaption(c, str(v, "caption"));
        char name[32];
        std::snprintf(name, sizeof name, "views/view%03d.png", n);
        out.write(c, name);
        // Pictures that code hides lie over the view in their own files.
        const json overlays = member(v, "overlays");
        if (!overlays.is_array()) continue;
        for (auto& o : overlays) {
            double r[4];
            if (!o.is_object() || !readRect(member(o, "rect"), r)) continue;
            int w = static_cast<int>(r[2] * kViewFrame.scale + 0.5);
            int h = static_cast<int>(r[3] * kViewFrame.scale + 0.5);
            if (w <= 0 || h <= 0) continue;
            Canvas oc(w, h);
            drawProps(oc, member(o, "props"), palette, kViewFrame, true);
            out.write(oc, "overlays/" + str(o, "name") + ".png");
        }
    }
}

void drawCloseUp(Canvas& c, const json& cu, const Palette& palette, const Frame& frame,
                 bool labels) {
    drawProps(c, member(cu, "props"), palette, frame, labels);
}

void drawCloseUps(const json& map, const json& closeups, const json& inventory, Writer& out) {
    Palette palette(member(map, "palette"));
    const json list = member(closeups, "closeups");
    if (!list.is_array()) return;
    std::map<std::string, const json*> byName;
    for (auto& cu : list) {
        if (!cu.is_object()) continue;
        byName[str(cu, "name")] = &cu;
        Canvas c(kViewPixels, kViewPixels);
        c.fillRect(0, 0, kViewPixels, kViewPixels, Rgb{0.17, 0.2, 0.24});
        c.fillRect(40, 100, kViewPixels - 80, kViewPixels - 140, Rgb{0.93, 0.91, 0.86}, 1, 30);
        drawCloseUp(c, cu, palette, kViewFrame, true);
        drawSpotMarks(c, member(cu, "spots"), kViewFrame);
        // The caption keeps clear of the close button, which grows to a thumb's width about
        // its middle when the map gives it less.
        double closeX = 2150, closeW = 270;
        if (const json r = member(member(inventory, "closeButton"), "rect");
            r.is_array() && r.size() == 4 && r[0].is_number() && r[2].is_number()) {
            closeX = r[0].get<double>();
            closeW = r[2].get<double>();
        }
        closeX -= std::max(0.0, (284 - closeW) / 2);
        drawCaption(c, str(cu, "caption"), closeX * kViewFrame.scale - 10);
        out.write(c, "closeups/" + str(cu, "name") + ".png");
    }
    // Each form's inventory icon is its close-up in small, without labels.
    const json slots = member(inventory, "slots");
    if (!slots.is_array()) return;
    const Frame iconFrame{kIconPixels / kViewUnits, 0, 0};
    for (auto& s : slots) {
        if (!s.is_object() || !member(s, "icons").is_array()) continue;
        for (auto& icon : s["icons"]) {
            if (!icon.is_object()) continue;
            auto it = byName.find(str(icon, "closeup"));
            if (it == byName.end()) continue;
            Canvas c(kIconPixels, kIconPixels);
            c.fillRect(8, 8, kIconPixels - 16, kIconPixels - 16, Rgb{0.98, 0.96, 0.9}, 1, 14);
            drawCloseUp(c, *it->second, palette, iconFrame, false);
            out.write(c, "icons/" + str(icon, "object") + ".png");
        }
    }
}

void drawInterface(Writer& out) {
    out.write(arrow(ArrowDir::Left), "ui/arrow_left.png");
    out.write(arrow(ArrowDir::Right), "ui/arrow_right.png");
    out.write(arrow(ArrowDir::Back), "ui/arrow_back.png");
    out.write(arrow(ArrowDir::Up), "ui/arrow_up.png");
    for (int d = 0; d <= 9; ++d)
        out.write(digit(d), "digits/" + std::to_string(d) + ".png");
    out.write(slot(), "ui/slot.png");
    out.write(selectionFrame(), "ui/frame.png");
    out.write(closeButton(), "ui/close.png");
    const Rgb teal{0.2, 0.45, 0.55}, cream{0.97, 0.94, 0.85}, red{0.75, 0.22, 0.18};
    out.write(button("", teal, 300, 96), "ui/button.png");
    out.write(button("", cream, 300, 96), "ui/button_light.png");
    out.write(button("OPEN", red, 260, 96), "ui/button_open.png");
    out.write(button("", Rgb{0.93, 0.75, 0.22}, 145, 360), "ui/button_look.png");
    out.write(windowPanel(540, 960), "ui/window.png");
    out.write(splash(), "splash.png");
    out.write(title(), "title.png");
    out.write(gameOver(), "gameover.png");
    out.write(ending1(), "ending1.png");
    out.write(ending2(), "ending2.png");
    out.write(loadingIcon(), "ui/loading.png");
    out.write(offlineLamp(), "ui/offline.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictures ROOMS_DIR OUT_DIR\n");
        return 2;
    }
    fs::path rooms = argv[1];
    bool ok = true;
    json views = readJson(rooms / "views.json", ok);
    json closeups = readJson(rooms / "closeups.json", ok);
    json inventory = readJson(rooms / "inventory.json", ok);
    if (!ok) return 1;
    Writer out(argv[2]);
    drawViews(views, out);
    drawCloseUps(views, closeups, inventory, out);
    drawInterface(out);
    // Cairo and fontconfig keep font caches for the life of the process; hand them back so a
    // leak check of the tool sees only its own memory.
    cairo_debug_reset_static_data();
    FcFini();
    if (out.failed()) return 1;
    std::printf("pictures: %d files, %ju bytes\n", out.count(), out.bytes());
    return 0;
}
