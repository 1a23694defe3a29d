#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/store/store.hpp"

namespace engine {

// Commits on a writer thread of its own, so that no fsync ever holds up a frame. Each batch
// handed over is one transaction of the backend it wraps (the SQLite file: WAL,
// synchronous=FULL), in the order handed over. Whoever handed a batch over hears of its result on
// the frame thread, from deliver() on a later frame; a value handed over is what read() returns
// until its batch is known stored or failed. flush() waits until everything handed over is
// stored or has failed (quitting, pausing); the destructor writes what is left and waits too.
// A read of a key nothing handed over holds waits while the writer is in a commit: reads are
// rare (loading a game), commits short.
class AsyncStoreBackend final : public StoreBackend {
  public:
    explicit AsyncStoreBackend(std::unique_ptr<StoreBackend> inner);
    ~AsyncStoreBackend() override;
    AsyncStoreBackend(const AsyncStoreBackend&) = delete;
    AsyncStoreBackend& operator=(const AsyncStoreBackend&) = delete;

    std::optional<int> read(std::string_view key) override;
    std::vector<std::optional<int>> readMany(const std::vector<std::string>& keys) override;
    // Hands the batch over and waits for its own result: for callers that must know now.
    bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                    std::string& error) override;
    void writeBatchThen(std::vector<std::pair<std::string, int>> entries, Written done) override;
    void deliver() override;
    void flush() override;
    // The wrapped store's, set when it opened and never changed by its commits.
    StoreHealth health() const override { return m_inner->health(); }

    StoreBackend& inner() { return *m_inner; }
    // Batches handed over whose results the frame has not heard yet.
    bool handingOver() const { return !m_handedOver.empty(); }

  private:
    struct Job {
        std::vector<std::pair<std::string, int>> entries;
        Written done;
        bool stored = false;
        std::string error;
    };
    void run();
    // A delivered batch's values no longer stand in for the backend's.
    void forget(const Job& job);

    std::unique_ptr<StoreBackend> m_inner;
    std::mutex m_innerMutex;  // the writer's commit against the frame thread's reads
    std::mutex m_mutex;       // the queues below
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;     // handed over, not yet written
    std::deque<Job> m_finished;  // written or failed, not yet delivered
    bool m_busy = false;
    bool m_stop = false;
    // Values handed over whose batches are not delivered yet, with how many such batches hold
    // each key; the frame thread's alone.
    std::unordered_map<std::string, std::pair<int, int>> m_handedOver;
    // Declared last on purpose: the writer starts running in the constructor's member list, so
    // every member it touches must already be made. The destructor joins it before any member
    // goes.
    std::thread m_writer;
};

}  // namespace engine
