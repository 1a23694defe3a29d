// Draws every picture of the room scene from the room map: the 125 room views, the 41 close-ups,
// the pictures that flags hide, the inventory icons, dial digits, arrows, slots, frames, buttons,
// window panels, the loading and offline signs, the splash, title, game-over and ending
// pictures, the game's name in each language and the house advertisements.
//
// Usage: pictures ROOMS_DIR OUT_DIR [ART_SETS_DIR]
//   ROOMS_DIR holds views.json, closeups.json, inventory.json, texts.json (the game's name) and
//   art.json, and its parent settings.json (the house advertisements); ART_SETS_DIR is the
//   node_modules folder with the emoji art sets (without it, every object is drawn with cairo).
// Or:    pictures --contact-sheet PICTURES_DIR OUT_DIR [SCREENSHOTS_DIR]
//   lays every drawn picture (and the screenshots of the game's windows) out on a few sheets
//   (WebP) for a reviewer; scripts/art-sheet.sh makes the screenshots and runs it.
// Or:    pictures --sequence-sheets PICTURES_DIR OUT_DIR NAME TITLE PER_SHEET
//   tiles the PNGs of PICTURES_DIR in name order (a play's screenshots, scripts/walk-sheet.sh)
//   PER_SHEET to a sheet, OUT_DIR/NAME-1.webp, NAME-2.webp, ...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"
#include "tools/pictures/contact_sheet.hpp"
#include "tools/pictures/front_art.hpp"
#include "tools/pictures/illustration.hpp"
#include "tools/pictures/palette_png.hpp"
#include "tools/pictures/scene_art.hpp"
#include "tools/pictures/screens_art.hpp"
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

// Writes the pictures: choosing each one's colours is the slow part, so a few pictures at a time
// are quantised and written side by side while the drawing goes on in this thread.
class Writer final {
  public:
    explicit Writer(fs::path out) : m_out(std::move(out)) {
        unsigned cores = std::thread::hardware_concurrency();
        m_batch = std::clamp(cores == 0 ? 2u : cores, 2u, 4u);
    }
    ~Writer() { flush(); }
    void write(const Canvas& canvas, const std::string& name) {
        fs::path path = m_out / name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        // A copy of the picture, so the canvas can go while its file is still being written.
        cairo_surface_t* source = cairo_get_target(canvas.cr());
        cairo_surface_flush(source);
        // At the surface's own size: a canvas may draw its units at more pixels than one each.
        Surface copy(cairo_image_surface_create(cairo_image_surface_get_format(source),
                                                cairo_image_surface_get_width(source),
                                                cairo_image_surface_get_height(source)));
        cairo_t* cr = cairo_create(copy.get());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        m_jobs.push_back(Job{std::move(copy), std::move(path)});
        if (m_jobs.size() >= m_batch) flush();
    }
    // Waits for every picture handed over so far to be written.
    void flush() {
        std::vector<char> written(m_jobs.size(), 0);
        std::vector<std::thread> workers;
        for (std::size_t i = 0; i < m_jobs.size(); ++i)
            workers.emplace_back([this, &written, i] {
                written[i] = savePalettePng(m_jobs[i].picture.get(), m_jobs[i].path.string());
            });
        for (auto& w : workers)
            w.join();
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            if (!written[i]) {
                std::fprintf(stderr, "pictures: cannot write %s\n",
                             m_jobs[i].path.string().c_str());
                m_failed = true;
                continue;
            }
            std::error_code ec;
            ++m_count;
            m_bytes += fs::file_size(m_jobs[i].path, ec);
        }
        m_jobs.clear();
    }
    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }
    int count() const { return m_count; }
    std::uintmax_t bytes() const { return m_bytes; }

  private:
    struct Job {
        Surface picture;
        fs::path path;
    };
    fs::path m_out;
    unsigned m_batch = 2;
    std::vector<Job> m_jobs;
    bool m_failed = false;
    int m_count = 0;
    std::uintmax_t m_bytes = 0;
};

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Frame kViewFrame{kViewPixels / kViewUnits, 0, 0};

