#include "engine/backends/sdl/picture_decoder.hpp"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/backends/sdl/asset_path.hpp"
#include "engine/drawing/picture_header.hpp"

namespace engine::sdl {

namespace {

// The colours of an indexed picture as ARGB, its colour key (if any) transparent.
std::array<Uint32, 256> paletteColours(SDL_Surface* s) {
    std::array<Uint32, 256> lut{};
    const SDL_Palette* p = s->format->palette;
    for (int i = 0; p && i < p->ncolors && i < 256; ++i) {
        const SDL_Color& c = p->colors[i];
        lut[static_cast<std::size_t>(i)] =
            Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | Uint32{c.b};
    }
    Uint32 key = 0;
    if (SDL_GetColorKey(s, &key) == 0 && key < 256) lut[key] &= 0x00ffffffu;
    return lut;
}

// A 32-bit picture whose channels are whole bytes in any order, without a colour key: it
// shrinks straight from its own pixels, without a full-size copy in ARGB first (a window
// picture of 1170 x 2080 is 9.3 MiB more).
bool shrinksAsItIs(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel == 1) return true;
    if (f->BytesPerPixel != 4 || SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return false;
    auto byteMask = [](Uint32 m) {
        return m == 0xffu || m == 0xff00u || m == 0xff0000u || m == 0xff000000u;
    };
    return byteMask(f->Rmask) && byteMask(f->Gmask) && byteMask(f->Bmask) &&
           (f->Amask == 0 || byteMask(f->Amask));
}

// Shrinks a picture to w x h in ARGB8888, fed its rows top to bottom: each pixel the average
// of the source pixels it covers, colours weighted by their opacity so that transparent pixels
// lend none of their colour to the edges. Holds one row of sums, never the whole source.
class RowShrinker {
  public:
    RowShrinker(int srcW, int srcH, SDL_Surface* out)
        : m_srcH(srcH),
          m_w(out->w),
          m_h(out->h),
          m_out(out),
          m_x0(static_cast<std::size_t>(m_w) + 1),
          m_sums(static_cast<std::size_t>(m_w) * 4) {
        for (int x = 0; x <= m_w; ++x)
            m_x0[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{x} * srcW / m_w);
        startRow();
    }
    // The next source row, its pixels as ARGB through colour(x).
    template <class Colour>
    void addRow(Colour colour) {
        if (m_y >= m_h) return;
        for (int x = 0; x < m_w; ++x) {
            std::uint64_t* acc = &m_sums[static_cast<std::size_t>(x) * 4];
            int end = std::max(m_x0[static_cast<std::size_t>(x)] + 1,
                               m_x0[static_cast<std::size_t>(x) + 1]);
            for (int sx = m_x0[static_cast<std::size_t>(x)]; sx < end; ++sx) {
                Uint32 c = colour(sx);
                Uint32 a = c >> 24;
                acc[0] += a;
                acc[1] += a * (c >> 16 & 0xff);
                acc[2] += a * (c >> 8 & 0xff);
                acc[3] += a * (c & 0xff);
            }
        }
        if (++m_sy == m_y1) {
            finishRow();
            ++m_y;
            startRow();
        }
    }

  private:
    void startRow() {
        m_y0 = static_cast<int>(std::int64_t{m_y} * m_srcH / m_h);
        m_y1 = std::max(m_y0 + 1, static_cast<int>(std::int64_t{m_y + 1} * m_srcH / m_h));
        std::fill(m_sums.begin(), m_sums.end(), 0);
    }
    void finishRow() {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_out->pixels) +
                                              static_cast<std::ptrdiff_t>(m_y) * m_out->pitch);
        for (int x = 0; x < m_w; ++x) {
            const std::uint64_t* acc = &m_sums[static_cast<std::size_t>(x) * 4];
            int n = (m_y1 - m_y0) * std::max(1, m_x0[static_cast<std::size_t>(x) + 1] -
                                                    m_x0[static_cast<std::size_t>(x)]);
            if (acc[0] == 0) {
                dst[x] = 0;
                continue;
            }
            auto channel = [&](std::uint64_t v) {
                return static_cast<Uint32>((v + acc[0] / 2) / acc[0]);
            };
            Uint32 a = static_cast<Uint32>((acc[0] + static_cast<std::uint64_t>(n) / 2) /
                                           static_cast<std::uint64_t>(n));
            dst[x] = a << 24 | channel(acc[1]) << 16 | channel(acc[2]) << 8 | channel(acc[3]);
        }
    }

