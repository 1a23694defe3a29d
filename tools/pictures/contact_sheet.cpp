/*
 * Tiles folders of PNG files onto labelled contact sheets and encodes the sheets as WebP. A Sheet
 * describes one output: its folders, tile width and optional crop. writeSheet gathers the files of
 * those folders and hands them to writeTiles, which loads, crops, lays out and encodes them.
 * writeContactSheets works through a fixed list of sheets and chooses between drawn pictures and
 * screenshots for views and close-ups, while writeSequenceSheets cuts one folder into numbered
 * parts and calls writeTiles directly. A sheet that fails does not stop the ones after it; the
 * results are joined into one bool.
 */
#include "tools/pictures/contact_sheet.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"

namespace pictures {

namespace fs = std::filesystem;

namespace {

// file and title are borrowed pointers, so a caller that builds them from std::string must keep
// those strings alive until the sheet is written.
struct Sheet {
    const char* file;
    const char* title;
    std::vector<std::string> folders;  // relative to the pictures' folder; "" is the top level
    int tile;                          // the tile's width in pixels
    // The part of each picture shown (x, y, width, height); a width of 0 shows it whole.
    int crop[4] = {0, 0, 0, 0};
};

// Screenshots of the game are 1080 x 1920; the room view with its caption band lies at y 270.
constexpr int kViewArea[4] = {0, 270, 1080, 1080};

// Takes ownership of the surface and hands it back untouched when the crop's width is not
// positive.
Surface cropped(Surface whole, const int (&crop)[4]) {
    if (crop[2] <= 0) return whole;
    Surface part(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, crop[2], crop[3]));
    cairo_t* cr = cairo_create(part.get());
    // The negative offset moves the crop's corner to 0, 0: with kViewArea the picture is drawn 270
    // pixels higher, so its rows 270 to 1349 fill the 1080 rows of the part. Where the source does
    // not reach, the part stays transparent.
    cairo_set_source_surface(cr, whole.get(), -crop[0], -crop[1]);
    cairo_paint(cr);
    cairo_destroy(cr);
    return part;
}

std::vector<fs::path> picturesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    // With an error code, a folder that cannot be opened gives no entries instead of an exception,
    // and writeTiles then leaves the sheet out.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path());
    // The order of a directory iterator is unspecified; sorting makes the sheets repeatable. It
    // compares text, so 10.png comes before 9.png.
    std::sort(out.begin(), out.end());
    return out;
}

