// The yardstick of the game's start-up and memory with something to show: the bare window
// (bare_window.cpp) that also opens one CJK font and draws a line of it, and decodes one PNG
// (a room view) and draws it, as the least a game showing a room must do.
// Usage: font_and_png FONT PNG WIDTH HEIGHT [IDLE_SECONDS]
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "bench/bare/bare_common.hpp"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: font_and_png FONT PNG WIDTH HEIGHT [IDLE_SECONDS]\n");
        return 2;
    }
    int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    bare::Window bare;
    if (!bare.open("font_and_png", w, h)) return 1;
    if (TTF_Init() != 0) return bare::Window::failed("font_and_png");
    TTF_Font* font = TTF_OpenFont(argv[1], 32);
    SDL_Surface* picture = IMG_Load(argv[2]);
    if (!font || !picture) {
        bare::Window::failed("font_and_png");
        return 1;
    }
    SDL_Renderer* renderer = bare.renderer;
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
    bare::firstFrameShown("font_and_png");
    if (argc > 5) bare::stayStill(std::atof(argv[5]), draw);
    SDL_DestroyTexture(view);
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
