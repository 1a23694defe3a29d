/*
 * Checks that a slide moves an object's local position frame by frame, ends exactly on its target,
 * and gives way to a newer move or to the object's destruction. The fixture starts the "refs"
 * scene headless with a fixed step, so the count of frames run, not real time, decides how far a
 * slide has come. Lines the runner reports are collected in trace, where a move's start can be
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/runner.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.add<probe::Probe>();
        engine::RunnerOptions options;
        options.assetsDir = std::string(RE_FIXTURES_DIR) + "/engine";
        options.scene = "refs";
        options.dt = 0.1;
        runner = std::make_unique<engine::HeadlessRunner>(
            registry, options, [this](const std::string& l) { trace.push_back(l); });
        ASSERT_TRUE(runner->start());
        panel = runner->engine().findAnyObject("Panel");
        // Drops whatever starting the scene reported, so a test counts only the lines its own
        // moves cause.
        trace.clear();
    }
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::vector<std::string> trace;
    engine::GameObject* panel = nullptr;
};

TEST_F(TweenTest, SlidesToItsTargetOverTheDurationAndEndsExactlyThere) {
    runner->engine().tweens().moveLocal(*panel, {3000, 0, 0}, 0.8f);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_NE(
        trace[0].find(R"("ev":"move","object":"Panel","x":3000.0,"y":0.0,"z":0.0,"duration":0.8)"),
        std::string::npos)
        << trace[0];
    float last = 0;
    // At 0.1 s a frame, seven frames reach 0.7 s of the 0.8 s slide, still short of 3000; the
    // eighth lands on it.
    for (int i = 0; i < 7; ++i) {
        runner->frames(1);
        float x = panel->localPosition().x;
        EXPECT_GT(x, last) << "moves on every frame";
        EXPECT_LT(x, 3000);
        last = x;
    }
    runner->frames(1);
    EXPECT_FLOAT_EQ(panel->localPosition().x, 3000);
    runner->frames(3);
    EXPECT_FLOAT_EQ(panel->localPosition().x, 3000);
    EXPECT_EQ(trace.size(), 1u) << "the steps of a slide are not traced";
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneAndZeroDurationIsImmediate) {
    auto& tweens = runner->engine().tweens();
    tweens.moveLocal(*panel, {3000, 0, 0}, 0.8f);
    runner->frames(2);
    tweens.moveLocal(*panel, {-4500, 0, 0}, 0);
    EXPECT_FLOAT_EQ(panel->localPosition().x, -4500);
    EXPECT_FALSE(tweens.running(*panel));
    // Ten frames are 1 s, longer than the whole 0.8 s of the replaced slide.
    runner->frames(10);
    EXPECT_FLOAT_EQ(panel->localPosition().x, -4500) << "the replaced slide does not come back";
}

TEST_F(TweenTest, AMoveOfADestroyedObjectIsDropped) {
    runner->engine().tweens().moveLocal(*panel, {3000, 0, 0}, 0.8f);
    runner->engine().destroy(*panel);
    runner->frames(10);  // nothing to move, nothing to crash on
    EXPECT_EQ(runner->engine().findAnyObject("Panel"), nullptr);
}

}  // namespace
