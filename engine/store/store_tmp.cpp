// Stand-in until the real store lands.
#include "engine/store/store.hpp"

namespace engine {
std::optional<int> MemoryStoreBackend::read(std::string_view key) {
    auto it = m_values.find(std::string(key));
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}
bool MemoryStoreBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                    std::string& error) {
    // The failure check comes before the first insertion, so a failed batch leaves m_values as it
    // was.
    if (m_failing) {
        error = "failing";
        return false;
    }
    for (auto& [k, v] : entries)
        m_values[k] = v;
    return true;
}
Store::Store(std::unique_ptr<StoreBackend> backend, Log& log)
    : m_backend(std::move(backend)), m_log(log) {}
int Store::getInt(std::string_view key) const {
    // Uncommitted writes win over the backend, so a value just set reads back before any commit.
    if (auto it = m_pendingIndex.find(std::string(key)); it != m_pendingIndex.end())
        return m_pending[it->second].second;
    return m_backend->read(key).value_or(0);
}
void Store::setInt(std::string_view key, int value) {
    std::string k(key);
    if (auto it = m_pendingIndex.find(k); it != m_pendingIndex.end()) {
        m_pending[it->second].second = value;
    } else {
        // Taken before emplace_back, size() is the position the new pair is about to get. With "a"
        // then "b" set, the index holds 0 and 1; setting "a" again overwrites slot 0 and the batch
        // stays at two pairs.
        m_pendingIndex[k] = m_pending.size();
        m_pending.emplace_back(k, value);
    }
    m_changedSinceAttempt = true;
    if (m_observer.onWrite) m_observer.onWrite(key, value);
}
bool Store::commit() {
    // Cleared before the attempt: when the write fails the pairs stay pending, but commitIfChanged
    // does nothing until another setInt. A direct commit still retries them.
    m_changedSinceAttempt = false;
    if (m_pending.empty()) return true;
    std::string error;
    if (!m_backend->writeBatch(m_pending, error)) {
        m_log.error("store: commit failed: " + error);
        return false;
    }
    // Counted before the clear, because the observer is told how many pairs were written.
    auto n = m_pending.size();
    m_pending.clear();
    m_pendingIndex.clear();
    if (m_observer.onCommit) m_observer.onCommit(n);
    return true;
}
void Store::commitIfChanged() {
    if (m_changedSinceAttempt) commit();
}
std::filesystem::path defaultStorePath() {
    return "store.sqlite3";
}
}  // namespace engine
namespace engine {
struct SqliteStoreBackend::Handles {};
SqliteStoreBackend::~SqliteStoreBackend() = default;
std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::open(const std::filesystem::path&, Log&) {
    return nullptr;
}
std::optional<int> SqliteStoreBackend::read(std::string_view) {
    return std::nullopt;
}
bool SqliteStoreBackend::writeBatch(const std::vector<std::pair<std::string, int>>&, std::string&) {
    return false;
}
}  // namespace engine
