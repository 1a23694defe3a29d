#include "engine/store/store.hpp"

#include <cstdlib>
#include <string>

namespace engine {

// The fallback for any backend: one virtual read() per key, so a repeated key is simply read
// again. The SQLite backend also comes here for short lists and when its pass over the table
// breaks off.
std::vector<std::optional<int>> StoreBackend::readMany(const std::vector<std::string>& keys) {
    std::vector<std::optional<int>> values;
    values.reserve(keys.size());
    for (const std::string& key : keys)
        values.push_back(read(key));
    return values;
}

std::optional<int> MemoryStoreBackend::read(std::string_view key) {
    const auto found = m_values.find(std::string(key));
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

bool MemoryStoreBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                    std::string& error) {
    // Checked before the first entry is stored, so a failing batch leaves the map untouched.
    if (m_failing) {
        error = "the memory store is set to fail";
        return false;
    }
    for (const auto& [key, value] : entries)
        m_values[key] = value;
    return true;
}

Store::Store(std::unique_ptr<StoreBackend> backend, Log& log)
    : m_backend(std::move(backend)), m_log(log) {}

int Store::getInt(std::string_view key) const {
    // A write still waiting for its commit is what the game last said, so it wins over the
    // stored value.
    if (!m_pending.empty()) {
        const auto found = m_pendingIndex.find(std::string(key));
        if (found != m_pendingIndex.end()) return m_pending[found->second].second;
    }
    return m_backend->read(key).value_or(0);
}

std::vector<int> Store::getInts(const std::vector<std::string>& keys) const {
    std::vector<int> values(keys.size(), 0);
    std::vector<std::string> stored;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (const auto found = m_pendingIndex.find(keys[i]); found != m_pendingIndex.end()) {
            values[i] = m_pending[found->second].second;
        } else {
            // Remembers where each backend answer belongs. With keys a, b, c and only b waiting,
            // stored is a, c and where is 0, 2, so read[1] lands in values[2].
            stored.push_back(keys[i]);
            where.push_back(i);
        }
    }
    if (stored.empty()) return values;
    const std::vector<std::optional<int>> read = m_backend->readMany(stored);
    for (std::size_t j = 0; j < where.size() && j < read.size(); ++j)
        values[where[j]] = read[j].value_or(0);
    return values;
}

// Tells a stored 0 from a missing key, which getInt() cannot.
bool Store::has(std::string_view key) const {
    if (m_pendingIndex.count(std::string(key)) > 0) return true;
    return m_backend->read(key).has_value();
}

void Store::setInt(std::string_view key, int value) {
    std::string name(key);
    const auto found = m_pendingIndex.find(name);
    if (found != m_pendingIndex.end()) {
        // Written twice before a commit: the later value replaces the earlier one in place, so
        // the batch keeps the order in which keys were first touched.
        m_pending[found->second].second = value;
    } else {
        // The size before the append is the new entry's position: with two waiting, the third gets
        // 2. This must come before the next line, which moves name away.
        m_pendingIndex.emplace(name, m_pending.size());
        m_pending.emplace_back(std::move(name), value);
    }
    m_changedSinceAttempt = true;
    if (m_observer.onWrite) m_observer.onWrite(key, value);
}

std::uint64_t Store::handOver(const std::vector<std::pair<std::string, int>>& batch) {
    const std::uint64_t number = ++m_lastBatch;
    for (const auto& entry : batch)
        m_carriedBy[entry.first] = number;
    return number;
}

bool Store::lastToCarry(const std::string& key, std::uint64_t batch) {
    const auto found = m_carriedBy.find(key);
    if (found == m_carriedBy.end() || found->second != batch) return false;
    m_carriedBy.erase(found);
    return true;
}

bool Store::commit() {
    m_changedSinceAttempt = false;
    if (m_pending.empty()) return true;

    // A batch handed over earlier may still fail after this one: it must not put its older
    // values back over these.
    const std::uint64_t number = handOver(m_pending);
    std::string error;
    const bool stored = m_backend->writeBatch(m_pending, error);
    for (const auto& entry : m_pending)
        lastToCarry(entry.first, number);
    if (!stored) {
        if (error.starts_with(kOtherCopySaved)) m_otherCopy = true;
        if (error.empty()) error = "no reason given";
        m_log.error("store: commit of " + std::to_string(m_pending.size()) +
                    " keys failed: " + error);
        m_lastCommitFailed = true;
        return false;
    }
    m_lastCommitFailed = false;

    const std::size_t keys = m_pending.size();
    m_pending.clear();
    m_pendingIndex.clear();
    if (m_observer.onCommit) m_observer.onCommit(keys);
    return true;
}

void Store::commitThen(std::function<void(bool stored)> done) {
    m_changedSinceAttempt = false;
    if (m_pending.empty()) {
        if (done) done(true);
        return;
    }
    auto batch = std::move(m_pending);
    m_pending.clear();
    m_pendingIndex.clear();
    const std::size_t keys = batch.size();
    const std::uint64_t number = handOver(batch);
    // The batch is copied for the case it fails: its writes then wait again.
    auto copy = batch;
    m_backend->writeBatchThen(std::move(batch), [this, keys, number, copy = std::move(copy),
                                                 done = std::move(done)](bool stored,
                                                                         const std::string& why) {
        m_lastCommitFailed = !stored;
        // Which of its keys no later batch carried; those are forgotten as carried now.
        std::vector<bool> last(copy.size());
        for (std::size_t i = 0; i < copy.size(); ++i)
            last[i] = lastToCarry(copy[i].first, number);
        if (stored) {
            if (m_observer.onCommit) m_observer.onCommit(keys);
        } else {
            if (why.starts_with(kOtherCopySaved)) m_otherCopy = true;
            m_log.error("store: commit of " + std::to_string(keys) +
                        " keys failed: " + (why.empty() ? std::string("no reason given") : why));
            // Back in front of what was written since, unless written anew or carried by a
            // later batch (stored or still on its way): nothing is lost, nothing newer undone.
            std::vector<std::pair<std::string, int>> again;
            for (std::size_t i = 0; i < copy.size(); ++i)
                if (last[i] && !m_pendingIndex.count(copy[i].first)) again.push_back(copy[i]);
            for (auto& entry : m_pending)
                again.push_back(std::move(entry));
            m_pending = std::move(again);
            m_pendingIndex.clear();
            for (std::size_t i = 0; i < m_pending.size(); ++i)
                m_pendingIndex.emplace(m_pending[i].first, i);
        }
        if (done) done(stored);
    });
}

void Store::commitIfChanged() {
    if (m_changedSinceAttempt) commitThen({});
}

std::filesystem::path defaultStorePath() {
    const std::filesystem::path tail = std::filesystem::path("roomescape") / "store.sqlite3";
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / tail;
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        home != nullptr && home[0] != '\0' ? std::filesystem::path(home) : std::filesystem::path();
    // Without a usable HOME the base is empty and the path is relative to the working directory.
    return base / ".local" / "share" / tail;
}

}  // namespace engine
