#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backends/web/store_document.hpp"
#include "engine/core/log.hpp"
#include "engine/store/store.hpp"

namespace engine::web {

// The store in the browser's localStorage: every key in one JSON object under one storage
// key, written with one setItem per commit, so a save is all or nothing. A full or disabled
// storage fails the commit with the browser's reason; the game keeps running.
//
// One tab owns the store: the page takes the site's store lock before the game starts, and a
// tab that finds it held reads the save but keeps nothing (health().otherCopy). Beneath the
// lock, every save carries a generation number under kGenerationKey: a save that finds a
// generation it did not write (another tab saved since this one read the store) is refused,
// as kOtherCopySaved, and so is every later one of this tab.
class LocalStorageBackend final : public StoreBackend {
  public:
    static constexpr const char* kStorageKey = "roomescape.store";
    // Where an unreadable stored text is kept aside, rather than being overwritten.
    static constexpr const char* kSetAsideKey = "roomescape.store.unreadable";
    // The key in the stored object that counts the saves.
    static constexpr const char* kGenerationKey = "generation";

    explicit LocalStorageBackend(Log& log);

    std::optional<int> read(std::string_view key) override;
    bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                    std::string& error) override;
    StoreHealth health() const override { return m_health; }

  private:
    StoreDocument m_document;
    StoreHealth m_health;
    int m_generation = 0;  // the generation this tab read or last wrote
};

}  // namespace engine::web
