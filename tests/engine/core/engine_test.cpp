/*
 * Runs the engine through its headless runner on fixture scenes and compares what happened with
 * what was expected. The fixture registers Probe, start() builds a runner for the named scene, and
 * a test then steps frames, taps, pauses or changes the scene. Evidence comes back in two ways:
 * Probe components append to a journal shared by the whole process, and the runner hands its trace
 * lines to the fixture. start() must run before e(), probe() or runner is used. Tests that compare
 * the whole journal clear it after their setup steps, or entries such as "first:start" would be in
 * the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/backends/headless/runner.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

using probe::journal;
using probe::Probe;

// Two operations of one class under one name: the second would replace the first, and a scene
// change mark with it, unseen. Registering the class says so instead.
struct TwiceNamed final : engine::Component {
    static constexpr const char* kClassName = "TwiceNamed";
    void Leave() {}
    void Stay() {}
    static void describe(engine::ClassBuilder<TwiceNamed>& c) {
        c.op("Go", &TwiceNamed::Leave).changesScene().op("Go", &TwiceNamed::Stay);
    }
};

// add() must throw std::logic_error, and the class must not stay half registered, so find() gives
// nullptr afterwards. An exception of another type is not caught here, and gtest reports it as a
// failure.
TEST(Registry, RefusesASecondOperationOfTheSameName) {
    engine::Registry registry;
    try {
        registry.add<TwiceNamed>();
        ADD_FAILURE() << "the second \"Go\" was taken";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "operation \"TwiceNamed.Go\" is registered twice");
    }
    EXPECT_EQ(registry.find("TwiceNamed"), nullptr);
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The journal is a static list that outlives a test, so the entries of the test before are
        // dropped here.
        journal().clear();
        registry.add<Probe>();
    }
    engine::HeadlessRunner& start(const std::string& scene = "") {
        engine::RunnerOptions options;
        options.assetsDir = std::string(RE_FIXTURES_DIR) + "/engine";
        options.scene = scene;
        runner = std::make_unique<engine::HeadlessRunner>(
            registry, options, [this](const std::string& line) { trace.push_back(line); });
        // The result is kept instead of asserted: ASSERT_ macros return without a value, so they
        // cannot stand in a function that returns a reference.
        started = runner->start();
        return *runner;
    }
    engine::Engine& e() { return runner->engine(); }
    Probe* probe(const std::string& object) {
        auto* o = e().findAnyObject(object);
        return o ? o->getComponent<Probe>() : nullptr;
    }
    // Searches the raw trace lines, which are JSON: a quote inside a message stands there as \",
    // so a fragment must be written with the backslash.
    bool traced(const std::string& fragment) const {
        for (auto& l : trace)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    engine::Registry registry;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::vector<std::string> trace;
    bool started = false;
};

TEST_F(EngineTest, WakesEveryObjectBeforeAnyStartsAndStartsOnlyShownOnes) {
    start("refs");
    ASSERT_TRUE(started);
    // The first scene's survivor started before the named scene replaced that scene, as in a
    // real start.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "keeper:start"), 1);
    journal().clear();
    runner->frames(1);
    // "Second" is hidden: it woke with its scene, but it starts only once shown.
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:start"}));
    e().findAnyObject("Second")->setActive(true);
    runner->frames(1);
    EXPECT_EQ(journal().back(), "second:start");
}

// "First" and "Second" name each other, so whichever comes first in the file refers to an object
// further down.
TEST_F(EngineTest, ResolvesReferencesBetweenObjectsInEitherOrder) {
    start("refs");
    auto* first = probe("First");
    auto* second = probe("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->other.get(), e().findAnyObject("Second"));
    EXPECT_EQ(second->other.get(), e().findAnyObject("First"));
    ASSERT_TRUE(first->text.get());
    EXPECT_EQ(first->text->text, "hello");
}

TEST_F(EngineTest, SceneChangeKeepsSurvivorsAndASecondCopyLeaves) {
    start();
    auto* keeper = e().findAnyObject("Keeper");
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(e().loadSceneNow("next"));
    EXPECT_EQ(e().findAnyObject("Keeper"), keeper) << "the first keeper stays";
    EXPECT_EQ(probe("Keeper")->label, "keeper");
    EXPECT_EQ(e().findAnyObject("Local"), nullptr);
    EXPECT_NE(e().findAnyObject("Fresh"), nullptr);
    int keepers = 0;
    // No frame has run since the load, so a destroyed copy may still be in the list; alive() keeps
    // it out of the count.
    for (auto& o : e().objects())
        keepers += o->alive() && o->name() == "Keeper";
    EXPECT_EQ(keepers, 1);
}

TEST_F(EngineTest, RefsToADestroyedObjectGoEmptyAtOnceAndMemoryAtFrameEnd) {
    start("refs");
    auto* first = probe("First");
    // Taken before the destruction, so that a reference held outside the components is seen to go
    // empty too.
    auto ref = e().findAnyObject("Second")->ref();
    first->other.get()->getComponent<Probe>()->Die();
    EXPECT_FALSE(ref) << "destroyed counts as gone at once";
    EXPECT_EQ(first->other.get(), nullptr);
    runner->frames(1);
    EXPECT_EQ(e().findAnyObject("Second"), nullptr);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "second:destroyed"), journal().end());
}

TEST_F(EngineTest, DelayedCallByNameRunsAfterItsGameTime) {
    start("refs");
    runner->frames(1);
    journal().clear();
    // Called between frames: the next frame is the call's own, so the 61st frame after it is
    // the first whose game time is a second later.
    probe("First")->Later();
    runner->frames(60);
    EXPECT_TRUE(journal().empty());
    runner->frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:Ping"}));
}

TEST_F(EngineTest, DelayedCallsDieWithTheirComponent) {
    start("refs");
    probe("First")->Later();
    ASSERT_TRUE(e().loadSceneNow("next"));
    // 120 frames are two seconds of game time, twice the delay, so a call that had survived would
    // have shown.
    runner->frames(120);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "first:Ping"), 0);
}

TEST_F(EngineTest, UnknownDelayedOperationIsLoggedNotScheduled) {
    start("refs");
    probe("First")->CallUnknown();
    EXPECT_TRUE(traced(R"(Probe: no operation \"Nope\")"));
}

TEST_F(EngineTest, RoutineRunsItsFirstStepAtOnceThenOncePerFrame) {
    start("refs");
    runner->frames(2);
    journal().clear();
    probe("First")->Frames();
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:frame 2"}));
    // Frames 3 and 4 give the second and third notes, the resume in frame 5 leaves the loop and
    // notes "routine done", and frame 6 shows that nothing follows.
    runner->frames(4);
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:frame 2", "first:frame 3",
                                                   "first:frame 4", "first:routine done"}));
}

TEST_F(EngineTest, TapsReachTheTopmostButtonUnlessAPictureShieldsIt) {
    start("refs");
    runner->frames(1);
    journal().clear();
    // Canvas centre: the shield picture lies over the button there.
    EXPECT_FALSE(e().tap(540, 960));
    // Off the shield but on the button.
    EXPECT_TRUE(e().tap(540 + 150, 960));
    // Where only the hidden button lies.
    EXPECT_FALSE(e().tap(540 + 300, 960 + 0));
    // The one entry comes from the tap at x = 690; the two refused taps ran no operation.
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:Ping"}));
}

TEST_F(EngineTest, ButtonRunsEachBindingInOrderWithItsArgument) {
    start("refs");
    runner->frames(1);
    journal().clear();
    EXPECT_TRUE(e().tapObject(*e().findAnyObject("WithArg")));
    // The second binding reaches the keeper, which came with the first scene and survived the
    // change to "refs".
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:Count 7", "keeper:Ping"}));
    EXPECT_FALSE(e().tapObject(*e().findAnyObject("Hidden")));
}

TEST_F(EngineTest, PauseAndResumeReachEveryActiveComponent) {
    start("refs");
    journal().clear();
    e().setPaused(true);
    e().setPaused(false);
    auto count = [](const std::string& what) {
        return std::count_if(journal().begin(), journal().end(), [&](const std::string& l) {
            // The length test must come first: for a shorter line the unsigned difference wraps
            // round and compare() throws std::out_of_range.
            return l.size() >= what.size() &&
                   l.compare(l.size() - what.size(), what.size(), what) == 0;
        });
    };
    EXPECT_EQ(count(":paused"), 2);  // keeper and first; Second is hidden
    EXPECT_EQ(count(":resumed"), 2);
}

TEST_F(EngineTest, OnlyWebPagesAreOpened) {
    start();
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/privacy", true},   {"http://example.org", true},
                 {"HTTPS://EXAMPLE.COM", true},           {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},          {"https://", false},
                 {"https://example.com/\nrm -rf", false}, {"", false}};
    for (auto& c : cases)
        EXPECT_EQ(e().openUrl(c.url), c.opens) << c.url;
    // Equals the number of cases marked true: a refused address must not reach the platform at
    // all.
    EXPECT_EQ(runner->platform().opened().size(), 3u);
}

}  // namespace
