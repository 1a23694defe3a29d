/*
 * Checks how scene files are read and refused, from raw text up to a running engine. Text goes
 * through parseJsonText or SceneBuilder::parseText, which report a place by line and column; the
 * parsed document goes through SceneBuilder::check, which names the file, object and field of a
 * problem. Other tests cover the escaping of bytes that are not UTF-8, in messages and in trace
 * lines. RefusedScene loads bad files into a live engine and expects the current scene to stay.
 * Many expectations are exact texts, so new wording in a message has to be matched here.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/runner.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/trace.hpp"
#include "engine/world/scene_loader.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

using nlohmann::json;

// Parses with the JSON library directly, exceptions off, so a slip in a test's own text shows as a
// discarded document. Only the messages are returned, not the verdict of SceneBuilder::check.
std::vector<std::string> check(const std::string& text) {
    engine::Registry registry;
    registry.add<probe::Probe>();
    std::vector<std::string> errors;
    auto doc = json::parse(text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded());
    engine::SceneBuilder::check(registry, doc, "scenes/x.json", {}, errors);
    return errors;
}

TEST(SceneCheck, NamesFileObjectAndFieldOfEachProblem) {
    // Messages give the file, the object, then the component and field. Probe.text is written as
    // an object's name but needs that object to hold a Text, and Probe.Count takes an int, so a
    // binding to it needs an "arg".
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
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(errors.empty()) << c.scene;
        EXPECT_EQ(errors.front(), c.message) << c.scene;
    }
}

TEST(SceneCheck, AcceptsAWellFormedScene) {
    // "A" refers to "B" before "B" is defined, both as an object and as the holder of a Text.
    // onClick is a list here, where the cases above give a single binding; both forms are read.
    auto errors = check(R"({"objects":[
        {"name":"A","components":[{"type":"Probe","other":"B","text":"B"}]},
        {"name":"B","components":[{"type":"Text","text":"Å é ç"},
                                 {"type":"Button","onClick":[{"target":"A","op":"Probe.Count","arg":2}]}]}]})");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// A maker fixing a generated file of thousands of lines needs the place, not only the verdict.
TEST(JsonText, SaysWhereAFileStopsBeingJson) {
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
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
        EXPECT_TRUE(why.starts_with(c.where)) << why;
    }
    std::string why;
    auto ok = engine::parseJsonText(R"({"a": "[[[[ not counted inside a text"})", why);
    ASSERT_TRUE(ok) << why;
}

// A number past a double's range is well-formed JSON but no value the game can hold: the message
// names the object and field that hold it, wherever in the file it stands.
TEST(SceneCheck, NamesTheObjectAndFieldOfANumberTooLarge) {
    // Far past the largest double, about 1.8e308. The message quotes the first 40 digits and then
    // "...".
    const std::string digits(400, '9');
    // An object without a name is called by its path, as in objects[0].children[1]. A component
    // whose "type" comes after the number is called components[0], since its class has not been
    // read at that point. A number outside the objects has only its key, or nothing, before it.
    struct Case {
        std::string scene;
        std::string message;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Text","fontSize":1e400}]}]})",
         R"(scenes/x.json: object "A": Text.fontSize: the number 1e400 is too large (line 1, column 65))"},
        {"{\"objects\":[{\"name\":\"A\",\n  \"position\":[0,-1e999]}]}",
         R"(scenes/x.json: object "A": position[1]: the number -1e999 is too large (line 2, column 17))"},
        {R"({"objects":[{"name":"A","children":[{"name":"B"},{"components":[{"type":"Probe","count":)" +
             digits + "}]}]}]}",
         R"(scenes/x.json: object "objects[0].children[1]": Probe.count: the number )" +
             digits.substr(0, 40) + R"(... is too large (line 1, column 89))"},
        {R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":[{"op":"Probe.Count","arg":2e308}]}]}]})",
         R"(scenes/x.json: object "A": Button.onClick[0].arg: the number 2e308 is too large (line 1, column 93))"},
        {R"({"objects":[{"name":"A","components":[{"fontSize":1e400,"type":"Text"}]}]})",
         R"(scenes/x.json: object "A": components[0].fontSize: the number 1e400 is too large (line 1, column 51))"},
        {R"({"//":1e400,"objects":[]})",
         R"(scenes/x.json: //: the number 1e400 is too large (line 1, column 7))"},
        {"1e400", "scenes/x.json: the number 1e400 is too large (line 1, column 1)"},
    };
    for (auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(engine::SceneBuilder::parseText(c.scene, "scenes/x.json", errors)) << c.scene;
        ASSERT_EQ(errors.size(), 1u) << c.scene;
        EXPECT_EQ(errors[0], c.message);
    }
    // The largest double still reads.
    std::vector<std::string> errors;
    EXPECT_TRUE(engine::SceneBuilder::parseText(R"({"objects":[],"//":1.7976931348623157e308})",
                                                "scenes/x.json", errors));
    EXPECT_TRUE(errors.empty());
}

// A file saved by an editor that writes a byte-order mark reads as the same file without one.
TEST(JsonText, SkipsAByteOrderMark) {
    std::string why;
    auto doc = engine::parseJsonText("\xEF\xBB\xBF{\"objects\": []}", why);
    ASSERT_TRUE(doc) << why;
    EXPECT_TRUE((*doc)["objects"].is_array());
    // Anywhere but at the start it is a stray byte, and said to be one.
    EXPECT_FALSE(engine::parseJsonText("{\"objects\": \xEF\xBB\xBF[]}", why));
    EXPECT_TRUE(why.starts_with("line 1, column 13: ")) << why;
}

// Messages quote the bytes of a damaged file; they are written \xHH so the message stays text.
TEST(JsonText, EscapesBytesThatAreNotUtf8) {
    // Each bad byte is escaped by itself and its good neighbours are kept: of "\xE2\x82 x" the
    // first two bytes are escaped and " x" stays.
    struct Case {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x91", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x91"},
        {"a\xFF z", "a\\xFF z"},
        {"\xC3", "\\xC3"},                             // cut short at the end
        {"\xE2\x82 x", "\\xE2\\x82 x"},                // cut short before a letter
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong slash
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (auto& c : cases) {
        const auto out = engine::escapeInvalidUtf8(c.text);
        EXPECT_EQ(out, c.escaped);
        // dump() throws on text that is not UTF-8, so this shows that the escaped text is valid.
        EXPECT_NO_THROW((void)nlohmann::json(out).dump()) << out;
    }
}

// Objects nested through "children" far past any real scene are refused with a message, where
// they used to exhaust the stack.
TEST(SceneCheck, RefusesObjectsNestedPastTheLimit) {
    // Builds a chain of objects, each the only child of the one before: nested(2) holds N0 and, in
    // its "children", N1 with an empty list.
    auto nested = [](int levels) {
        std::string text = R"({"objects":[)";
        for (int i = 0; i < levels; ++i)
            text += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text + "]}";
    };
    EXPECT_TRUE(check(nested(engine::kMaxObjectNesting)).empty());
    // One level more than the limit gives a single message. It names the last object allowed,
    // N(limit - 1), whose "children" hold the one too many.
    auto errors = check(nested(engine::kMaxObjectNesting + 1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "scenes/x.json: object \"N" + std::to_string(engine::kMaxObjectNesting - 1) +
                  "\": children: objects nest deeper than " +
                  std::to_string(engine::kMaxObjectNesting) + " levels through \"children\"");
    // As deep as the JSON limit allows, and through the engine's own reading of a file.
    std::string why;
    // An object level costs two JSON levels, its braces and its "children" list, and the top of
    // the file costs two more. So this text is 2 * (kMaxJsonDepth / 2 - 2) + 2 deep, two short of
    // an even limit.
    auto doc = engine::parseJsonText(nested(engine::kMaxJsonDepth / 2 - 2), why);
    ASSERT_TRUE(doc) << why;
    std::vector<std::string> more;
    // An empty registry will do, as the nested objects have no components.
    engine::Registry registry;
    EXPECT_FALSE(engine::SceneBuilder::check(registry, *doc, "scenes/x.json", {}, more));
    EXPECT_EQ(more.size(), 1u);
}

// Holds the registry and the trace; the runner is a local of the test body, so both outlive it.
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
    // One engine takes these scenes in turn, so whatever a refusal changed would show in the
    // checks after it.
    for (const char* bad :
         {"bad_refs", "broken_json", "missing_scene", "damaged_text", "huge_number"}) {
        EXPECT_FALSE(e.loadSceneNow(bad)) << bad;
        EXPECT_EQ(e.sceneName(), "splash");
        EXPECT_NE(e.findAnyObject("Local"), nullptr) << "nothing of the old scene went away";
    }
    // Matches text as it stands in a JSON line: quotes in a message are written \" and the
    // backslash of an escaped byte is doubled, as in \\xE9.
    auto logged = [&](const std::string& text) {
        for (auto& l : trace)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    // The faults of bad_refs are each logged, not only the first one met.
    EXPECT_TRUE(logged(
        R"(scenes/bad_refs.json: object \"C\": Button.onClick: unknown operation \"Probe.Pong\")"));
    EXPECT_TRUE(
        logged(R"(scenes/bad_refs.json: object \"B\": NoSuchClass: unknown component class)"));
    EXPECT_TRUE(
        logged(R"(scenes/bad_refs.json: object \"A\": Probe.labl: unknown field of Probe)"));
    EXPECT_TRUE(logged(R"(scenes/broken_json.json: not valid JSON: line )"));
    EXPECT_TRUE(logged(R"(scenes/missing_scene.json: cannot read the scene)"));
    // The damaged byte is quoted escaped, so the line is still JSON.
    EXPECT_TRUE(logged(R"(scenes/damaged_text.json: not valid JSON: line 1, column 75: )"));
    EXPECT_TRUE(logged(R"(last read: '\"caf\\xE9\"')"));
    EXPECT_TRUE(logged(R"(scenes/huge_number.json: object \"A\": position[1]: the number 1e400 )"
                       R"(is too large (line 1, column 46))"));
    for (auto& l : trace)
        EXPECT_FALSE(nlohmann::json::parse(l, nullptr, false).is_discarded()) << l;
}

// Whatever a text holds, its trace line is written, with the bytes that are not UTF-8 escaped.
TEST(TraceLine, EscapesTextsThatAreNotUtf8) {
    // ordered_json keeps the keys in the order written, which the exact comparison below needs.
    // Bad bytes stand in a value, a list entry and a key.
    nlohmann::ordered_json line{
        {"ev", "log"}, {"text", "a\xFF z"}, {"list", {"ok", "\xC3"}}, {"k\xFE", 1}};
    EXPECT_EQ(engine::traceLineText(line),
              R"({"ev":"log","text":"a\\xFF z","list":["ok","\\xC3"],"k\\xFE":1})");
    EXPECT_EQ(engine::traceLineText({{"ev", "x"}, {"text", "caf\xC3\xA9"}}),
              "{\"ev\":\"x\",\"text\":\"caf\xC3\xA9\"}");
}

}  // namespace
