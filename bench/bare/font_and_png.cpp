// The yardstick of the game's start-up and memory with something to show: the bare window
// (bare_window.cpp) that also opens one CJK font and draws a line of it, and decodes one PNG
// (a room view) and draws it, as the least a game showing a room must do.
// Usage: font_and_png FONT PNG WIDTH HEIGHT [IDLE_SECONDS]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: font_and_png FONT PNG WIDTH HEIGHT [IDLE_SECONDS]\n");
        return 2;
    }
    int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "font_and_png: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[1], 32);
    SDL_Surface* picture = IMG_Load(argv[2]);
    if (!renderer || !font || !picture) {
        std::fprintf(stderr, "font_and_png: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* line = TTF_RenderUTF8_Blended(
        font, "Tsuru-no-yu \xe9\xb6\xb4\xe3\x81\xae\xe6\xb9\xaf", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    SDL_Texture* view = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_Rect textRect{10, 10, line ? line->w : 0, line ? line->h : 0};
    SDL_FreeSurface(line);
    SDL_FreeSurface(picture);
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect viewRect{0, (h - w) / 2, w, w};
        SDL_RenderCopy(renderer, view, nullptr, &viewRect);
        SDL_RenderCopy(renderer, text, nullptr, &textRect);
        SDL_RenderPresent(renderer);
    };
    draw();
    // The same mark the game leaves at its first frame, for the benchmark that waits for it.
    std::fputs("font_and_png: first frame shown\n", stderr);
    if (argc > 5) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(std::atof(argv[5]) * 1000);
        SDL_Event event;
        bool quit = false;
        while (!quit && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
            if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) quit = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                draw();
        }
    }
    SDL_DestroyTexture(view);
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
