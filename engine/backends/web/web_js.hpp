#pragma once
// The page's side of the browser backend (web_library.js). Strings cross as UTF-8; a char*
// that a function returns was made with malloc and belongs to the caller (see takeJsString).
#include <string>

extern "C" {
// Storage: the stored text of a key, or null when missing; *status is 1 read, 0 missing,
// -1 storage unavailable (the reason is then the returned text).
char* re_js_storage_get(const char* key, int* status);
// Null when the text is stored, otherwise the reason (a full or disabled storage).
char* re_js_storage_set(const char* key, const char* text);
// Whether this tab owns the store (the page holds the site's store lock until it goes): 1 it
// does, 0 another tab of the game holds it, -1 the browser cannot tell (no Web Locks).
int re_js_store_owner();

// Platform: a JSON object {"language","userAgent","android","online","fullScreen"}.
char* re_js_system_info();
int re_js_open_page(const char* url);
void re_js_set_full_screen(int on);
void re_js_quit();
// The frame loop (re_web_frame): 1 at the display's frames, 2 every `ms` by a timer, 0 none.
void re_js_loop(int mode, int ms);
void re_js_log(int error, const char* text);

// Scenes: 1 when the scene's file and its first view's pictures are here; otherwise starts
// fetching them.
int re_js_scene_ready(const char* name);
// The scene that comes next, told as the one before begins to fade out: the page hands over
// its file (fetching it first if need be) and decodes its first view meanwhile.
void re_js_expect_scene(const char* name);
// 1 while the last frame drew pictures that have not arrived (the page fetches them first).
int re_js_view_waiting();

// Sound through Web Audio.
void re_js_audio_play(int voice, const char* path, int loop, float volume);
void re_js_audio_stop(int voice);
void re_js_audio_volume(int voice, float volume);
int re_js_audio_playing(int voice);

// Drawing on the 2D canvas. Canvas items are in the 1080 x 1920 canvas units, mapped by the
// letterbox; screen items in the canvas element's pixels.
void re_js_frame_begin(float scale, float offsetX, float offsetY);
void re_js_draw_picture(int screenSpace, const char* path, float x, float y, float w, float h,
                        float rotation, float r, float g, float b, float a, int preserveAspect);
void re_js_draw_text(int screen, const char* text, float x, float y, float w, float h,
                     float rotation, float r, float g, float b, float a, int fontSize, int align,
                     int bold);
void re_js_draw_rect(int screenSpace, float x, float y, float w, float h, float r, float g, float b,
                     float a);
void re_js_frame_end();
// What the scene may show next, likeliest first (a JSON array of picture paths), whenever it
// changes: the page decodes ahead what its budget holds of it.
void re_js_forecast(const char* pathsJson);
// The language the game speaks: the page sets its faces and its `lang` for it.
void re_js_set_language(const char* language);

// A list to choose a drop-down option from; the choice comes back through re_web_choose.
// `marked` is the option to point out (the player's own region), or -1.
void re_js_open_choices(const char* optionsJson, int current, int marked);
// What a screen reader is to be told now (the page's polite live region).
void re_js_speak(const char* text);
}

namespace engine::web {

// Copies a string that the page handed over and frees it.
std::string takeJsString(char* text);

}  // namespace engine::web
