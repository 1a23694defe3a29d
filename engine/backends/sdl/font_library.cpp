/*
 * Opens the SDL_ttf faces on first use and turns laid-out lines into one white ARGB surface. A
 * render() call looks among the kept texts first, then goes to shape(), which gets its face from
 * font(), sets size and style on it and composes the lines. The faces and the kept list change
 * during these calls without a lock, so calls from different threads must not overlap.
 */
#include "engine/backends/sdl/font_library.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine::sdl {

namespace {
// A path that cannot be examined counts as no file: the overload taking an error code does not
// throw.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
// Large enough for the first open; every text sets its own size.
constexpr int kOpenSize = 32;
}  // namespace

FontLibrary::FontLibrary(Log& log, const std::string& language)
    : m_log(log), m_faceIndex(faceIndexFor(language)), m_faceGroup(text::faceGroupFor(language)) {
    // A failure here is not fatal: font() then returns null and every render() gives nothing.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) m_log.error(std::string("text drawing unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // The fonts must close before TTF_Quit(); left to member destruction they would close after
    // it.
    m_regular.reset();
    m_bold.reset();
    if (m_ttfReady) TTF_Quit();
}

// The faces of the collection in their order in the file: Japanese, Korean, Simplified and
// Traditional Chinese.
int FontLibrary::faceIndexFor(const std::string& language) {
    if (language == "Korean") return 1;
    if (language == "ChineseSimplified") return 2;
    if (language == "ChineseTraditional") return 3;
    return 0;
}

std::optional<std::filesystem::path> FontLibrary::findRegular() {
    // An unset or empty variable, or one that names no file, falls through to the known places.
    if (const char* env = std::getenv("RE_FONT"); env && *env && isFile(env))
        return std::filesystem::path(env);
    for (const char* known : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                              "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
                              "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
                              "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"})
        if (isFile(known)) return std::filesystem::path(known);
#ifdef RE_FONT_FILE
    if (isFile(RE_FONT_FILE)) return std::filesystem::path(RE_FONT_FILE);
#endif
    return std::nullopt;
}

TTF_Font* FontLibrary::font(bool bold) {
    if (!m_ttfReady) return nullptr;
    if (!m_looked) {
        // Set before the search, so a failed search is logged once and not repeated for each text.
        m_looked = true;
        m_regularPath = findRegular();
        if (!m_regularPath) {
            m_log.error(
                "no Noto Sans CJK font found (install fonts-noto-cjk or set RE_FONT): "
                "texts are not drawn");
            return nullptr;
        }
    }
    if (!m_regularPath) return nullptr;
    if (!m_regular) {
        m_regular.reset(TTF_OpenFontIndex(m_regularPath->c_str(), kOpenSize, m_faceIndex));
        // A single-face font file has only face 0.
        if (!m_regular) m_regular.reset(TTF_OpenFontIndex(m_regularPath->c_str(), kOpenSize, 0));
        if (!m_regular) {
            if (!m_warned)
                m_log.error("cannot open the font " + m_regularPath->string() + ": " +
                            TTF_GetError());
            m_warned = true;
            // Without a path, later calls stop at the check above and do not try the file again.
            m_regularPath.reset();
            return nullptr;
        }
    }
    if (!bold) return m_regular.get();
    if (!m_bold && !m_boldIsStyled) {
        // The bold file is looked for only beside the regular one. Either outcome ends the search:
        // m_bold is set, or m_boldIsStyled is.
        auto boldPath = m_regularPath->parent_path() / "NotoSansCJK-Bold.ttc";
        if (isFile(boldPath))
            m_bold.reset(TTF_OpenFontIndex(boldPath.c_str(), kOpenSize, m_faceIndex));
        // Without the bold file the regular face is emboldened.
        m_boldIsStyled = !m_bold;
    }
    return m_bold ? m_bold.get() : m_regular.get();
}

SurfacePtr FontLibrary::render(const std::vector<std::string>& lines, int pixelSize,
                               float lineHeight, bool bold, int align) {
    // The usual case skips building a key, which would copy all the lines.
    if (m_kept.empty() && !m_keeping) return shape(lines, pixelSize, lineHeight, bold, align);
    Rendered key{lines, pixelSize, lineHeight, bold, align};
    auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return k.first == key; });
    if (kept != m_kept.end()) {
        // Moved out before the erase destroys the entry; a kept text is handed over once.
        SurfacePtr s = std::move(kept->second);
        m_kept.erase(kept);
        return s;
    }
    SurfacePtr s = shape(lines, pixelSize, lineHeight, bold, align);
    if (!m_keeping || !s) return s;
    // The caller gets a copy; the text itself waits for the one who draws it for good.
    SurfacePtr copy(SDL_DuplicateSurface(s.get()));
    m_kept.emplace_back(std::move(key), std::move(s));
    return copy;
}

SurfacePtr FontLibrary::shape(const std::vector<std::string>& lines, int pixelSize,
                              float lineHeight, bool bold, int align) {
    if (lines.empty() || pixelSize <= 0) return nullptr;
    TTF_Font* f = font(bold);
    if (!f) return nullptr;
    // Size and style stay on the font object, so each text sets both. When bold is styled, both
    // weights share the regular face, and a plain text after a bold one has to reset it.
    TTF_SetFontSize(f, std::clamp(pixelSize, 1, 1000));
    TTF_SetFontStyle(f, bold && m_boldIsStyled ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    // The layout measured without kerning; the glyphs keep to its widths.
    TTF_SetFontKerning(f, 0);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SurfacePtr> shaped;
    int width = 0;
    for (const std::string& line : lines) {
        // An empty line holds its place with a null entry, so the index still gives the line's
        // height on the surface.
        shaped.emplace_back(line.empty() ? nullptr
                                         : TTF_RenderUTF8_Blended(f, line.c_str(), white));
        if (shaped.back()) width = std::max(width, shaped.back()->w);
    }
    const int glyphHeight = TTF_FontHeight(f);
    // Each line's glyph box centred on its line, the lines centred on the whole.
    const float extra = static_cast<float>(glyphHeight) - lineHeight;
    const int height = static_cast<int>(
        std::ceil(lineHeight * static_cast<float>(lines.size()) + std::max(extra, 0.f)));
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // Transparent white, not transparent black: blending mixes in the colour underneath, and black
    // would darken the soft glyph edges.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        SDL_Surface* s = shaped[i].get();
        if (!s) continue;
        int x = align == 0 ? 0 : align == 2 ? width - s->w : (width - s->w) / 2;
        float top = std::max(extra, 0.f) / 2 + lineHeight * static_cast<float>(i) +
                    (lineHeight - static_cast<float>(glyphHeight)) / 2;
        SDL_Rect at{x, static_cast<int>(std::lround(top)), s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, out.get(), &at);
    }
    return out;
}

}  // namespace engine::sdl
