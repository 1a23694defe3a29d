#pragma once
#include <string>

namespace engine {

// A picture file of the game's data, by its path below the assets folder (the backends refuse
// any other path; the country flags are linked or packed in below it). Empty: no picture.
struct Picture {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const Picture&, const Picture&) = default;
};

// A sound file of the game's data, by its path below the assets folder.
struct AudioClip {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
