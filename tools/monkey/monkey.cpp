#include "tools/monkey/monkey.hpp"

#include <deque>
#include <random>
#include <vector>

#include "engine/ads/ad_services.hpp"
#include "engine/backends/headless/runner.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace tools {

namespace {

constexpr double kDt = 1.0 / 60.0;
const char* const kScenes[] = {"title", "room1", "ending1", "ending2", "gdpr"};
// How long the resume cover may lie over the game with no advertisement under it: the 0.1 s
// before the interstitial shows, with room to spare.
constexpr double kCoverAlone = 1.0;

class Monkey {
  public:
    explicit Monkey(const MonkeyOptions& options) : m_options(options), m_random(options.seed) {
        game::registerGame(m_registry);
        makeRunner("room1");
    }
    // The runner's last trace lines, written while it shuts down, still reach this monkey.
    ~Monkey() { m_runner.reset(); }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyReport run() {
        if (!m_runner->start()) {
            m_report.failure = "the game does not start";
            return m_report;
        }
        m_lastEffect = time();
        m_effectSeen = false;
        while (m_report.taps < m_options.taps && m_report.ok()) {
            step();
            const int frames = pick(1, 12);
            for (int i = 0; i < frames && m_report.ok(); ++i)
                frame();
            if (engine().quitRequested()) restart();
        }
        return m_report;
    }

