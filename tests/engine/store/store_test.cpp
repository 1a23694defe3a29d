/*
 * Checks the Store's own rules against backends that live in memory: a waiting write hides the
 * stored value, a commit hands over one batch, and a refused batch waits for the next try. The
 * fixture gives its backend to the Store but keeps a plain pointer to it, so a test can look
 * behind the Store or change what is stored there, and its observer records each write and each
 * stored commit. The last test stands apart and checks how the default path follows the
 * environment.
 */
#include "engine/store/store.hpp"

#include <stdlib.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

using Batch = std::vector<std::pair<std::string, int>>;

// Remembers every batch it was handed, stored or not, and can be told to refuse them.
class RecordingBackend final : public StoreBackend {
  public:
    std::optional<int> read(std::string_view key) override {
        // The map compares std::string keys only, so the view is copied for the lookup. A missing
        // key gives nullopt; turning that into 0 is left to the Store.
        const auto found = stored.find(std::string(key));
        if (found == stored.end()) return std::nullopt;
        return found->second;
    }
    bool writeBatch(const Batch& entries, std::string& error) override {
        // Recorded before the refusal, so attempts counts failed tries too. A refused batch leaves
        // stored untouched as a whole.
        attempts.push_back(entries);
        if (failing) {
            error = "disk unplugged";
            return false;
        }
        for (const auto& [key, value] : entries)
            stored[key] = value;
        return true;
    }

    std::vector<Batch> attempts;
    // Tests also write here directly, to put a value in place without the Store knowing.
    std::map<std::string, int> stored;
    bool failing = false;
};

class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        auto backend = std::make_unique<RecordingBackend>();
        // Has to be taken before the move, which leaves the local pointer null.
        m_backend = backend.get();
        m_store = std::make_unique<Store>(std::move(backend), m_log);
        m_store->setObserver({
            [this](std::string_view key, int value) { m_writes.emplace_back(key, value); },
            [this](std::size_t keys) { m_commits.push_back(keys); },
        });
    }

    Log m_log;
    // Not owned: valid only as long as m_store lives.
    RecordingBackend* m_backend = nullptr;
    std::unique_ptr<Store> m_store;
    std::vector<std::pair<std::string, int>> m_writes;
    std::vector<std::size_t> m_commits;
};

TEST_F(StoreTest, WaitingWriteIsSeenAtOnceAndStoredOnlyByCommit) {
    Store& store = *m_store;
    EXPECT_EQ(store.getInt("door.open"), 0);

    // Changed behind the Store's back, so that the 1 read below can only come from the waiting
    // write.
    m_backend->stored["door.open"] = 7;
    store.setInt("door.open", 1);
    EXPECT_EQ(store.getInt("door.open"), 1);
    EXPECT_TRUE(store.hasPending());
    EXPECT_THAT(m_backend->attempts, IsEmpty());
    EXPECT_EQ(m_backend->stored["door.open"], 7);

    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.hasPending());
    EXPECT_EQ(m_backend->stored["door.open"], 1);
    EXPECT_EQ(store.getInt("door.open"), 1);
    EXPECT_EQ(store.getInt("never.written"), 0);
}

TEST_F(StoreTest, RewrittenKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
    Store& store = *m_store;
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("a", 3);
    store.setInt("c", -4);
    store.setInt("b", 5);
    EXPECT_EQ(store.getInt("a"), 3);

    EXPECT_TRUE(store.commit());
    ASSERT_EQ(m_backend->attempts.size(), 1u);
    // The writes a=1, b=2, a=3, c=-4, b=5 shrink to three entries: a and b keep the places of
    // their first write and take their last values. The observer still hears of all five writes,
    // but the commit counts 3 keys.
    EXPECT_THAT(m_backend->attempts[0], ElementsAre(Pair("a", 3), Pair("b", 5), Pair("c", -4)));
    EXPECT_THAT(m_writes,
                ElementsAre(Pair("a", 1), Pair("b", 2), Pair("a", 3), Pair("c", -4), Pair("b", 5)));
    EXPECT_THAT(m_commits, ElementsAre(3u));

    // The next batch starts over: only what was written since.
    store.setInt("c", 6);
    EXPECT_TRUE(store.commit());
    ASSERT_EQ(m_backend->attempts.size(), 2u);
    EXPECT_THAT(m_backend->attempts[1], ElementsAre(Pair("c", 6)));
    EXPECT_THAT(m_commits, ElementsAre(3u, 1u));
}