void drawViews(const json& map, const Illustrator& art, Writer& out) {
    Palette palette(member(map, "palette"));
    const json places = member(map, "places");
    const json views = member(map, "views");
    if (!views.is_array()) return;
    for (auto& v : views) {
        if (!v.is_object() || !member(v, "n").is_number_integer()) continue;
        int n = v["n"].get<int>();
        Canvas c(kViewPixels, kViewPixels);
        json place = member(places, str(v, "place"));
        bool wide = str(v, "kind") == "wide";
        art.room(c, str(v, "place"), place, wide, n);
        art.props(c, member(v, "props"), kViewFrame, true, str(v, "place"));
        art.light(c, str(v, "place"), wide);
        // The caption and the words of the room are set by the game, in the player's language.
        char name[32];
        std::snprintf(name, sizeof name, "views/view%03d.png", n);
        out.write(c, name);
        // Pictures that code hides lie over the view in their own files.
        const json overlays = member(v, "overlays");
        if (!overlays.is_array()) continue;
        // The view's light alone, which each overlay takes where it lies, as the view under it
        // took it: a thing shown by an overlay is lit as the things of the view are.
        Canvas lit(kViewPixels, kViewPixels);
        art.light(lit, str(v, "place"), wide);
        for (auto& o : overlays) {
            double r[4];
            if (!o.is_object() || !readRect(member(o, "rect"), r)) continue;
            int w = static_cast<int>(r[2] * kViewFrame.scale + 0.5);
            int h = static_cast<int>(r[3] * kViewFrame.scale + 0.5);
            if (w <= 0 || h <= 0) continue;
            Canvas oc(w, h);
            art.props(oc, member(o, "props"), kViewFrame, true, str(v, "place"));
            cairo_t* cr = oc.cr();
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_set_source_surface(cr, cairo_get_target(lit.cr()), -r[0] * kViewFrame.scale,
                                     -r[1] * kViewFrame.scale);
            cairo_paint(cr);
            cairo_restore(cr);
            out.write(oc, "overlays/" + str(o, "name") + ".png");
        }
    }
}

void drawCloseUps(const json& closeups, const json& inventory, const Illustrator& art,
                  Writer& out) {
    const json list = member(closeups, "closeups");
    if (!list.is_array()) return;
    std::map<std::string, const json*> byName;
    for (auto& cu : list) {
        if (!cu.is_object()) continue;
        byName[str(cu, "name")] = &cu;
        Canvas c(kViewPixels, kViewPixels);
        art.table(c);
        art.props(c, member(cu, "props"), kViewFrame, false);
        art.light(c, "", false);
        out.write(c, "closeups/" + str(cu, "name") + ".png");
    }
    // Each form's inventory icon is a render from the 3D set where the art list names one, else
    // its close-up in small.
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
            if (!art.icon(c, str(icon, "closeup"))) {
                Canvas fresh(kIconPixels, kIconPixels);
                c = std::move(fresh);
                c.fillRect(8, 8, kIconPixels - 16, kIconPixels - 16, Rgb{0.98, 0.96, 0.9}, 1, 14);
                art.props(c, member(*it->second, "props"), iconFrame, false);
            }
            out.write(c, "icons/" + str(icon, "object") + ".png");
        }
    }
}

// The game's name over the title picture, one picture per language, in a serif face that has
// the language's letters.
void drawTitleNames(const json& texts, Writer& out) {
    struct Language {
        const char* code;
        const char* family;
    };
    const Language languages[] = {{"en", "DejaVu Serif"},
                                  {"ja", "Noto Serif CJK JP"},
                                  {"ko", "Noto Serif CJK KR"},
                                  {"zh", "Noto Serif CJK TC"}};
    const json name = member(member(texts, "texts"), "story.title");
    for (auto& l : languages) {
        std::string text = str(name, l.code);
        if (text.empty()) {
            std::fprintf(stderr, "pictures: texts.json, story.title: no \"%s\" name\n", l.code);
            out.fail();
            continue;
        }
        out.write(paintedTitleName(text, l.family), std::string("title_name_") + l.code + ".png");
    }
}