    int m_srcH, m_w, m_h;
    SDL_Surface* m_out;
    std::vector<int> m_x0;
    std::vector<std::uint64_t> m_sums;
    int m_y = 0, m_sy = 0, m_y0 = 0, m_y1 = 0;
};

// Shrinks an indexed or 32-bit picture (shrinksAsItIs) to w x h in ARGB8888.
SurfacePtr shrink(SDL_Surface* src, int w, int h) {
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return out;
    const SDL_PixelFormat* f = src->format;
    const bool indexed = f->BytesPerPixel == 1;
    const auto lut = indexed ? paletteColours(src) : std::array<Uint32, 256>{};
    const bool argb = !indexed && f->format == SDL_PIXELFORMAT_ARGB8888;
    const bool alpha = indexed || f->Amask != 0;
    const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
    RowShrinker shrinker(src->w, src->h, out.get());
    SDL_LockSurface(src);
    const auto* base = static_cast<const Uint8*>(src->pixels);
    for (int sy = 0; sy < src->h; ++sy) {
        const Uint8* row = base + static_cast<std::ptrdiff_t>(sy) * src->pitch;
        shrinker.addRow([&](int x) -> Uint32 {
            if (indexed) return lut[row[x]];
            Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
            if (argb) return p;
            Uint32 a = alpha ? (p >> as & 0xff) << 24 : 0xff000000u;
            return a | (p >> rs & 0xff) << 16 | (p >> gs & 0xff) << 8 | (p >> bs & 0xff);
        });
    }
    SDL_UnlockSurface(src);
    return out;
}

// A PNG read row by row straight into its shrunk copy, so that the picture is never whole in
// memory at its own size (a room view kept as RGBA is 4.5 MiB, the window's picture 9.3 MiB).
// Its colours come out as SDL_image's would: palettes and their transparency expanded, 16-bit
// channels cut to 8, grey turned to RGB, no gamma applied.
struct PngRead {
    char error[200] = "";
};

void pngError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->error, sizeof read->error, "%s", message);
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// False with the reason in `read.error`, or `whole` when the file must be read whole (it is
// interlaced, or not drawn smaller than it is made).
// Only plain data lives in this frame: a libpng error jumps back to its start.
bool shrinkPngRows(std::FILE* file, PngRead& read, int& width, int& height, float scale,
                   SurfacePtr& out, std::vector<Uint8>& row, bool& whole) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    whole = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || (w >= width && h >= height);
    if (whole) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int type = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        std::snprintf(read.error, sizeof read.error, "unexpected PNG row layout");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        std::snprintf(read.error, sizeof read.error, "%s", SDL_GetError());
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    row.resize(static_cast<std::size_t>(width) * 4);
    RowShrinker shrinker(width, height, out.get());
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        const Uint8* px = row.data();
        shrinker.addRow([px](int x) -> Uint32 {
            const Uint8* p = px + static_cast<std::ptrdiff_t>(x) * 4;
            return Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | Uint32{p[2]};
        });
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Whether every pixel of a 32-bit ARGB picture is opaque.
bool everyPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        Uint32 all = 0xff000000u;
        for (int x = 0; x < s->w; ++x)
            all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}
}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& assetsDir, const std::string& path,
                             float scale, PictureReading reading) {
    DecodedPicture out;
    out.scale = scale;
    auto file = assetFile(assetsDir, path);
    std::string why;
    if (!file) {
        out.error = "not a path below the assets folder";
        return out;
    }
    if (!readPictureHeader(*file, why)) {
        out.error = why;
        return out;
    }
    // A PNG drawn smaller than it is made is shrunk as it is read. One that libpng refuses is
    // read whole below by SDL_image, and refused there with SDL_image's reason.
    if (reading == PictureReading::Rows && scale < 1 && file->extension() == ".png") {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file->c_str(), "rb"),
                                                          &std::fclose);
        PngRead read;
        SurfacePtr shrunk;
        std::vector<Uint8> row;
        bool whole = false;
        if (f && shrinkPngRows(f.get(), read, out.width, out.height, scale, shrunk, row, whole)) {
            out.surface = std::move(shrunk);
            out.opaque = everyPixelOpaque(out.surface.get());
            return out;
        }
    }
    SurfacePtr loaded{IMG_Load(file->c_str())};
    if (!loaded) {
        out.error = IMG_GetError();
        return out;
    }
    out.width = loaded->w;
    out.height = loaded->h;
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.width) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.height) * scale)));
    const bool smaller = scale < 1 && (w < out.width || h < out.height);
    // An indexed or 32-bit picture shrinks straight from its own pixels; any other becomes the
    // renderer's own format first (a colour key turning into alpha), so that the upload is one
    // copy.
    if (!(smaller && shrinksAsItIs(loaded.get())) &&
        loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!loaded) {
            out.error = SDL_GetError();
            return out;
        }
    }
    out.surface = smaller ? shrink(loaded.get(), w, h) : std::move(loaded);
    if (!out.surface)
        out.error = SDL_GetError();
    else
        out.opaque = everyPixelOpaque(out.surface.get());
    return out;
}

