#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::flagKey;

constexpr int kKeys = 256;

void sendInt(int fd, int value) {
    // Four bytes into a pipe arrive whole or not at all.
    if (write(fd, &value, sizeof value) != sizeof value) _exit(5);
}

// The child: saves generation after generation, each one all keys in one commit, and tells
// the parent every generation the store has confirmed. It only stops when it is killed.
[[noreturn]] void saveForever(const fs::path& file, int reportFd) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    Log log;
    auto backend = SqliteStoreBackend::open(file, log);
    if (!backend) _exit(2);
    Store store(std::move(backend), log);
    int generation = store.getInt(flagKey(0));
    sendInt(reportFd, generation);
    for (;;) {
        ++generation;
        for (int i = 0; i < kKeys; ++i)
            store.setInt(flagKey(i), generation);
        if (!store.commit()) _exit(3);
        sendInt(reportFd, generation);
    }
}

// Reads ints until the child's end of the pipe is closed.
std::vector<int> readReports(int fd) {
    std::vector<int> values;
    int value = 0;
    while (read(fd, &value, sizeof value) == sizeof value)
        values.push_back(value);
    return values;
}

TEST(SqliteStoreKillTest, SaveKilledMidwayLeavesTheWholeOldOrTheWholeNewSave) {
    testing::TempFolder folder;
    const fs::path file = folder.path() / "store.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(500, 12000);

    int stored = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            saveForever(file, fds[1]);
        }
        close(fds[1]);

        // Wait until the child has opened the store, so the kill lands while it saves.
        int startedFrom = -1;
        const bool started = read(fds[0], &startedFrom, sizeof startedFrom) == sizeof startedFrom;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::vector<int> confirmed = readReports(fds[0]);
        close(fds[0]);

        ASSERT_TRUE(started) << "the child died before opening the store";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
        EXPECT_EQ(startedFrom, stored) << "the child saw another save than the last check";
        const int lastConfirmed = confirmed.empty() ? startedFrom : confirmed.back();

        Log log;
        auto backend = SqliteStoreBackend::open(file, log);
        ASSERT_TRUE(backend);
        EXPECT_THAT(log.errors(), ::testing::IsEmpty());
        const int first = backend->read(flagKey(0)).value_or(0);
        for (int i = 1; i < kKeys; ++i) {
            ASSERT_EQ(backend->read(flagKey(i)).value_or(0), first) << "a mixed save at " << i;
        }
        // A confirmed save survives; the one under way may or may not have made it.
        EXPECT_TRUE(first == lastConfirmed || first == lastConfirmed + 1)
            << "stored " << first << ", last confirmed " << lastConfirmed;
        stored = first;
    }
    EXPECT_GT(stored, 0) << "no save ever finished, so no kill interrupted one";
}

}  // namespace
}  // namespace engine
