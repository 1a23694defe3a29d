#include "engine/backends/sdl/picture_decoder.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backends/sdl/asset_path.hpp"
#include "engine/picture_header.hpp"

namespace engine::sdl {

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
    // The renderer's own format, so the upload is one copy; a colour key becomes alpha.
    SurfacePtr argb{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    loaded.reset();
    if (!argb) {
        out.error = SDL_GetError();
        return out;
    }
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.width) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.height) * scale)));
    if (scale < 1 && (w < out.width || h < out.height)) {
        SurfacePtr small{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
        // Should the shrinking fail, the picture is drawn from its full size instead.
        if (small && SDL_SoftStretchLinear(argb.get(), nullptr, small.get(), nullptr) == 0)
            argb = std::move(small);
    }
    out.surface = std::move(argb);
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
        for (const std::string& p : paths)
            if (!m_busy.contains(p)) m_queue.emplace_back(p, scale);
    }
    m_wake.notify_all();
}

bool PictureDecoder::pending(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    if (m_busy.contains(path)) return true;
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [&](const auto& q) { return q.first == path; });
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
        if (m_stop) return;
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
