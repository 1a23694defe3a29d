#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/core/log.hpp"
#include "engine/text/font_metrics.hpp"

namespace engine::sdl {

// The face every text is set in: Noto Sans CJK, which covers Latin, Cyrillic, kana, Han and
// Hangul in one file. One font object per weight, resized per text, because the shaped text
// is cached by the painter and sizes change rarely.
class FontLibrary final {
  public:
    // `language` picks the face of the collection whose Han glyphs fit the player's language.
    FontLibrary(Log& log, const std::string& language);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // White text on transparency: the lines the engine's layout chose, `lineHeight` pixels
    // apart, aligned 0 left, 1 centre, 2 right. Nothing when there is no font or no text.
    SurfacePtr render(const std::vector<std::string>& lines, int pixelSize, float lineHeight,
                      bool bold, int align);
    text::FaceGroup faceGroup() const { return m_faceGroup; }
    // Opens the regular face now instead of at the first text (before the first frame, on
    // another thread than the one that draws it). False without a font.
    bool openRegular() { return font(false) != nullptr; }
    // Texts rendered ahead (the first frame's, before the window's painter exists): while
    // keeping, each text rendered is kept as well, and the next render() of the very same
    // text takes the kept one instead of rendering it again.
    void keepRendered(bool keep) { m_keeping = keep; }
    std::size_t keptTexts() const { return m_kept.size(); }
    // Lets go of what was kept and not taken.
    void forgetKept() { m_kept.clear(); }

    // Where the regular face is looked for: RE_FONT, then the places Debian puts it, then the
    // file the build found.
    static std::optional<std::filesystem::path> findRegular();
    static int faceIndexFor(const std::string& language);

  private:
    struct Rendered {
        std::vector<std::string> lines;
        int pixelSize = 0;
        float lineHeight = 0;
        bool bold = false;
        int align = 0;
        friend bool operator==(const Rendered&, const Rendered&) = default;
    };
    TTF_Font* font(bool bold);
    SurfacePtr shape(const std::vector<std::string>& lines, int pixelSize, float lineHeight,
                     bool bold, int align);

    Log& m_log;
    int m_faceIndex;
    text::FaceGroup m_faceGroup;
    bool m_ttfReady = false;
    bool m_looked = false;
    std::optional<std::filesystem::path> m_regularPath;
    FontPtr m_regular, m_bold;
    bool m_boldIsStyled = false;
    bool m_warned = false;
    bool m_keeping = false;
    std::vector<std::pair<Rendered, SurfacePtr>> m_kept;
};

}  // namespace engine::sdl
