/*
 * Works out facts about the machine: the player's language from the locale variables, the device's
 * model from text files under sys, and whether a network interface has a usable address. A locale
 * string is cut into lower-case parts, and the first part is looked up in a table of the engine's
 * language names. An empty language means the locale names none and the next variable is tried,
 * while "Unknown" is a final answer. Missing information ends in "Unknown" or false, never in an
 * error, and nothing is kept between calls.
 */
#include "engine/backends/sdl/system_probe.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace engine::sdl {

namespace {

// The views point at string literals, which live as long as the program. Codes must be lower case,
// because the lookup compares them with lowered text.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes (with the old and the three-letter forms locales still use) to the engine's
// names. Chinese is decided by its region or script, below.
constexpr std::array kLanguages{
    LanguageName{"af", "Afrikaans"},     LanguageName{"ar", "Arabic"},
    LanguageName{"eu", "Basque"},        LanguageName{"be", "Belarusian"},
    LanguageName{"bg", "Bulgarian"},     LanguageName{"ca", "Catalan"},
    LanguageName{"cs", "Czech"},         LanguageName{"da", "Danish"},
    LanguageName{"nl", "Dutch"},         LanguageName{"en", "English"},
    LanguageName{"et", "Estonian"},      LanguageName{"fo", "Faroese"},
    LanguageName{"fi", "Finnish"},       LanguageName{"fr", "French"},
    LanguageName{"de", "German"},        LanguageName{"el", "Greek"},
    LanguageName{"he", "Hebrew"},        LanguageName{"iw", "Hebrew"},
    LanguageName{"hi", "Hindi"},         LanguageName{"hu", "Hungarian"},
    LanguageName{"is", "Icelandic"},     LanguageName{"id", "Indonesian"},
    LanguageName{"in", "Indonesian"},    LanguageName{"it", "Italian"},
    LanguageName{"ja", "Japanese"},      LanguageName{"ko", "Korean"},
    LanguageName{"lv", "Latvian"},       LanguageName{"lt", "Lithuanian"},
    LanguageName{"nb", "Norwegian"},     LanguageName{"nn", "Norwegian"},
    LanguageName{"no", "Norwegian"},     LanguageName{"pl", "Polish"},
    LanguageName{"pt", "Portuguese"},    LanguageName{"ro", "Romanian"},
    LanguageName{"ru", "Russian"},       LanguageName{"sr", "SerboCroatian"},
    LanguageName{"hr", "SerboCroatian"}, LanguageName{"bs", "SerboCroatian"},
    LanguageName{"sh", "SerboCroatian"}, LanguageName{"sk", "Slovak"},
    LanguageName{"sl", "Slovenian"},     LanguageName{"es", "Spanish"},
    LanguageName{"sv", "Swedish"},       LanguageName{"th", "Thai"},
    LanguageName{"tr", "Turkish"},       LanguageName{"uk", "Ukrainian"},
    LanguageName{"vi", "Vietnamese"},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holding a non-ASCII byte can have.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Traditional characters are written in Taiwan, Hong Kong and Macau, or where the locale
// names the script outright.
bool traditionalChinese(const std::vector<std::string>& parts) {
    // Starts after the language code itself: "zh_TW" is split into "zh" and "tw" and matches,
    // "zh_CN" does not. An "@Hant" modifier arrives as the last part.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto& p = parts[i];
        if (p == "tw" || p == "hk" || p == "mo" || p == "hant") return true;
    }
    return false;
}

std::string trimmed(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c) && c != 0; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() turns the reverse iterator into the position just after the last kept character. A
    // string of only spaces is already empty here, and the erase does nothing.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// A file that is missing or cannot be read gives an empty string, which meaningful() turns down.
std::string readFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    return trimmed(line);
}