// The house's own advertisements as the settings list them (ads.house.adverts): each one's
// banner square and full-screen picture, drawn from its icons in its colour.
void drawAdverts(const json& settings, ArtSets& sets, bool withSets, Writer& out) {
    const json adverts = member(member(member(settings, "ads"), "house"), "adverts");
    if (!adverts.is_array()) return;
    std::uint32_t seed = 1;
    for (auto& a : adverts) {
        std::string name = str(a, "name");
        const json colour = member(a, "colour");
        std::vector<std::string> icons;
        if (const json list = member(a, "icons"); list.is_array())
            for (auto& i : list)
                if (i.is_string()) icons.push_back(i.get<std::string>());
        if (name.empty() || !colour.is_array() || colour.size() != 3 || icons.empty()) {
            std::fprintf(stderr,
                         "pictures: settings.json, ads.house.adverts \"%s\": expected a name, a "
                         "colour and icons\n",
                         name.c_str());
            out.fail();
            continue;
        }
        for (auto& icon : icons)
            if (withSets && !sets.hasIcon(icon)) {
                std::fprintf(stderr,
                             "pictures: settings.json, ads.house.adverts \"%s\": no icon "
                             "\"%s\" in the art set\n",
                             name.c_str(), icon.c_str());
                out.fail();
            }
        Rgb c{colour[0].get<double>(), colour[1].get<double>(), colour[2].get<double>()};
        out.write(paintedAdvertBanner(sets, c, icons), "ads/" + name + "_banner.png");
        out.write(paintedAdvertFull(sets, c, icons, seed++), "ads/" + name + "_full.png");
    }
}

void drawInterface(ArtSets& sets, Writer& out) {
    out.write(arrow(ArrowDir::Left), "ui/arrow_left.png");
    out.write(arrow(ArrowDir::Right), "ui/arrow_right.png");
    out.write(arrow(ArrowDir::Back), "ui/arrow_back.png");
    out.write(arrow(ArrowDir::Up), "ui/arrow_up.png");
    // At the size of the largest dial (152 x 216 canvas pixels).
    for (int d = 0; d <= 9; ++d)
        out.write(paintedDigit(d, 152, 216), "digits/" + std::to_string(d) + ".png");
    out.write(slot(), "ui/slot.png");
    out.write(selectionFrame(), "ui/frame.png");
    out.write(closeButton(), "ui/close.png");
    // Buttons and the window panel at the largest size the scenes show them on a phone with
    // three device pixels to a CSS pixel (1170 across the 1080 pixel canvas), so they stay sharp.
    out.write(paintedButton("indigo", 900, 144), "ui/button.png");
    out.write(paintedButton("paper", 900, 144), "ui/button_light.png");
    out.write(paintedOpenButton(sets, 306, 144), "ui/button_open.png");
    out.write(paintedOpenButton(sets, 166, 190), "ui/button_open_tall.png");
    out.write(paintedButton("gold", 160, 392), "ui/button_look.png");
    out.write(paintedWindow(1170, 2080), "ui/window.png");
    out.write(paintedSplash(sets), "splash.png");
    out.write(paintedTitle(sets), "title.png");
    out.write(paintedGameOver(), "gameover.png");
    out.write(paintedEnding1(sets), "ending1.png");
    out.write(paintedEnding2(sets), "ending2.png");
    out.write(loadingIcon(), "ui/loading.png");
    out.write(offlineLamp(), "ui/offline.png");
}