  private:
    engine::Engine& engine() { return m_runner->engine(); }
    double time() { return m_runner ? engine().time() : 0; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    float coordinate(float size) {
        return std::uniform_real_distribution<float>(0, size)(m_random);
    }

    // The buttons a finger can reach: shown, with their centre on the canvas and nothing that
    // takes the press lying over that centre (asked the way every backend asks).
    std::vector<engine::GameObject*> buttonsOnCanvas() {
        std::vector<engine::GameObject*> out;
        for (auto& o : engine().objects()) {
            if (!o->alive() || !o->activeInHierarchy() || !o->getComponent<engine::Button>())
                continue;
            const auto r = engine().canvasRect(*o);
            const float x = r.x + r.w / 2, y = r.y + r.h / 2;
            if (x < 0 || y < 0 || x >= engine::Engine::kCanvasWidth ||
                y >= engine::Engine::kCanvasHeight)
                continue;
            if (engine::pointerTargetAt(engine(), x, y).object == o.get()) out.push_back(o.get());
        }
        return out;
    }

    void fail(const std::string& what) {
        std::string buttons;
        for (auto* o : buttonsOnCanvas())
            buttons += (buttons.empty() ? "" : " ") + o->name();
        const auto kind = engine::ads::services(engine()).house().fullScreenKind();
        auto* fader = game::FadeManager::Instance(engine());
        std::string covers;
        for (const char* name : {"TANK", "GDAD", "APPEND", "Load1", "NowLoading"})
            if (auto* o = engine().findAnyObject(name); o && o->activeInHierarchy())
                covers += std::string(" ") + name;
        buttons += "; fading: " + std::string(fader && fader->fading() ? "yes" : "no") +
                   "; shown:" + covers + "; paused: " + (engine().paused() ? "yes" : "no");
        m_report.failure = what + "; buttons on screen: " + (buttons.empty() ? "none" : buttons) +
                           "; full-screen advertisement: " + (kind ? "yes" : "none") + " (seed " +
                           std::to_string(m_options.seed) + ", tap " +
                           std::to_string(m_report.taps) + ", scene " + engine().sceneName() +
                           ", t=" + std::to_string(time()) + ")\nthe trace's last lines:";
        for (auto& line : m_recent)
            m_report.failure += "\n  " + line;
    }

    void makeRunner(const std::string& scene) {
        m_runner.reset();
        engine::RunnerOptions runner;
        runner.assetsDir = m_options.assetsDir;
        runner.store = m_options.store;
        runner.scene = scene;
        runner.dt = kDt;
        m_runner = std::make_unique<engine::HeadlessRunner>(
            m_registry, runner, [this](const std::string& line) {
                // Whatever the game does in answer shows in its trace; its log does not count.
                if (line.find(R"("ev":"log")") == std::string::npos) m_effectSeen = true;
                m_recent.push_back(line);
                if (m_recent.size() > kRecentLines) m_recent.pop_front();
            });
    }

    // The quit dialog's answer ends the game; a player starts it again.
    void restart() {
        makeRunner("title");
        if (!m_runner->start()) fail("the game does not start again");
        m_lastEffect = time();
    }

    void tapSomewhere() {
        ++m_report.taps;
        const int how = pick(0, 99);
        if (how < 45) {
            engine().tap(coordinate(engine::Engine::kCanvasWidth),
                         coordinate(engine::Engine::kCanvasHeight));
            return;
        }
        if (how < 90) {
            // Aimed at a button, as a player aims; what lies on top still takes the press.
            const auto buttons = buttonsOnCanvas();
            if (!buttons.empty()) {
                auto rect = engine().canvasRect(*buttons[pick(0, int(buttons.size()) - 1)]);
                engine().tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
                return;
            }
        }
        // The corner where a full-screen advertisement keeps its close button.
        engine().tap(engine::Engine::kCanvasWidth - 110 + coordinate(20), 90 + coordinate(40));
    }

    void step() {
        const int what = pick(0, 999);
        if (what < 900) {
            tapSomewhere();
        } else if (what < 920) {
            // A finger choosing from an open drop-down list.
            std::vector<engine::Dropdown*> lists;
            for (auto& o : engine().objects())
                if (o->alive() && o->activeInHierarchy())
                    if (auto* d = o->getComponent<engine::Dropdown>(); d && !d->options().empty())
                        lists.push_back(d);
            if (!lists.empty()) {
                auto* list = lists[pick(0, int(lists.size()) - 1)];
                list->setValue(pick(0, int(list->options().size()) - 1));
            }
        } else if (what < 950) {
            ++m_report.backKeys;
            engine().pressBack();
        } else if (what < 985) {
            // Away and back, sometimes twice in a row (switching apps), sometimes for long.
            const int trips = pick(1, 2);
            for (int t = 0; t < trips && m_report.ok(); ++t) {
                ++m_report.pauses;
                engine().setPaused(true);
                const int away = pick(0, 40);
                for (int i = 0; i < away && m_report.ok(); ++i)
                    frame();
                engine().setPaused(false);
                const int back = pick(0, 40);
                for (int i = 0; i < back && m_report.ok(); ++i)
                    frame();
            }
        } else {
            // A jump to another scene, as a test makes it: only while no fade runs, since no
            // player can cut a fade short.
            auto* fader = game::FadeManager::Instance(engine());
            if (fader && fader->fading()) return;
            ++m_report.sceneChanges;
            if (!engine().loadSceneNow(kScenes[pick(0, 4)]))
                fail("a scene of the game does not load");
            m_lastEffect = time();
        }
    }

    void frame() {
        m_runner->frames(1);
        ++m_report.frames;
        if (m_effectSeen) {
            m_effectSeen = false;
            m_lastEffect = time();
        }
        checkInventory();
        checkCover();
        if (time() - m_lastEffect > m_options.stuckSeconds)
            fail("no input had any effect for " + std::to_string(m_options.stuckSeconds) + " s");
    }

    // At most one item is selected, and only one the player has.
    void checkInventory() {
        auto* flags = engine().findFirst<game::FlagManager>();
        if (!flags) return fail("the flag store is gone");
        int selected = 0;
        for (int n = 1; n <= 10; ++n)
            if (flags->flags[game::item::selected(n)]) {
                ++selected;
                if (!flags->flags[game::item::obtained(n)])
                    return fail("item " + std::to_string(n) +
                                " is selected but was never obtained");
            }
        if (selected > 1) fail(std::to_string(selected) + " items are selected at once");
    }

    // The resume cover lies over the game only while its advertisement is coming or shows.
    void checkCover() {
        auto* cover = engine().findAnyObject("Load1");
        const bool alone = cover && cover->activeInHierarchy() &&
                           !engine::ads::services(engine()).house().fullScreenShowing();
        if (!alone) {
            m_coverAloneSince = -1;
            return;
        }
        if (m_coverAloneSince < 0) m_coverAloneSince = time();
        if (time() - m_coverAloneSince > kCoverAlone)
            fail("the cover Load1 lies over the game with no advertisement under it");
    }

    MonkeyOptions m_options;
    std::mt19937_64 m_random;
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    MonkeyReport m_report;
    static constexpr std::size_t kRecentLines = 40;
    std::deque<std::string> m_recent;  // the trace's last lines, for the report of a failure
    double m_lastEffect = 0;
    bool m_effectSeen = false;
    double m_coverAloneSince = -1;
};

}  // namespace

MonkeyReport runMonkey(const MonkeyOptions& options) {
    return Monkey(options).run();
}

}  // namespace tools
