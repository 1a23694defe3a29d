#pragma once
// What the bare yardsticks share: the window the game would open (same size, same flags, a
// GPU renderer with vsync), the mark the benchmarks wait for, and the wait of a still window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace bare {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    // SDL's video (and events) with the window and its renderer; false, said on standard
    // error under `name`, when any of it fails.
    bool open(const char* name, int w, int h) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return failed(name);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = window ? SDL_CreateRenderer(window, -1,
                                               SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                          : nullptr;
        return renderer ? true : failed(name);
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    static bool failed(const char* name) {
        std::fprintf(stderr, "%s: %s\n", name, SDL_GetError());
        return false;
    }
};

// The same mark the game leaves at its first frame, for the benchmarks that wait for it.
inline void firstFrameShown(const char* name) {
    std::fprintf(stderr, "%s: first frame shown\n", name);
}

// Waits for events as a still window does, `seconds` long or until asked to quit, drawing
// again whenever the window is uncovered.
template <class Draw>
void stayStill(double seconds, Draw draw) {
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
    SDL_Event event;
    bool quit = false;
    while (!quit && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
}

}  // namespace bare