// One sheet of the given pictures in order, each tile named by its file's name.
bool writeTiles(const std::vector<fs::path>& files, const Sheet& sheet, const fs::path& outDir) {
    // No pictures is a success without a file. It also keeps columns at 1 or more, which the
    // division for the rows needs.
    if (files.empty()) return true;
    const int columns = std::min<int>(10, static_cast<int>(files.size()));
    const int tile = sheet.tile, gap = 8, labelH = 18, head = 44;
    // Rounded up: 23 pictures in 10 columns give (23 + 9) / 10 = 3 rows.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    // Every tile keeps its picture's shape; the row is as tall as the tallest tile in the sheet.
    int tileH = 0;
    std::vector<Surface> images;
    for (auto& f : files) {
        Surface s(cairo_image_surface_create_from_png(f.string().c_str()));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contact sheet: cannot read %s\n", f.string().c_str());
            return false;
        }
        // Cropped before it is measured, so that the tile height follows the part that is shown.
        s = cropped(std::move(s), sheet.crop);
        double w = cairo_image_surface_get_width(s.get()),
               h = cairo_image_surface_get_height(s.get());
        // The height is capped at twice the tile's width; a taller picture is shrunk to fit by the
        // scale below.
        tileH = std::max(tileH, static_cast<int>(tile * std::min(h / w, 2.0)));
        images.push_back(std::move(s));
    }
    // Ten columns of 150 make 8 + 10 * 158 = 1588 across; three rows of 150 make 44 + 3 * 176 + 8
    // = 580 down.
    Canvas c(gap + columns * (tile + gap), head + rows * (tileH + labelH + gap) + gap);
    c.fillRect(0, 0, c.width(), c.height(), Rgb{0.12, 0.12, 0.14});
    c.text(std::string(sheet.title) + " (" + std::to_string(files.size()) + ")", c.width() / 2.0,
           head / 2.0, 22, Rgb{1, 1, 1}, true, c.width() - 20);
    cairo_t* cr = c.cr();
    for (std::size_t i = 0; i < images.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        double x = gap + col * (tile + gap), y = head + row * (tileH + labelH + gap);
        double w = cairo_image_surface_get_width(images[i].get());
        double h = cairo_image_surface_get_height(images[i].get());
        // The smaller ratio keeps the whole picture inside the tile; a picture smaller than its
        // tile is enlarged.
        double scale = std::min(tile / w, tileH / h);
        // A checkerboard shows where a picture is transparent.
        for (int cy = 0; cy * 8 < tileH; ++cy)
            for (int cx = 0; cx * 8 < tile; ++cx)
                c.fillRect(x + cx * 8, y + cy * 8, std::min(8.0, tile - cx * 8.0),
                           std::min(8.0, tileH - cy * 8.0),
                           (cx + cy) % 2 ? Rgb{0.3, 0.3, 0.32} : Rgb{0.24, 0.24, 0.26});
        cairo_save(cr);
        cairo_translate(cr, x + (tile - w * scale) / 2, y + (tileH - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, images[i].get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        c.text(files[i].stem().string(), x + tile / 2.0, y + tileH + labelH / 2.0 + 1, 12,
               Rgb{0.85, 0.85, 0.85}, false, tile);
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    fs::path out = outDir / sheet.file;
    if (!encodeWebp(c.cr() ? cairo_get_target(c.cr()) : nullptr, out, 72)) {
        std::fprintf(stderr, "contact sheet: cannot write %s\n", out.string().c_str());
        return false;
    }
    std::printf("contact sheet: %s, %zu pictures\n", out.string().c_str(), files.size());
    return true;
}

bool writeSheet(const Sheet& sheet, const fs::path& root, const fs::path& outDir) {
    std::vector<fs::path> files;
    for (auto& f : sheet.folders) {
        // picturesIn does not descend, so the top level brings in none of the subfolders'
        // pictures.
        auto more = picturesIn(f.empty() ? root : root / f);
        files.insert(files.end(), more.begin(), more.end());
    }
    return writeTiles(files, sheet, outDir);
}

}  // namespace

bool writeContactSheets(const fs::path& picturesDir, const fs::path& outDir,
                        const fs::path& screenshotsDir) {
    // With the game's screenshots of every view and close-up, those sheets show them as the game
    // does (its words set at run time, the overlays of a new game, the caption band); without, the
    // pictures as drawn.
    auto shown = [&](const char* folder) {
        std::error_code ec;
        return !screenshotsDir.empty() && fs::is_directory(screenshotsDir / folder, ec);
    };
    bool ok = true;
    for (const char* folder : {"views", "closeups", "views-ja", "closeups-ja"}) {
        if (!shown(folder)) continue;
        std::string name = folder, japanese = name.ends_with("-ja") ? " (Japanese)" : "";
        Sheet sheet{nullptr, nullptr, {folder}, 150, {}};
        std::copy(std::begin(kViewArea), std::end(kViewArea), sheet.crop);
        std::string file = name + ".webp",
                    title = (name.starts_with("views") ? "Room views" : "Close-ups") +
                            std::string(" as the game shows them") + japanese;
        sheet.file = file.c_str();
        sheet.title = title.c_str();
        // The call stands before ok, so that && still runs it after an earlier sheet has failed.
        ok = writeSheet(sheet, screenshotsDir, outDir) && ok;
    }
    // The screenshot sheets use the same file names, views.webp and closeups.webp. An empty name
    // skips the drawn sheet, which would otherwise overwrite the one just written.
    const bool views = !shown("views"), closeups = !shown("closeups");
    const Sheet sheets[] = {
        {views ? "views.webp" : "", "Room views", {"views"}, 150},
        {"overlays.webp", "Pictures over the views", {"overlays"}, 150},
        {closeups ? "closeups.webp" : "", "Close-ups", {"closeups"}, 150},
        {"items.webp", "Items", {"icons"}, 96},
        {"screens.webp", "Title, its name in each language, splash, endings, game over", {""}, 200},
        {"adverts.webp", "House advertisements: banner squares and full screens", {"ads"}, 200},
        {"interface.webp", "Windows, buttons, arrows, digits", {"ui", "digits"}, 110},
    };
    for (auto& s : sheets)
        if (*s.file) ok = writeSheet(s, picturesDir, outDir) && ok;
    // The windows as the game shows them, from screenshots of the running game.
    if (!screenshotsDir.empty())
        ok = writeSheet(Sheet{"windows.webp", "Windows in the game", {""}, 180}, screenshotsDir,
                        outDir) &&
             ok;
    return ok;
}

bool writeSequenceSheets(const fs::path& dir, const fs::path& outDir, const std::string& name,
                         const std::string& title, int perSheet) {
    auto files = picturesIn(dir);
    if (files.empty() || perSheet < 1) {
        std::fprintf(stderr, "contact sheet: no pictures in %s\n", dir.string().c_str());
        return false;
    }
    const int sheets = (static_cast<int>(files.size()) + perSheet - 1) / perSheet;
    bool ok = true;
    for (int k = 0; k < sheets; ++k) {
        auto from = files.begin() + k * perSheet;
        // The last part may be shorter: 25 files at 10 to a sheet give parts of 10, 10 and 5.
        std::vector<fs::path> part(from,
                                   from + std::min<std::ptrdiff_t>(perSheet, files.end() - from));
        std::string file = name + "-" + std::to_string(k + 1) + ".webp";
        std::string heading = title + ", " + std::to_string(k + 1) + " of " +
                              std::to_string(sheets) + ": " + part.front().stem().string() +
                              " to " + part.back().stem().string();
        ok = writeTiles(part, Sheet{file.c_str(), heading.c_str(), {}, 150}, outDir) && ok;
    }
    return ok;
}

}  // namespace pictures
