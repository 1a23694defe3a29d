/*
 * Builds the list of sound files on the first call and returns that same list from then on. Each
 * entry pairs a file name with a function, so no audio is rendered until a caller invokes it with
 * a sample rate.
 */
#include "tools/sounds/catalog.hpp"

#include <cstdio>

#include "tools/sounds/ambience.hpp"
#include "tools/sounds/effects.hpp"
#include "tools/sounds/songs.hpp"

namespace sounds {

namespace {

std::string effectName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "se%02d.wav", n);
    return name;
}

SoundFile song(std::string name, Song (*compose)()) {
    return {std::move(name), Kind::Music,
            [compose](int rate) { return renderSong(compose(), rate); }};
}

}  // namespace

const std::vector<SoundFile>& catalog() {
    static const std::vector<SoundFile> files = [] {
        std::vector<SoundFile> all;
        // The lambda takes n by value because it outlives the loop; n = 7 gives se07.wav, made by
        // makeEffect(7, rate).
        for (int n = 0; n < kEffectCount; ++n)
            all.push_back(
                {effectName(n), Kind::Effect, [n](int rate) { return makeEffect(n, rate); }});
        all.push_back(song("bgm_title.wav", songs::title));
        all.push_back(song("bgm_room.wav", songs::room));
        all.push_back(song("bgm_ending1.wav", songs::ending1));
        all.push_back(song("bgm_ending2.wav", songs::ending2));
        all.push_back({"amb_water.wav", Kind::Ambience, waterLoop});
        all.push_back({"amb_waterfall.wav", Kind::Ambience, waterfallLoop});
        return all;
    }();
    return files;
}

}  // namespace sounds
