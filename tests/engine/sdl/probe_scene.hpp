/*
 * Registers the game's classes and Probe, then loads and starts a fixture scene in the
 * constructor. A test checks started() first, feeds script lines through play(), and reads what
 * reached the scene from probe().
 */
#pragma once
// The input fixture scene, played headless: the game's classes and the Probe that counts.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/ads/ad_script.hpp"
#include "engine/backends/headless/runner.hpp"
#include "game/register.hpp"
#include "tests/engine/sdl/probe.hpp"

namespace sdltest {

inline void registerProbeGame(engine::Registry& registry) {
    game::registerGame(registry);
    registry.add<Probe>();
}

class ProbeScene {
  public:
    explicit ProbeScene(const std::string& scene = "input") {
        registerProbeGame(m_registry);
        engine::RunnerOptions o;
        o.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
        o.scene = scene;
        m_runner = std::make_unique<engine::HeadlessRunner>(m_registry, o, nullptr);
        engine::ads::addScriptActions(*m_runner);
        m_started = m_runner->start();
    }
    bool started() const { return m_started; }
    engine::Engine& engine() { return m_runner->engine(); }
    engine::HeadlessRunner& runner() { return *m_runner; }
    // The result of the search is dereferenced at once, so the scene must have started and hold a
    // Probe.
    Probe& probe() { return *engine().findFirst<Probe>(); }
    engine::Dropdown& country() {
        return *engine().findAnyObject("Country")->getComponent<engine::Dropdown>();
    }
    // A whole script; a line that is not valid fails the test.
    void play(const std::string& script) {
        // A failed ASSERT_EQ returns from play() only; the calling test goes on.
        std::istringstream in(script);
        std::string error;
        ASSERT_EQ(m_runner->run(in, error), 0) << error;
    }

  private:
    // Declared before the runner built from it, so it is constructed first and destroyed last.
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    bool m_started = false;
};

}  // namespace sdltest
