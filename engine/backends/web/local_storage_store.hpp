#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backends/web/store_document.hpp"
#include "engine/log.hpp"
#include "engine/store/store.hpp"

namespace engine::web {

// The store in the browser's localStorage: every key in one JSON object under one storage
// key, written with one setItem per commit, so a save is all or nothing. A full or disabled
// storage fails the commit with the browser's reason; the game keeps running.
class LocalStorageBackend final : public StoreBackend {
  public:
    static constexpr const char* kStorageKey = "roomescape.store";
    // Where an unreadable stored text is kept aside, rather than being overwritten.
    static constexpr const char* kSetAsideKey = "roomescape.store.unreadable";

    explicit LocalStorageBackend(Log& log);

    std::optional<int> read(std::string_view key) override;
    bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                    std::string& error) override;

  private:
    StoreDocument m_document;
};

}  // namespace engine::web
