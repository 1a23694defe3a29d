// The yardstick of the game's start-up: the least an SDL2 program does to show a window of
// the same size. It opens the window, presents one cleared frame and quits; with a number of
// seconds after the size it stays that long instead, waiting for events as a still window
// does (the yardstick of the game's idle cost). With "sound" after the seconds it also keeps a
// sound device playing silence, in the layout the game mixes in, the least any program that
// plays music costs.
// Usage: bare_window WIDTH HEIGHT [IDLE_SECONDS [sound]]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void SDLCALL silence(void*, Uint8* out, int bytes) {
    std::memset(out, 0, static_cast<std::size_t>(bytes));
}
}  // namespace

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 540;
    int h = argc > 2 ? std::atoi(argv[2]) : 960;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // The same mark the game leaves at its first frame, for the benchmark that waits for it.
    std::fputs("bare_window: first frame shown\n", stderr);
    SDL_AudioDeviceID sound = 0;
    if (argc > 4 && std::strcmp(argv[4], "sound") == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = silence;
        sound = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (sound != 0) SDL_PauseAudioDevice(sound, 0);
    }
    if (argc > 3) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(std::atof(argv[3]) * 1000);
        SDL_Event event;
        bool quit = false;
        while (!quit && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
            if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) quit = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_RenderClear(renderer);
                SDL_RenderPresent(renderer);
            }
        }
    }
    if (sound != 0) SDL_CloseAudioDevice(sound);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