// Firmware often ships with placeholders where the maker never filled the name in.
bool meaningful(const std::string& name) {
    // The whole name must equal a filler, in any case: "None" is turned down, a longer name that
    // contains it is kept.
    if (name.empty()) return false;
    auto l = lower(name);
    for (std::string_view filler :
         {"to be filled by o.e.m.", "system product name", "system manufacturer", "default string",
          "not applicable", "not specified", "none", "unknown", "o.e.m.", "oem"})
        if (l == filler) return false;
    return true;
}

}  // namespace

// Returns an empty string when the locale names no language, and "Unknown" when it names one
// outside the table. "pt_BR.UTF-8" is cut to "pt_BR", split into "pt" and "br", and gives
// "Portuguese".
std::string languageOfLocale(std::string_view locale) {
    // Drop the codeset and the modifier: "ja_JP.UTF-8@x" -> "ja_JP"; but "@Hant" style script
    // modifiers still count for Chinese.
    std::string modifier;
    // The modifier follows the codeset, so it is taken off first; cutting at the dot first would
    // lose it.
    if (auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = lower(locale.substr(at + 1));
        locale = locale.substr(0, at);
    }
    if (auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    // Tested after the cuts, so that "C.UTF-8" counts as plain "C".
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};

    std::vector<std::string> parts;
    std::string current;
    for (char c : locale) {
        if (c == '_' || c == '-') {
            parts.push_back(lower(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no separator after it. Pushing it here also means there is at least one
    // part, which front() below relies on.
    parts.push_back(lower(current));
    if (!modifier.empty()) parts.push_back(modifier);

    const std::string& code = parts.front();
    if (code == "zh" || code == "zho" || code == "chi")
        return traditionalChinese(parts) ? "ChineseTraditional" : "ChineseSimplified";
    for (const auto& l : kLanguages)
        if (l.code == code) return std::string(l.name);
    return "Unknown";
}

// Only the first entry of LANGUAGE is used: "de:en" gives German. Unset variables and those naming
// no language pass the question on, but a language outside the table ends the search with
// "Unknown".
std::string languageFromEnvironment(const EnvLookup& getenv) {
    if (const char* list = getenv("LANGUAGE")) {
        std::string_view v(list);
        auto first = v.substr(0, v.find(':'));
        if (auto name = languageOfLocale(first); !name.empty()) return name;
    }
    // The usual POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(var);
        if (!v) continue;
        if (auto name = languageOfLocale(v); !name.empty()) return name;
    }
    return "Unknown";
}

std::string languageFromEnvironment() {
    return languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

// Both sources are looked up below sysRoot, so a directory with the same layout can stand in for
// the real root.
std::string deviceModel(const std::filesystem::path& sysRoot) {
    const auto dmi = sysRoot / "sys/class/dmi/id";
    std::string product = readFirstLine(dmi / "product_name");
    if (meaningful(product)) {
        std::string vendor = readFirstLine(dmi / "sys_vendor");
        // "Dell Inc." makes the "Dell XPS 13": its name is there already.
        std::string maker = lower(vendor.substr(0, vendor.find_first_of(" ,.")));
        if (meaningful(vendor) && lower(product).find(maker) == std::string::npos)
            return vendor + " " + product;
        return product;
    }
    // Device tree strings end in a NUL, which trimmed() drops.
    std::string board = readFirstLine(sysRoot / "sys/firmware/devicetree/base/model");
    // Reached only when the DMI product name is absent or a filler.
    if (meaningful(board)) return board;
    return "Unknown";
}

bool anyUsableAddress(const ifaddrs* list) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs() may list an interface without an address.
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        // Loopback never leaves the machine, and an interface must be both up and running to
        // count.
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        if (a->ifa_addr->sa_family == AF_INET) return true;
        if (a->ifa_addr->sa_family == AF_INET6) {
            // A link-local address alone reaches no further than the cable.
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) return true;
        }
    }
    return false;
}

// Looks only at the local interfaces and sends nothing, so true means an address is there, not
// that a server answers. A failed query counts as no network.
bool networkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool usable = anyUsableAddress(list);
    // The list belongs to the caller and is freed only after its last use.
    freeifaddrs(list);
    return usable;
}

}  // namespace engine::sdl
