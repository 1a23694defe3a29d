#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

// The game's settings file (settings.json in the assets folder): page addresses, advertising
// identifiers and the like, looked up by dotted key ("pages.forumBoard"). The file is read once;
// a missing file, a broken file or a missing key is logged, naming the file and the key, and
// reads as nothing, so a bad settings file costs a link or an advertisement, never the game.
class Settings final {
  public:
    Settings(std::filesystem::path file, Log& log);

    // The text under the key; empty, logged once per key, when there is none.
    std::string text(std::string_view key) const;
    // A number under the key, for values that have a default: a missing key is not an error,
    // one of the wrong kind is.
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    // The value under the key as it stands in the file (a list or a section); null when none.
    const nlohmann::json* value(std::string_view key) const { return find(key); }

    bool loaded() const { return m_loaded; }
    const std::string& fileName() const { return m_name; }

  private:
    const nlohmann::json* find(std::string_view key) const;
    void complain(std::string_view key, const std::string& what) const;

    std::string m_name;
    Log& m_log;
    nlohmann::json m_doc;
    bool m_loaded = false;
    mutable std::set<std::string, std::less<>> m_reported;
};

}  // namespace engine
