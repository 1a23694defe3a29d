// The yardstick of the game's start-up: the least an SDL2 program does to show a window of
// the same size. It opens the window, presents one cleared frame and quits; with a number of
// seconds after the size it stays that long instead, waiting for events as a still window
// does (the yardstick of the game's idle cost). With "sound" after the seconds it also keeps a
// sound device playing silence, in the layout the game mixes in, the least any program that
// plays music costs.
// Usage: bare_window WIDTH HEIGHT [IDLE_SECONDS [sound]]
#include <cstring>

#include "bench/bare/bare_common.hpp"

namespace {
void SDLCALL silence(void*, Uint8* out, int bytes) {
    std::memset(out, 0, static_cast<std::size_t>(bytes));
}
}  // namespace

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 540;
    int h = argc > 2 ? std::atoi(argv[2]) : 960;
    bare::Window bare;
    if (!bare.open("bare_window", w, h)) return 1;
    auto draw = [&] {
        SDL_RenderClear(bare.renderer);
        SDL_RenderPresent(bare.renderer);
    };
    SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
    draw();
    bare::firstFrameShown("bare_window");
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
    if (argc > 3) bare::stayStill(std::atof(argv[3]), draw);
    if (sound != 0) SDL_CloseAudioDevice(sound);
    return 0;
}
