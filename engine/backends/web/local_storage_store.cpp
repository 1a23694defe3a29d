/*
 * Loads the saved integers once from the browser's storage, answers reads from that copy in
 * memory, and writes the whole text back for each batch. Before a write, the stored generation is
 * compared with the one this tab last read or wrote, and only a match lets the write go on. The
 * copy and the generation change after the storage has taken the text, so a failed save leaves
 * both as they were.
 */
#include "engine/backends/web/local_storage_store.hpp"

#include "engine/backends/web/web_js.hpp"

namespace engine::web {

namespace {
// A store without the key counts as generation 0, the same as an empty one.
int generationOf(const StoreDocument& document) {
    const auto found = document.values().find(LocalStorageBackend::kGenerationKey);
    return found == document.values().end() ? 0 : found->second;
}
}  // namespace

LocalStorageBackend::LocalStorageBackend(Log& log) {
    if (re_js_store_owner() == 0) {
        m_health = {false, "the game is open in another tab", {}, true};
        log.error(
            "store: the game is open in another tab; this tab reads the save but keeps "
            "nothing");
    }
    int status = 0;
    std::string text = takeJsString(re_js_storage_get(kStorageKey, &status));
    // With a negative status the text is the browser's reason, not a stored value.
    if (status < 0) {
        log.error("store: the browser's storage cannot be used (" + text +
                  "); progress will not be kept");
        return;
    }
    if (status == 0) return;
    std::string error;
    if (!m_document.parse(text, error)) {
        // Keep the player's old text where a later look can find it; start afresh.
        std::string aside = takeJsString(re_js_storage_set(kSetAsideKey, text.c_str()));
        log.error("store: " + error + "; it was set aside under \"" + kSetAsideKey +
                  "\" and an empty store started" +
                  (aside.empty() ? std::string() : " (setting it aside failed: " + aside + ")"));
        // m_generation stays 0 on this path. writeBatch() also counts unreadable text as 0, so the
        // next save matches and replaces it.
        return;
    }
    if (m_document.skipped() > 0)
        log.error("store: " + std::to_string(m_document.skipped()) +
                  " stored entries are not integers and were ignored");
    m_generation = generationOf(m_document);
}

std::optional<int> LocalStorageBackend::read(std::string_view key) {
    const auto found = m_document.values().find(key);
    if (found == m_document.values().end()) return std::nullopt;
    return found->second;
}

bool LocalStorageBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                     std::string& error) {
    if (!m_health.keeps) {
        error = "progress cannot be kept: " + m_health.problem;
        return false;
    }
    // What another tab may have saved since: a generation this tab did not write means this
    // tab's values are older than that save, and writing them would undo it unseen.
    int status = 0;
    const std::string now = takeJsString(re_js_storage_get(kStorageKey, &status));
    if (status < 0) {
        error = "the browser's storage cannot be used (" + now + ")";
        return false;
    }
    int found = 0;
    // An absent or unreadable text leaves `found` at 0. If the storage was cleared after this tab
    // read generation 5, 0 differs from 5 and the save is refused.
    if (status == 1) {
        StoreDocument stored;
        std::string unreadable;
        if (stored.parse(now, unreadable)) found = generationOf(stored);
    }
    if (found != m_generation) {
        error = std::string(kOtherCopySaved) + " (the store is at generation " +
                std::to_string(found) + ", this tab read " + std::to_string(m_generation) + ")";
        return false;
    }
    std::vector<std::pair<std::string, int>> withGeneration = entries;
    // Wraps past the largest int, as a count that only has to differ.
    const int next = static_cast<int>(static_cast<unsigned>(m_generation) + 1u);
    // The generation travels in the same text as the values, so they land together or not at all.
    withGeneration.emplace_back(kGenerationKey, next);
    const std::string text = m_document.textWith(withGeneration);
    std::string failure = takeJsString(re_js_storage_set(kStorageKey, text.c_str()));
    if (!failure.empty()) {
        error = "the browser's storage refused the save (" + failure + ")";
        return false;
    }
    m_document.apply(withGeneration);
    m_generation = next;
    return true;
}

}  // namespace engine::web
