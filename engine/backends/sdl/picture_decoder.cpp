#include "engine/backends/sdl/picture_decoder.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/backends/sdl/asset_path.hpp"
#include "engine/picture_header.hpp"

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

// Shrinks an indexed or 32-bit picture (shrinksAsItIs) to w x h in ARGB8888: each pixel the
// average of the source pixels it covers, colours weighted by their opacity so that
// transparent pixels lend none of their colour to the edges. The source is read once, in rows.
SurfacePtr shrink(SDL_Surface* src, int w, int h) {
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return out;
    const SDL_PixelFormat* f = src->format;
    const bool indexed = f->BytesPerPixel == 1;
    const auto lut = indexed ? paletteColours(src) : std::array<Uint32, 256>{};
    const bool argb = !indexed && f->format == SDL_PIXELFORMAT_ARGB8888;
    const bool alpha = indexed || f->Amask != 0;
    const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
    auto colour = [&](const Uint8* row, int x) -> Uint32 {
        if (indexed) return lut[row[x]];
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        if (argb) return p;
        Uint32 a = alpha ? (p >> as & 0xff) << 24 : 0xff000000u;
        return a | (p >> rs & 0xff) << 16 | (p >> gs & 0xff) << 8 | (p >> bs & 0xff);
    };
    std::vector<int> x0(static_cast<std::size_t>(w) + 1);
    for (int x = 0; x <= w; ++x)
        x0[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{x} * src->w / w);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * 4);
    SDL_LockSurface(src);
    const auto* base = static_cast<const Uint8*>(src->pixels);
    for (int y = 0; y < h; ++y) {
        int y0 = static_cast<int>(std::int64_t{y} * src->h / h);
        int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t{y + 1} * src->h / h));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const Uint8* row = base + static_cast<std::ptrdiff_t>(sy) * src->pitch;
            for (int x = 0; x < w; ++x) {
                std::uint64_t* acc = &sums[static_cast<std::size_t>(x) * 4];
                int end = std::max(x0[static_cast<std::size_t>(x)] + 1,
                                   x0[static_cast<std::size_t>(x) + 1]);
                for (int sx = x0[static_cast<std::size_t>(x)]; sx < end; ++sx) {
                    Uint32 c = colour(row, sx);
                    Uint32 a = c >> 24;
                    acc[0] += a;
                    acc[1] += a * (c >> 16 & 0xff);
                    acc[2] += a * (c >> 8 & 0xff);
                    acc[3] += a * (c & 0xff);
                }
            }
        }
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint64_t* acc = &sums[static_cast<std::size_t>(x) * 4];
            int n = (y1 - y0) * std::max(1, x0[static_cast<std::size_t>(x) + 1] -
                                                x0[static_cast<std::size_t>(x)]);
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
    SDL_UnlockSurface(src);
    return out;
}

}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& assetsDir, const std::string& path,
                             float scale) {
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
    if (!out.surface) out.error = SDL_GetError();
    return out;
}

PictureDecoder::PictureDecoder(std::filesystem::path assetsDir, int threads,
                               std::function<void()> done)
    : m_assetsDir(std::move(assetsDir)), m_doneHook(std::move(done)) {
    // The decoders' libraries start once, here, not racing on a worker's first picture.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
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
