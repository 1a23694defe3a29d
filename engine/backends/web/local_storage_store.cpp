/*
 * Loads the stored document once at construction, answers reads from that copy in memory, and
 * writes the whole document back on each batch.
 */
#include "engine/backends/web/local_storage_store.hpp"

#include "engine/backends/web/web_js.hpp"

namespace engine::web {

LocalStorageBackend::LocalStorageBackend(Log& log) {
    int status = 0;
    std::string text = takeJsString(re_js_storage_get(kStorageKey, &status));
    // A negative status means failure, with the reason in `text`; 0 means nothing is stored yet,
    // which is no error and leaves the document empty.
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
        return;
    }
    if (m_document.skipped() > 0)
        log.error("store: " + std::to_string(m_document.skipped()) +
                  " stored entries are not integers and were ignored");
}

std::optional<int> LocalStorageBackend::read(std::string_view key) {
    // Changes made to the storage after construction, by another tab for example, are not seen
    // here.
    const auto found = m_document.values().find(key);
    if (found == m_document.values().end()) return std::nullopt;
    return found->second;
}

bool LocalStorageBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                     std::string& error) {
    // The new text is built beside the document, which changes only after the browser took the
    // write. A refused save therefore leaves read() giving the old values.
    const std::string text = m_document.textWith(entries);
    std::string failure = takeJsString(re_js_storage_set(kStorageKey, text.c_str()));
    if (!failure.empty()) {
        error = "the browser's storage refused the save (" + failure + ")";
        return false;
    }
    m_document.apply(entries);
    return true;
}

}  // namespace engine::web
