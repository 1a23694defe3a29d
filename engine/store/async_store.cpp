/*
 * Puts a writer thread in front of another store, so that callers queue batches instead of waiting
 * for them to be written. Batches pass from m_queue through run() to m_finished, and deliver()
 * then runs their callbacks on the thread that calls it. Until then m_handedOver answers reads
 * with the queued values. That map has no lock and the writer never touches it, so reads, writes
 * and delivery belong on one thread.
 */
#include "engine/store/async_store.hpp"

namespace engine {

AsyncStoreBackend::AsyncStoreBackend(std::unique_ptr<StoreBackend> inner)
    : m_inner(std::move(inner)), m_writer([this] { run(); }) {}

AsyncStoreBackend::~AsyncStoreBackend() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_writer.join();  // the writer empties its queue first
}

void AsyncStoreBackend::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // Unlocked during the write so that more batches can be queued meanwhile; m_busy keeps
        // waiters from taking an empty queue for finished work.
        lock.unlock();
        {
            std::lock_guard inner(m_innerMutex);
            job.stored = m_inner->writeBatch(job.entries, job.error);
        }
        lock.lock();
        m_busy = false;
        m_finished.push_back(std::move(job));
        if (m_queue.empty()) m_idle.notify_all();
    }
}

std::optional<int> AsyncStoreBackend::read(std::string_view key) {
    if (auto found = m_handedOver.find(std::string(key)); found != m_handedOver.end())
        return found->second.second;
    std::lock_guard inner(m_innerMutex);
    return m_inner->read(key);
}

std::vector<std::optional<int>> AsyncStoreBackend::readMany(const std::vector<std::string>& keys) {
    std::vector<std::optional<int>> values(keys.size());
    std::vector<std::string> asked;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (auto found = m_handedOver.find(keys[i]); found != m_handedOver.end()) {
            values[i] = found->second.second;
        } else {
            asked.push_back(keys[i]);
            where.push_back(i);
        }
    }
    if (asked.empty()) return values;
    std::vector<std::optional<int>> read;
    {
        std::lock_guard inner(m_innerMutex);
        read = m_inner->readMany(asked);
    }
    for (std::size_t j = 0; j < where.size() && j < read.size(); ++j)
        values[where[j]] = read[j];
    return values;
}

void AsyncStoreBackend::writeBatchThen(std::vector<std::pair<std::string, int>> entries,
                                       Written done) {
    // Recorded before the batch is moved into the queue, so a read straight after this call sees
    // the new values.
    for (const auto& [key, value] : entries) {
        auto& held = m_handedOver[key];
        ++held.first;
        held.second = value;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(entries), std::move(done), false, {}});
    }
    m_wake.notify_one();
}

bool AsyncStoreBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                   std::string& error) {
    writeBatchThen(entries, {});
    // Only this batch's result is taken here; those handed over before it wait for deliver(),
    // so no earlier caller hears of its result in the middle of this call.
    Job job;
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
        // The writer appends in queue order, so with the queue drained the batch queued last, this
        // one, is at the back.
        job = std::move(m_finished.back());
        m_finished.pop_back();
    }
    forget(job);
    error = job.error;
    return job.stored;
}

// The count is of writes still undelivered for a key. With 5 and then 7 queued for one key it is 2
// and reads give 7; forgetting the first batch leaves 1 and still 7, forgetting the second erases
// the entry and reads go to the inner store again.
void AsyncStoreBackend::forget(const Job& job) {
    for (const auto& entry : job.entries) {
        auto held = m_handedOver.find(entry.first);
        if (held != m_handedOver.end() && --held->second.first == 0) m_handedOver.erase(held);
    }
}

void AsyncStoreBackend::deliver() {
    std::deque<Job> finished;
    {
        std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (auto& job : finished) {
        // Forgotten before its callback runs, so after a failed write the callback no longer reads
        // the value that was not stored, unless a later batch holds the key.
        forget(job);
        if (job.done) job.done(job.stored, job.error);
    }
}

void AsyncStoreBackend::flush() {
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    deliver();
}

}  // namespace engine
