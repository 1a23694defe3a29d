#pragma once
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/assets.hpp"

namespace engine {

// What the device tells about itself. Backends fill it in; command-line options and scripts
// may override it for testing.
struct SystemInfo {
    // The engine's language names: Japanese, Korean, ChineseTraditional, ChineseSimplified,
    // Russian, English, German, French, ... ("Unknown" when the device does not say).
    std::string language = "English";
    std::string deviceModel = "Unknown";
    // Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, WebGLPlayer, ...
    std::string platform = "LinuxPlayer";
    bool networkReachable = true;
    bool fullScreen = false;
    // The device's region as a two-letter code in capitals ("JP"), empty when it does not say.
    std::string region;
};

// The region of a language tag or locale ("ja-JP", "zh-Hant-TW", "ja_JP.UTF-8" give "JP"):
// its first two-letter subtag after the language; empty when there is none.
inline std::string regionOfTag(std::string_view tag) {
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::size_t at = 0;
    for (int part = 0; at <= tag.size(); ++part) {
        const std::size_t end = std::min(tag.find_first_of("-_", at), tag.size());
        const auto sub = tag.substr(at, end - at);
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (part > 0 && sub.size() == 2 && letter(sub[0]) && letter(sub[1])) {
            std::string out(sub);
            for (char& c : out)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return out;
        }
        at = end + 1;
    }
    return {};
}

// The code of one of the game's four languages, "ja", "ko", "zh" or "en" (for any other), for
// the engine's language name.
inline std::string languageCode(const std::string& language) {
    if (language == "Japanese") return "ja";
    if (language == "Korean") return "ko";
    if (language == "ChineseTraditional") return "zh";
    return "en";
}

// Of one text's four versions, the one in `language`; the English one where that is empty.
inline const std::string& inLanguage(const std::string& language, const std::string& en,
                                     const std::string& ja, const std::string& ko,
                                     const std::string& zh) {
    const std::string code = languageCode(language);
    const std::string& words = code == "ja" ? ja : code == "ko" ? ko : code == "zh" ? zh : en;
    return words.empty() ? en : words;
}

// Sound output of a backend. Voices are small handles; 0 means none.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int play(const AudioClip& clip, bool loop, float volume) = 0;
    // A clip played once over everything else, fire and forget.
    virtual void playOnce(const AudioClip& clip, float volume) { play(clip, false, volume); }
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
};

// The services a backend gives the engine. The engine calls them from its frame only; none of
// them may block.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual SystemInfo& system() = 0;
    virtual AudioOutput& audio() = 0;
    // Opens an http or https address in the system browser; the engine has checked the scheme.
    // True when the request was handed on.
    virtual bool openPage(const std::string& url) = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // Asks the backend to end the application after this frame.
    virtual void quit() = 0;
};

}  // namespace engine
