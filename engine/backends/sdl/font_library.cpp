#include "engine/backends/sdl/font_library.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace engine::sdl {

namespace {
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
// Large enough for the first open; every text sets its own size.
constexpr int kOpenSize = 32;
}  // namespace

FontLibrary::FontLibrary(Log& log, const std::string& language)
    : m_log(log), m_faceIndex(faceIndexFor(language)) {
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) m_log.error(std::string("text drawing unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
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
            m_regularPath.reset();
            return nullptr;
        }
    }
    if (!bold) return m_regular.get();
    if (!m_bold && !m_boldIsStyled) {
        auto boldPath = m_regularPath->parent_path() / "NotoSansCJK-Bold.ttc";
        if (isFile(boldPath))
            m_bold.reset(TTF_OpenFontIndex(boldPath.c_str(), kOpenSize, m_faceIndex));
        // Without the bold file the regular face is emboldened.
        m_boldIsStyled = !m_bold;
    }
    return m_bold ? m_bold.get() : m_regular.get();
}

SurfacePtr FontLibrary::render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                               int align) {
    if (utf8.empty() || pixelSize <= 0) return nullptr;
    TTF_Font* f = font(bold);
    if (!f) return nullptr;
    TTF_SetFontSize(f, std::clamp(pixelSize, 1, 1000));
    TTF_SetFontStyle(f, bold && m_boldIsStyled ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white,
                                                static_cast<Uint32>(std::max(wrapWidth, 0))));
    return s;
}

}  // namespace engine::sdl
