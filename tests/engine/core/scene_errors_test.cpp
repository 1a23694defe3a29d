/*
 * Feeds faulty scenes to the scene checker, the JSON reader and a running engine, and checks that
 * each is refused with a message saying where the fault lies. The checker gets small scenes
 * written in the test, through check(), which returns the collected messages. The JSON reader gets
 * broken texts and must name the line and column. The last test loads bad fixture files into a
 * live engine, which must log the same kind of message and keep its current scene.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/runner.hpp"
#include "engine/json_text.hpp"
#include "engine/scene_loader.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

using nlohmann::json;

std::vector<std::string> check(const std::string& text) {
    engine::Registry registry;
    // Probe is the one class added by hand; the scenes below also use Button and Text, which the
    // check knows without it.
    registry.add<probe::Probe>();
    std::vector<std::string> errors;
    // With exceptions turned off the parser returns a discarded value for bad text, hence the
    // check on the next line. Scenes given to this helper must be valid JSON, as only their
    // content is under test.
    auto doc = json::parse(text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded());
    engine::SceneBuilder::check(registry, doc, "scenes/x.json", {}, errors);
    return errors;
}

TEST(SceneCheck, NamesFileObjectAndFieldOfEachProblem) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":{"target":"A","op":"Probe.Ping"}}]}]})",
         R"(scenes/x.json: object "A": Button.onClick: operation "Probe.Ping": object "A" has no Probe)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe"},{"type":"Button","onClick":{"op":"Probe.Pong"}}]}]})",
         R"(scenes/x.json: object "A": Button.onClick: unknown operation "Probe.Pong")"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"Nobody"}]}]})",
         R"(scenes/x.json: object "A": Probe.other: no object named "Nobody")"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","labl":"x"}]}]})",
         R"(scenes/x.json: object "A": Probe.labl: unknown field of Probe)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","label":3}]}]})",
         R"(scenes/x.json: object "A": Probe.label: expected text)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Gizmo"}]}]})",
         R"(scenes/x.json: object "A": Gizmo: unknown component class "Gizmo")"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","text":"A"}]}]})",
         R"(scenes/x.json: object "A": Probe.text: object "A" has no Text)"},
        {R"({"objects":[{"name":"A"},{"name":"A"}]})",
         R"(scenes/x.json: object "A": name: another object of this scene has the same name)"},
        {R"({"objects":[{"name":"A","positon":[0,0]}]})",
         R"(scenes/x.json: object "A": positon: unknown object property)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe"},{"type":"Button","onClick":{"op":"Probe.Count"}}]}]})",
         R"(scenes/x.json: object "A": Button.onClick: operation "Probe.Count" needs an "arg")"},
        {R"({"objcts":[]})", R"(scenes/x.json: objects: missing the list "objects")"},
    };
    for (auto& c : cases) {
        auto errors = check(c.scene);
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(errors.empty()) << c.scene;
        // Only the first message is compared, but in full, so any change of wording in the checker
        // has to be repeated in the table above.
        EXPECT_EQ(errors.front(), c.message) << c.scene;
    }
}

TEST(SceneCheck, AcceptsAWellFormedScene) {
    // A refers to B, which is listed after it, and B's button refers back to A. The binding is
    // written as a list here, where the faulty scenes above use a single object; both forms are
    // accepted.
    auto errors = check(R"({"objects":[
        {"name":"A","components":[{"type":"Probe","other":"B","text":"B"}]},
        {"name":"B","components":[{"type":"Text","text":"Å é ç"},
                                 {"type":"Button","onClick":[{"target":"A","op":"Probe.Count","arg":2}]}]}]})");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// A maker fixing a generated file of thousands of lines needs the place, not only the verdict.
TEST(JsonText, SaysWhereAFileStopsBeingJson) {
    // Placed on the second line of its case, after a line whose brackets stand inside a text. The
    // error is expected at column 201, the 201st opening bracket, so those earlier brackets must
    // not have counted.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Columns count from 1 and point at the first byte that does not fit. In the first case the
    // last line has 11 characters, so the text breaks off at column 12.
    struct Case {
        std::string text;
        std::string where;
    } cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": ", "line 3, column 12: "},
        {"{\"objects\": [\n  {\"name\": \"\xff\xfe\"}]}", "line 2, column 13: "},
        {"{\"objects\": []}\n\x01\x02\x03", "line 2, column 1: "},
        {"", "line 1, column 1: "},
        {"{\"a\": \"[[[[\"}\n" + deep, "line 2, column 201: arrays and objects nest deeper"},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_FALSE(engine::parseJsonText(c.text, why));
        // Only the start is compared, which fixes the place and leaves most of the wording free.
        EXPECT_TRUE(why.starts_with(c.where)) << why;
    }
    std::string why;
    auto ok = engine::parseJsonText(R"({"a": "[[[[ not counted inside a text"})", why);
    ASSERT_TRUE(ok) << why;
}

// Objects nested through "children" far past any real scene are refused with a message, where
// they used to exhaust the stack.
TEST(SceneCheck, RefusesObjectsNestedPastTheLimit) {
    // Builds a chain in which each object is the only child of the one before, named N0, N1 and so
    // on, so that no duplicate name adds an error of its own.
    auto nested = [](int levels) {
        std::string text = R"({"objects":[)";
        for (int i = 0; i < levels; ++i)
            text += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text + "]}";
    };
    EXPECT_TRUE(check(nested(engine::kMaxObjectNesting)).empty());
    // One level too many gives one message. It names the last object still allowed, N followed by
    // the limit less one, because it is that object's "children" that goes too deep.
    auto errors = check(nested(engine::kMaxObjectNesting + 1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "scenes/x.json: object \"N" + std::to_string(engine::kMaxObjectNesting - 1) +
                  "\": children: objects nest deeper than " +
                  std::to_string(engine::kMaxObjectNesting) + " levels through \"children\"");
    // As deep as the JSON limit allows, and through the engine's own reading of a file.
    std::string why;
    // Each level costs two JSON levels, an object and its list, and the scene around them two
    // more. With a limit of 200 this makes 98 levels and a depth of 2 x 98 + 2 = 198, so the JSON
    // reader accepts the text and the scene check has to refuse it.
    auto doc = engine::parseJsonText(nested(engine::kMaxJsonDepth / 2 - 2), why);
    ASSERT_TRUE(doc) << why;
    std::vector<std::string> more;
    engine::Registry registry;
    EXPECT_FALSE(engine::SceneBuilder::check(registry, *doc, "scenes/x.json", {}, more));
    // A single message even this far past the limit: the check does not go on to report every
    // deeper level.
    EXPECT_EQ(more.size(), 1u);
}

// The registry gets Probe before any scene is read, since the fixture scenes name that class.
class RefusedScene : public ::testing::Test {
  protected:
    void SetUp() override { registry.add<probe::Probe>(); }
    engine::Registry registry;
    std::vector<std::string> trace;
};

TEST_F(RefusedScene, LeavesTheCurrentSceneAsItWas) {
    engine::RunnerOptions options;
    options.assetsDir = std::string(RE_FIXTURES_DIR) + "/engine";
    engine::HeadlessRunner runner(registry, options,
                                  [&](const std::string& l) { trace.push_back(l); });
    ASSERT_TRUE(runner.start());
    auto& e = runner.engine();
    // Three ways to fail: a scene with wrong content, a file that is not JSON, and a file that
    // cannot be read. They run one after another on the same engine, so a refused load must not
    // spoil the next one either.
    for (const char* bad : {"bad_refs", "broken_json", "missing_scene"}) {
        EXPECT_FALSE(e.loadSceneNow(bad)) << bad;
        EXPECT_EQ(e.sceneName(), "splash");
        EXPECT_NE(e.findAnyObject("Local"), nullptr) << "nothing of the old scene went away";
    }
    auto logged = [&](const std::string& text) {
        for (auto& l : trace)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    // This message and the next two come from the same file, about three different objects: the
    // check goes on after a problem and reports the others too. The backslashes belong to the
    // trace line, where quotes are escaped.
    EXPECT_TRUE(logged(
        R"(scenes/bad_refs.json: object \"C\": Button.onClick: unknown operation \"Probe.Pong\")"));
    EXPECT_TRUE(
        logged(R"(scenes/bad_refs.json: object \"B\": NoSuchClass: unknown component class)"));
    EXPECT_TRUE(
        logged(R"(scenes/bad_refs.json: object \"A\": Probe.labl: unknown field of Probe)"));
    // Matches only up to the word "line", leaving the exact position to the JSON test above.
    EXPECT_TRUE(logged(R"(scenes/broken_json.json: not valid JSON: line )"));
    EXPECT_TRUE(logged(R"(scenes/missing_scene.json: cannot read the scene)"));
}

}  // namespace