bool pictureTrace() {
    static const bool on = [] {
        const char* v = std::getenv("RE_PICTURE_TRACE");
        return v && *v && std::string_view(v) != "0";
    }();
    return on;
}

void holdPixelFormats() {
    static const bool held = [] {
        for (Uint32 format :
             {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
              SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24})
            (void)SDL_AllocFormat(format);
        return true;
    }();
    (void)held;
}

PictureDecoder::PictureDecoder(std::filesystem::path assetsDir, int threads,
                               std::function<void()> done)
    : m_assetsDir(std::move(assetsDir)), m_doneHook(std::move(done)) {
    // The decoders' libraries start once, here, not racing on a worker's first picture.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    holdPixelFormats();
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (auto& t : m_threads)
        t.join();
}

void PictureDecoder::want(const std::vector<std::string>& paths, float scale) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        // Not again what is being decoded or was just done and not yet taken.
        for (const std::string& p : paths)
            if (!m_busy.contains(p) && std::none_of(m_done.begin(), m_done.end(),
                                                    [&](const auto& d) { return d.first == p; }))
                m_queue.emplace_back(p, scale);
    }
    m_wake.notify_all();
}

bool PictureDecoder::idle() const {
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && m_busy.empty() && m_done.empty();
}

std::vector<std::pair<std::string, DecodedPicture>> PictureDecoder::takeDone() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_done, {});
}

std::size_t PictureDecoder::decodes() const {
    std::lock_guard lock(m_mutex);
    return m_decodes;
}

std::unordered_set<std::string> PictureDecoder::decodedPictures() const {
    std::lock_guard lock(m_mutex);
    return m_decoded;
}

DecodedPicture PictureDecoder::waitFor(const std::string& path, float scale) {
    std::unique_lock lock(m_mutex);
    auto takeIt = [&]() -> std::optional<DecodedPicture> {
        for (auto it = m_done.begin(); it != m_done.end(); ++it)
            if (it->first == path && it->second.scale == scale) {
                DecodedPicture d = std::move(it->second);
                m_done.erase(it);
                return d;
            }
        return std::nullopt;
    };
    m_finished.wait(lock, [&] { return !m_busy.contains(path); });
    if (auto d = takeIt()) return std::move(*d);
    std::erase_if(m_queue, [&](const auto& q) { return q.first == path; });
    ++m_decodes;
    m_decoded.insert(path);
    if (pictureTrace())
        std::fprintf(stderr, "roomescape: picture decoded (waited for): %s\n", path.c_str());
    lock.unlock();
    return decodePicture(m_assetsDir, path, scale);
}

void PictureDecoder::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop) {
            // What SDL keeps for this thread (its error text) goes with it: SDL frees it only
            // for threads of its own making.
            SDL_TLSCleanup();
            return;
        }
        auto [path, scale] = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy.insert(path);
        lock.unlock();
        DecodedPicture d = decodePicture(m_assetsDir, path, scale);
        lock.lock();
        ++m_decodes;
        m_decoded.insert(path);
        if (pictureTrace()) std::fprintf(stderr, "roomescape: picture decoded: %s\n", path.c_str());
        m_busy.erase(path);
        m_done.emplace_back(std::move(path), std::move(d));
        m_finished.notify_all();
        if (m_doneHook) {
            lock.unlock();
            m_doneHook();
            lock.lock();
        }
    }
}

}  // namespace engine::sdl