TEST_F(StoreTest, CommitWithNothingWaitingSucceedsWithoutTouchingTheBackend) {
    EXPECT_TRUE(m_store->commit());
    m_store->setInt("x", 1);
    EXPECT_TRUE(m_store->commit());
    EXPECT_TRUE(m_store->commit());
    // Three commits but one batch: the first and last had nothing waiting, and the observer hears
    // nothing of them either.
    EXPECT_EQ(m_backend->attempts.size(), 1u);
    EXPECT_THAT(m_commits, ElementsAre(1u));
}

TEST(StoreMemoryTest, FailedCommitLogsAndKeepsTheWritesForTheNextCommit) {
    Log log;
    Store store(std::make_unique<MemoryStoreBackend>(), log);
    // The cast holds because the store was built with this very type one line earlier.
    auto& memory = static_cast<MemoryStoreBackend&>(store.backend());
    std::vector<std::size_t> commits;
    store.setObserver({nullptr, [&](std::size_t keys) { commits.push_back(keys); }});

    store.setInt("door.open", 1);
    ASSERT_TRUE(store.commit());

    memory.setFailing(true);
    store.setInt("door.open", 2);
    store.setInt("key.found", 5);
    EXPECT_FALSE(store.commit());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("commit of 2 keys failed"));
    EXPECT_THAT(log.errors()[0], HasSubstr("set to fail"));
    // Still only the first commit: the observer is not told of one that failed.
    EXPECT_THAT(commits, ElementsAre(1u));
    EXPECT_TRUE(store.hasPending());
    EXPECT_EQ(store.getInt("door.open"), 2);
    // Asked directly, the backend shows the last stored value, while the Store already answers 2.
    EXPECT_EQ(memory.read("door.open"), 1);
    EXPECT_EQ(memory.read("key.found"), std::nullopt);

    memory.setFailing(false);
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.hasPending());
    EXPECT_EQ(memory.read("door.open"), 2);
    EXPECT_EQ(memory.read("key.found"), 5);
    EXPECT_THAT(commits, ElementsAre(1u, 2u));
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(StoreTest, EndOfFrameCommitRetriesAFailingBackendOnlyAfterNewWrites) {
    Store& store = *m_store;
    store.commitIfChanged();
    EXPECT_THAT(m_backend->attempts, IsEmpty());

    m_backend->failing = true;
    store.setInt("x", 1);
    store.commitIfChanged();
    store.commitIfChanged();
    store.commitIfChanged();
    // Three frames, one attempt, one error. Without this rule a broken disk would be tried, and
    // logged, on every frame.
    EXPECT_EQ(m_backend->attempts.size(), 1u);
    EXPECT_EQ(m_log.errors().size(), 1u);

    store.setInt("y", 2);
    store.commitIfChanged();
    ASSERT_EQ(m_backend->attempts.size(), 2u);
    // A new write makes the whole waiting batch due again, so x goes along with y.
    EXPECT_THAT(m_backend->attempts[1], ElementsAre(Pair("x", 1), Pair("y", 2)));
    EXPECT_EQ(m_log.errors().size(), 2u);

    // Healthy again, but nothing new was written: the frame leaves it to an explicit commit.
    m_backend->failing = false;
    store.commitIfChanged();
    EXPECT_EQ(m_backend->attempts.size(), 2u);
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(m_backend->stored, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));
    store.commitIfChanged();
    // The third attempt is the explicit commit; the frame after it had nothing to store and added
    // none.
    EXPECT_EQ(m_backend->attempts.size(), 3u);
    EXPECT_THAT(m_commits, ElementsAre(2u));
}

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied before the variable changes, since the pointer from getenv may not survive
        // setenv.
        if (const char* old = getenv(name)) m_old = old;
        set(value);
    }
    ~ScopedEnv() { set(m_old); }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            // The 1 lets setenv replace a value that is already there.
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Not copied, so the name has to outlive the object; the callers pass string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultStorePathTest, FollowsTheDataHomeOfThePlayer) {
    struct Case {
        // nullopt removes the variable, which is a different case from setting it to an empty
        // string.
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    // Only an absolute path is followed. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/roomescape/store.sqlite3"},
        {std::nullopt, "/home/player/.local/share/roomescape/store.sqlite3"},
        {"", "/home/player/.local/share/roomescape/store.sqlite3"},
        {"relative/data", "/home/player/.local/share/roomescape/store.sqlite3"},
    };
    // Fixes the home folder, so the expected paths do not depend on who runs the test.
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
        // Lives for one round, so each case starts from the variable's original state.
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultStorePath(), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace engine
