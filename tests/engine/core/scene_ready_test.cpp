#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/world/engine.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

// A backend that fetches scene files (the browser) holds a scene change back until the files
// are there; the change then happens on the retry, never half-way and never twice.
class SceneReadyTest : public ::testing::Test {
  protected:
    SceneReadyTest() {
        registry.add<probe::Probe>();
        engine::EngineConfig config;
        config.assetsDir = std::string(RE_FIXTURES_DIR) + "/engine";
        eng = std::make_unique<engine::Engine>(registry, platform, store, log, config);
        eng->setSceneReady([this](const std::string& name) {
            asked.push_back(name);
            return arrived.count(name) > 0;
        });
    }

    engine::Registry registry;
    engine::HeadlessPlatform platform;
    engine::Log log;
    engine::Store store{std::make_unique<engine::MemoryStoreBackend>(), log};
    std::unique_ptr<engine::Engine> eng;
    std::set<std::string> arrived;
    std::vector<std::string> asked;
};

TEST_F(SceneReadyTest, AChangeWaitsForItsFilesAndHappensOnTheRetry) {
    ASSERT_TRUE(eng->startFirstScene());
    eng->tick(1.0 / 60);
    eng->loadScene("next");
    eng->tick(1.0 / 60);
    EXPECT_TRUE(eng->sceneChangeWaiting());
    EXPECT_EQ(eng->sceneName(), "splash");
    ASSERT_NE(eng->findObject("Local"), nullptr) << "the old scene stays whole while waiting";

    eng->retrySceneChange();
    EXPECT_TRUE(eng->sceneChangeWaiting());
    arrived.insert("next");
    eng->retrySceneChange();
    EXPECT_FALSE(eng->sceneChangeWaiting());
    EXPECT_EQ(eng->sceneName(), "next");
    EXPECT_EQ(eng->findObject("Local"), nullptr);
    EXPECT_NE(eng->findObject("Fresh"), nullptr);

    // Done: later frames neither ask again nor reload.
    const auto asks = asked.size();
    eng->tick(1.0 / 60);
    eng->retrySceneChange();
    EXPECT_EQ(asked.size(), asks);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SceneReadyTest, ALaterRequestReplacesTheWaitingOne) {
    ASSERT_TRUE(eng->startFirstScene());
    eng->loadScene("missing-for-now");
    eng->tick(1.0 / 60);
    ASSERT_TRUE(eng->sceneChangeWaiting());
    arrived.insert("next");
    eng->loadScene("next");
    eng->tick(1.0 / 60);
    EXPECT_FALSE(eng->sceneChangeWaiting());
    EXPECT_EQ(eng->sceneName(), "next");
    EXPECT_EQ(asked.back(), "next");
}

TEST_F(SceneReadyTest, TheFirstSceneAndDirectLoadsDoNotAsk) {
    // The backend fetched those before it called: only frame-end changes wait.
    ASSERT_TRUE(eng->startFirstScene());
    ASSERT_TRUE(eng->loadSceneNow("next"));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
