// The yardstick of a room's frame: the bare window (bare_window.cpp) drawing, every frame, what
// a room shows at most: one square view the canvas's width, and 38 pictures blended over it
// (things, bars, the inventory's slots and items, words), the whole drawn and presented anew
// each frame, a display's period apart, with the game's threads for the software OpenGL driver.
// Prints the median and the 95th percentile of the time from the start of a frame's drawing to
// the end of its present, and the frames over 16.7 ms, as JSON.
// Usage: room_frame PNG WIDTH HEIGHT [FRAMES]
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "bench/bare/bare_common.hpp"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: room_frame PNG WIDTH HEIGHT [FRAMES]\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    const int frames = argc > 4 ? std::max(1, std::atoi(argv[4])) : 300;
    // As the game sets it before anything else starts.
    setenv("LP_NUM_THREADS", "6", 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    bare::Window bare;
    if (!bare.open("room_frame", w, h)) return 1;
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) return bare::Window::failed("room_frame");
    SDL_Renderer* renderer = bare.renderer;
    SDL_Texture* view = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(view, SDL_BLENDMODE_BLEND);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const float s = std::min(static_cast<float>(ow) / 1080.f, static_cast<float>(oh) / 1920.f);
    const float x0 = (static_cast<float>(ow) - 1080 * s) / 2,
                y0 = (static_cast<float>(oh) - 1920 * s) / 2;
    // Where the 38 items lie on the canvas: a bar above and one below, ten slots with their
    // items, things on the view, arrows and words.
    std::vector<SDL_FRect> items;
    items.push_back({0, 0, 1080, 240});
    items.push_back({0, 1560, 1080, 360});
    for (int i = 0; i < 10; ++i) {
        items.push_back({20.f + 105.f * static_cast<float>(i), 1600, 100, 100});
        items.push_back({30.f + 105.f * static_cast<float>(i), 1610, 80, 80});
    }
    for (int i = 0; i < 12; ++i)
        items.push_back({60.f + 80.f * static_cast<float>(i),
                         300.f + 60.f * static_cast<float>(i % 6), 200, 200});
    items.push_back({40, 1380, 140, 140});
    items.push_back({900, 1380, 140, 140});
    items.push_back({0, 60, 1080, 120});
    items.push_back({0, 1460, 1080, 80});
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
    // Frames start a display's period apart, as the game's do: presented back to back, each
    // would wait for the one before to be shown and time the display, not the drawing.
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    Uint64 due = SDL_GetPerformanceCounter();
    for (int f = 0; f < frames; ++f) {
        for (Uint64 now = SDL_GetPerformanceCounter(); now < due;
             now = SDL_GetPerformanceCounter()) {
            const double left = static_cast<double>(due - now) / tick;
            if (left > 2) SDL_Delay(static_cast<Uint32>(left - 1));
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        due = std::max(due + period, start);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureAlphaMod(view, 255);
        const SDL_FRect viewRect{x0, y0 + 240 * s, 1080 * s, 1080 * s};
        SDL_RenderCopyF(renderer, view, nullptr, &viewRect);
        // Blended, a little different each frame, as a frame that moves draws them.
        SDL_SetTextureAlphaMod(view, static_cast<Uint8>(180 + f % 40));
        for (const SDL_FRect& r : items) {
            const SDL_FRect d{x0 + r.x * s, y0 + r.y * s, r.w * s, r.h * s};
            SDL_RenderCopyF(renderer, view, nullptr, &d);
        }
        SDL_RenderPresent(renderer);
        ms.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / tick);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    bare::firstFrameShown("room_frame");
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double m) { return m > 1000.0 / 60; });
    std::printf("{\"frames\":%d,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"over\":%lld}\n", frames,
                sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100],
                static_cast<long long>(over));
    SDL_DestroyTexture(view);
    return 0;
}
