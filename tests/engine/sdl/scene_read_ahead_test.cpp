// Scenes read and checked ahead on a thread of their own while the scene before fades out: the
// load makes what a load reading the file then would make, and a file that is refused is
// refused with the same lines at the same point, the current scene left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/backends/sdl/scene_read_ahead.hpp"
#include "engine/store/store.hpp"
#include "engine/world/engine.hpp"
#include "game/register.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::CheckedScene;
using engine::KnownObject;
using engine::SceneBuilder;
using engine::SceneDesc;
using engine::sdl::ThreadedSceneReadAhead;

// Everything the objects of a scene are made from.
void expectSameScene(const SceneDesc& a, const SceneDesc& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.file, b.file);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        const auto &x = a.objects[i], &y = b.objects[i];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.active, y.active);
        const auto &s = x.transform, &t = y.transform;
        EXPECT_EQ(std::tie(s.localPosition.x, s.localPosition.y, s.localPosition.z, s.width,
                           s.height, s.scale, s.rotation),
                  std::tie(t.localPosition.x, t.localPosition.y, t.localPosition.z, t.width,
                           t.height, t.scale, t.rotation));
        ASSERT_EQ(x.components.size(), y.components.size());
        for (std::size_t k = 0; k < x.components.size(); ++k) {
            const auto &c = x.components[k], &d = y.components[k];
            EXPECT_EQ(c.cls, d.cls);
            EXPECT_EQ(c.enabled, d.enabled);
            ASSERT_EQ(c.fields.size(), d.fields.size());
            for (std::size_t f = 0; f < c.fields.size(); ++f) {
                EXPECT_EQ(c.fields[f].info, d.fields[f].info);
                EXPECT_EQ(c.fields[f].value, d.fields[f].value) << c.fields[f].info->name;
            }
        }
    }
}

// The game on an engine of its own, started on its first scene, with or without a read-ahead.
struct Game {
    Game(const std::filesystem::path& assets, bool readAhead) {
        game::registerGame(registry);
        engine = std::make_unique<engine::Engine>(registry, platform, store, log,
                                                  engine::EngineConfig{assets, "splash"});
        if (readAhead)
            engine->setSceneReadAhead(std::make_unique<ThreadedSceneReadAhead>(registry));
        EXPECT_TRUE(engine->startFirstScene());
        engine->runPendingStarts();
    }
    // Every live object as a line: name, parent, shown, where it lies, its components.
    std::vector<std::string> objects() const {
        std::vector<std::string> out;
        for (auto& o : engine->objects()) {
            if (!o->alive()) continue;
            auto r = engine->canvasRect(*o);
            std::string line = o->name() + " < " + (o->parent() ? o->parent()->name() : "") +
                               (o->activeSelf() ? " shown " : " hidden ") + std::to_string(r.x) +
                               "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
                               std::to_string(r.h) + ":";
            for (auto& c : o->components())
                if (c->alive()) line += " " + c->className() + (c->enabled() ? "" : "(off)");
            out.push_back(std::move(line));
        }
        return out;
    }

    engine::Registry registry;
    engine::HeadlessPlatform platform;
    engine::Log log;
    engine::Store store{std::make_unique<engine::MemoryStoreBackend>(), log};
    std::unique_ptr<engine::Engine> engine;
};

const std::filesystem::path kAssets = RE_ASSETS_DIR;

TEST(SceneReadAhead, ReadsEveryGameSceneAsAReadAtOnceDoes) {
    Game game(kAssets, false);
    const auto known = SceneBuilder::survivors(*game.engine);
    ThreadedSceneReadAhead ahead(game.registry);
    for (const char* name : {"gdpr", "title", "room1", "ending1", "ending2"}) {
        SCOPED_TRACE(name);
        auto path = game.engine->scenePath(name);
        ahead.begin(name, path, known);
        auto read = ahead.take(name, known);
        ASSERT_TRUE(read);
        CheckedScene now = SceneBuilder::read(game.registry, path, name, known);
        ASSERT_TRUE(read->scene && now.scene) << (now.errors.empty() ? "" : now.errors.front());
        EXPECT_TRUE(read->errors.empty());
        expectSameScene(*read->scene, *now.scene);
        // Taken once: a second load reads the file again.
        EXPECT_FALSE(ahead.take(name, known));
    }
}

TEST(SceneReadAhead, TheRoomLoadedFromItsReadAheadHasTheSameObjects) {
    Game plain(kAssets, false), ahead(kAssets, true);
    ahead.engine->expectScene("room1");
    ASSERT_TRUE(plain.engine->loadSceneNow("room1"));
    ASSERT_TRUE(ahead.engine->loadSceneNow("room1"));
    plain.engine->runPendingStarts();
    ahead.engine->runPendingStarts();
    auto a = plain.objects(), b = ahead.objects();
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.log.errors(), ahead.log.errors());
}

TEST(SceneReadAhead, AReadForAnotherSceneOrOtherSurvivorsIsNotUsed) {
    Game game(kAssets, false);
    auto known = SceneBuilder::survivors(*game.engine);
    ASSERT_FALSE(known.empty());
    ThreadedSceneReadAhead ahead(game.registry);
    ahead.begin("title", game.engine->scenePath("title"), known);
    EXPECT_FALSE(ahead.take("room1", known));
    // Still there for its own scene, until survivors differ from those it was checked with.
    auto fewer = known;
    fewer.pop_back();
    EXPECT_FALSE(ahead.take("title", fewer));
    ahead.begin("title", game.engine->scenePath("title"), known);
    EXPECT_TRUE(ahead.take("title", known));
}

