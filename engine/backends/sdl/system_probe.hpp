#pragma once
// What a Linux desktop tells about itself: the player's language, the machine's model and
// whether any network is there. Each probe has a pure core so that it can be checked without
// the machine it runs on.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct ifaddrs;

namespace engine::sdl {

// The engine's language name of a POSIX locale such as "ja_JP.UTF-8", "zh_TW", "zh-Hant",
// "pt_BR.utf8@euro". "Unknown" when the language is not one the engine names; empty when the
// value says nothing ("", "C", "POSIX").
std::string languageOfLocale(std::string_view locale);

// The language the environment asks for: LANGUAGE (its first entry), then LC_ALL,
// LC_MESSAGES, LANG, the first that names a language. "Unknown" when none does.
using EnvLookup = std::function<const char*(const char*)>;
std::string languageFromEnvironment(const EnvLookup& getenv);
std::string languageFromEnvironment();

// The machine's model as its firmware names it, below `sysRoot` (normally "/"): the DMI
// product name (with the vendor in front when the name does not carry it), or a device
// tree's model on boards without DMI. "Unknown" when neither says anything useful.
std::string deviceModel(const std::filesystem::path& sysRoot = "/");

// True when some interface other than loopback is up and running with an IPv4 address or a
// routable IPv6 address.
bool anyUsableAddress(const ifaddrs* list);
bool networkReachable();

}  // namespace engine::sdl