// Props may carry words only where the world has writing, and be drawn only as things the tool
// draws; the room map is refused otherwise.
bool checkLabels(const json& views, const json& closeups, const json& art) {
    std::vector<std::string> problems;
    auto add = [&](const std::vector<std::string>& more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    if (auto& list = member(views, "views"); list.is_array())
        for (auto& v : list) {
            std::string where = "views.json, view " + member(v, "n").dump();
            add(labelProblems(member(v, "props"), where));
            add(drawnKindProblems(member(v, "props"), where));
            if (auto& ov = member(v, "overlays"); ov.is_array())
                for (auto& o : ov) {
                    add(labelProblems(member(o, "props"), where + ", overlay " + str(o, "name")));
                    add(drawnKindProblems(member(o, "props"),
                                          where + ", overlay " + str(o, "name")));
                }
        }
    if (auto& list = member(closeups, "closeups"); list.is_array())
        for (auto& c : list) {
            add(labelProblems(member(c, "props"), "closeups.json, close-up " + str(c, "name")));
            add(drawnKindProblems(member(c, "props"), "closeups.json, close-up " + str(c, "name")));
        }
    add(drawnKindProblems(art));
    for (auto& p : problems)
        std::fprintf(stderr, "pictures: %s\n", p.c_str());
    return problems.empty();
}

// Every colour a clue is written in has a pattern of its own (for colour-blind players).
bool checkColourClues(const json& views, const json& closeups, const json& art) {
    Palette palette(member(views, "palette"));
    std::vector<std::string> problems;
    auto add = [&](const json& props, const std::string& where) {
        auto more = colourClueProblems(props, palette, art, where);
        problems.insert(problems.end(), more.begin(), more.end());
    };
    if (auto& list = member(views, "views"); list.is_array())
        for (auto& v : list) {
            std::string where = "views.json, view " + member(v, "n").dump();
            add(member(v, "props"), where);
            if (auto& ov = member(v, "overlays"); ov.is_array())
                for (auto& o : ov)
                    add(member(o, "props"), where + ", overlay " + str(o, "name"));
        }
    if (auto& list = member(closeups, "closeups"); list.is_array())
        for (auto& c : list)
            add(member(c, "props"), "closeups.json, close-up " + str(c, "name"));
    for (auto& p : problems)
        std::fprintf(stderr, "pictures: %s\n", p.c_str());
    return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--contact-sheet")
        return writeContactSheets(argv[2], argv[3], argc == 5 ? fs::path(argv[4]) : fs::path()) ? 0
                                                                                                : 1;
    if (argc == 7 && std::string(argv[1]) == "--sequence-sheets")
        return writeSequenceSheets(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6])) ? 0 : 1;
    if (argc != 3 && argc != 4) {
        std::fprintf(
            stderr,
            "usage: pictures ROOMS_DIR OUT_DIR [ART_SETS_DIR]\n"
            "       pictures --contact-sheet PICTURES_DIR OUT_DIR [SCREENSHOTS_DIR]\n"
            "       pictures --sequence-sheets PICTURES_DIR OUT_DIR NAME TITLE PER_SHEET\n");
        return 2;
    }
    fs::path rooms = argv[1];
    bool ok = true;
    json views = readJson(rooms / "views.json", ok);
    json closeups = readJson(rooms / "closeups.json", ok);
    json inventory = readJson(rooms / "inventory.json", ok);
    json artList = readJson(rooms / "art.json", ok);
    json texts = readJson(rooms / "texts.json", ok);
    json settings = readJson(rooms / ".." / "settings.json", ok);
    if (!ok || !checkLabels(views, closeups, artList) ||
        !checkColourClues(views, closeups, artList))
        return 1;
    ArtSets sets(argc == 4 ? fs::path(argv[3]) : fs::path());
    Palette palette(member(views, "palette"));
    Illustrator art(artList, palette, sets);
    Writer out(argv[2]);
    drawViews(views, art, out);
    drawCloseUps(closeups, inventory, art, out);
    drawInterface(sets, out);
    drawTitleNames(texts, out);
    drawAdverts(settings, sets, argc == 4, out);
    for (auto& b : art.blurred())
        std::fprintf(stderr, "pictures: not sharp: %s\n", b.c_str());
    if (!art.blurred().empty()) out.fail();
    out.flush();
    // Cairo and fontconfig keep font caches for the life of the process; hand them back so a
    // leak check of the tool sees only its own memory.
    cairo_debug_reset_static_data();
    FcFini();
    if (out.failed()) return 1;
    std::printf("pictures: %d files, %ju bytes\n", out.count(), out.bytes());
    return 0;
}