// A read-ahead that tells which scenes were asked for and which loads found theirs read.
struct Counting final : engine::SceneReadAhead {
    explicit Counting(const engine::Registry& registry) : inner(registry) {}
    void begin(const std::string& name, const std::filesystem::path& path,
               std::vector<KnownObject> known) override {
        begun.push_back(name);
        inner.begin(name, path, std::move(known));
    }
    std::optional<CheckedScene> take(const std::string& name,
                                     const std::vector<KnownObject>& known) override {
        auto read = inner.take(name, known);
        if (read) used.push_back(name);
        return read;
    }
    ThreadedSceneReadAhead inner;
    std::vector<std::string> begun, used;
};

// The game's fader asks for the next scene as its darkening begins, and the load finds it read.
TEST(SceneReadAhead, TheFadeFromTheSplashReadsTheConsentSceneAhead) {
    Game game(kAssets, false);
    auto counting = std::make_unique<Counting>(game.registry);
    Counting& seen = *counting;
    game.engine->setSceneReadAhead(std::move(counting));
    for (int i = 0; i < 600 && game.engine->sceneName() == "splash"; ++i)
        game.engine->tick(1.0 / 60);
    EXPECT_EQ(game.engine->sceneName(), "gdpr");
    EXPECT_EQ(seen.begun, std::vector<std::string>{"gdpr"});
    EXPECT_EQ(seen.used, std::vector<std::string>{"gdpr"});
    EXPECT_TRUE(game.log.errors().empty());
}

// Over both walkthroughs every scene the game changes to is read ahead and found read at its
// load, and the trace is the one a game reading each scene as it loads writes.
class ReadAheadOverWalkthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadAheadOverWalkthrough, EverySceneIsFoundReadAndTheTraceStays) {
    std::ifstream in(std::string(RE_FIXTURES_DIR) + "/../walkthroughs/" + GetParam() + ".jsonl");
    const std::string script{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(script.size(), 1000u);
    support::GameHarness plain(kAssets.string()), ahead(kAssets.string());
    ASSERT_TRUE(plain.started() && ahead.started());
    auto counting = std::make_unique<Counting>(ahead.engine().registry());
    Counting& seen = *counting;
    ahead.engine().setSceneReadAhead(std::move(counting));
    plain.run(script);
    ahead.run(script);
    const std::vector<std::string> scenes{"gdpr", "title", "room1", GetParam()};
    EXPECT_EQ(seen.begun, scenes);
    EXPECT_EQ(seen.used, scenes);
    EXPECT_EQ(ahead.engine().sceneName(), GetParam());
    EXPECT_EQ(plain.effects(), ahead.effects());
}

INSTANTIATE_TEST_SUITE_P(BothEndings, ReadAheadOverWalkthrough,
                         ::testing::Values("ending1", "ending2"));

// Scene files of a fixture: a keeper that survives, and scenes that refer to it or are broken.
class RefusedAhead : public ::testing::Test {
  protected:
    void SetUp() override {
        write("splash", R"({"objects":[{"name":"Keeper","components":[{"type":"FadeManager"},
                                                         {"type":"Text","text":"kept"}]},
                           {"name":"Here","components":[{"type":"Text","text":"here"}]}]})");
        write("leans", R"({"objects":[{"name":"A","components":[
                           {"type":"Button","onClick":{"target":"Keeper","op":"Nothing.Op"}}]}]})");
        write("refers", R"({"objects":[{"name":"A","components":[
                           {"type":"Dropdown","captionText":"Keeper"}]}]})");
        write("badfield", R"({"objects":[{"name":"A","components":[{"type":"Text","txt":"x"}]}]})");
        write("notjson", "{\"objects\": [\n  {\"name\": ");
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / (name + ".json")) << text;
    }
    // What loading the scene does: the result, the log lines, the objects after.
    struct Outcome {
        bool loaded;
        std::vector<std::string> errors, objects;
        std::string scene;
    };
    Outcome load(const std::string& name, bool readAhead, bool keeperGoes = false) {
        Game game(dir.path(), readAhead);
        if (readAhead) game.engine->expectScene(name);
        if (keeperGoes) {
            game.engine->destroy(*game.engine->findAnyObject("Keeper"));
            game.engine->tick(1.0 / 60);
        }
        bool loaded = game.engine->loadSceneNow(name);
        return {loaded, game.log.errors(), game.objects(), game.engine->sceneName()};
    }
    support::TempDir dir;
};

TEST_F(RefusedAhead, ABrokenFileIsRefusedWithTheSameLinesAndTheSceneStays) {
    for (const char* name : {"leans", "badfield", "notjson", "missing"}) {
        SCOPED_TRACE(name);
        Outcome now = load(name, false), ahead = load(name, true);
        EXPECT_FALSE(now.loaded);
        EXPECT_FALSE(ahead.loaded);
        ASSERT_FALSE(now.errors.empty());
        EXPECT_EQ(now.errors, ahead.errors);
        EXPECT_EQ(now.objects, ahead.objects);
        EXPECT_EQ(ahead.scene, "splash");
    }
}

// A survivor that goes between the fade's start and the load: the scene is checked against
// what survives at the load, as a load at once would, not against what survived before.
TEST_F(RefusedAhead, TheLoadChecksAgainstWhatSurvivesThen) {
    Outcome kept = load("refers", true);
    EXPECT_TRUE(kept.loaded);
    Outcome now = load("refers", false, true), ahead = load("refers", true, true);
    EXPECT_FALSE(ahead.loaded);
    EXPECT_EQ(now.errors, ahead.errors);
    ASSERT_FALSE(ahead.errors.empty());
    EXPECT_NE(ahead.errors.front().find("no object named \"Keeper\""), std::string::npos)
        << ahead.errors.front();
}

}  // namespace
