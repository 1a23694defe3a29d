// answers.json and hints.json as the scene generator reads them: put on the spots and the hint
// window, and every problem named with its file, entry and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scenegen/room_map.hpp"
#include "tools/scenegen/room_scene.hpp"

namespace {

using nlohmann::json;

// Loads the room's real map files and not a fixture, so the spot names, flags and operations
// expected below must follow any change to them. The map is returned by value, and a test can
// spoil its own copy.
scenegen::RoomMap shippedMap() {
    scenegen::RoomMap map;
    std::vector<std::string> errors;
    scenegen::loadRoomMap(RE_ROOMS_DIR, map, errors);
    EXPECT_TRUE(errors.empty());
    return map;
}

// Searches depth first, an object before its children, and returns the first match or null. An
// object without a name counts as having an empty one. The pointer leads into `list` and holds
// only while that JSON is alive and unchanged.
const json* find(const json& list, const std::string& name) {
    for (auto& o : list) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (auto* f = find(o["children"], name)) return f;
    }
    return nullptr;
}

// The component of that type on the named object, null when there is none.
json component(const json& scene, const std::string& object, const std::string& type) {
    const json* o = find(scene["objects"], object);
    // The helper returns a value, so it can't stop the test with an ASSERT. It records the failure
    // and goes on, which is why the pointer is tested again below.
    EXPECT_TRUE(o) << object;
    if (o)
        for (auto& c : (*o)["components"])
            if (c["type"] == type) return c;
    return json();
}

TEST(AnswersAndHints, TheAnswerIsTheSpotsFirstBindingAndTheWindowGetsItsStages) {
    auto map = shippedMap();
    std::vector<std::string> errors;
    json scene = scenegen::buildRoomScene(map, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const json button = component(scene, "View030Spot1", "Button");
    const json answer = component(scene, "View030Spot1", "TapAnswer");
    ASSERT_TRUE(button["onClick"].is_array());
    // The place in the list is what is tested: Say has to be entry 0, with the spot's own
    // operation after it.
    EXPECT_EQ(button["onClick"][0], json({{"op", "TapAnswer.Say"}}));
    EXPECT_EQ(button["onClick"][1]["op"], "Moves.Item2use1qiv");
    EXPECT_EQ(answer["idleWhen"], "!115 !12");
    EXPECT_EQ(answer["strip"], "TapCaption");
    // A remark (no idleWhen) on a spot that does nothing: its answer is all the tap does.
    EXPECT_EQ(component(scene, "View008Spot4", "Button")["onClick"],
              json::parse(R"([{"op": "TapAnswer.Say"}])"));
    EXPECT_EQ(component(scene, "View008Spot4", "TapAnswer")["idleWhen"], "");
    const json* window = find(scene["objects"], "HintWindow");
    ASSERT_TRUE(window);
    // Only the number of stages is compared with hints.json. The wording of the steps is not
    // looked at here.
    bool steps = false;
    for (auto& c : (*window)["components"])
        steps =
            steps || (c["type"] == "HintSteps" && c["stages"].size() == map.hints["stages"].size());
    EXPECT_TRUE(steps);
    // Looks at one step as an object of its own, the third of the first stage. The search goes
    // through children, so it may lie at any depth inside the window.
    EXPECT_TRUE(find(scene["objects"], "HintStage01Step3"));
}

TEST(AnswersAndHints, EachProblemIsNamedWithItsFileEntryAndField) {
    // Each case replaces one whole file of the map. In the nested braces, a list made only of
    // pairs that start with a string becomes a JSON object, so a list holding one object needs one
    // more pair of braces around it; dropping that pair would turn the list into the object
    // itself.
    struct Case {
        const char* file;
        json data;
        // A part of the message that is enough to tell file, entry and field. Where it ends in a
        // colon, the wording of the reason is left open.
        std::string expected;
    } cases[] = {
        {"answers",
         {{"answers",
           {{{"view", 30},
             {"spot", "locker 9"},
             {"idleWhen", "!115"},
             {"text", {{"en", "a"}, {"ja", "a"}, {"ko", "a"}, {"zh", "a"}}}}}}},
         "answers.json: answers[0] (View030 spot \"locker 9\"): no such spot"},
        {"answers",
         {{"answers",
           {{{"view", 30},
             {"spot", "locker 3"},
             {"idleWhen", "!115 x"},
             {"text", {{"en", "a"}, {"ja", "a"}, {"ko", "a"}, {"zh", "a"}}}}}}},
         "answers.json: answers[0] (View030 spot \"locker 3\").idleWhen:"},
        {"answers",
         {{"answers",
           {{{"closeup", "ITEM6_2"},
             {"spot", "battery compartment"},
             {"idleWhen", "!14"},
             {"text", {{"en", "a"}, {"ja", "a"}, {"ko", "a"}}}}}}},
         "answers.json: answers[0] (CloseUp_ITEM6_2 spot \"battery compartment\").text.zh: "
         "missing"},
        {"hints",
         {{"ui", json::object()},
          {"stages",
           {{{"id", "a"},
             {"when", "90 y"},
             {"done", "1"},
             {"steps", {{{"en", "a"}, {"ja", "a"}, {"ko", "a"}, {"zh", "a"}}}}}}}},
         "hints.json: stages[0] (\"a\").when:"},
        {"hints",
         {{"ui", json::object()},
          {"stages",
           {{{"id", "a"}, {"steps", json::array()}},
            {{"id", "b"}, {"steps", {{{"en", "a"}, {"ja", "a"}, {"ko", "a"}}}}}}}},
         "hints.json: stages[0] (\"a\").done: only the last stage may have no end"},
        {"hints",
         {{"ui", json::object()},
          {"stages", {{{"id", "b"}, {"steps", {{{"en", "a"}, {"ja", "a"}, {"ko", "a"}}}}}}}},
         "hints.json: stages[0] (\"b\").steps[0].zh: missing"},
    };
    for (auto& c : cases) {
        // Loaded anew for each case, since the next line overwrites its answers or its hints. The
        // conditional there yields the member itself and not a copy, so the assignment reaches the
        // map.
        auto map = shippedMap();
        (std::string(c.file) == "answers" ? map.answers : map.hints) = c.data;
        std::vector<std::string> errors;
        // The scene is not used: problems are added to `errors` and building goes on.
        scenegen::buildRoomScene(map, errors);
        // Any error may match, because a case can hold more than one problem: in the fifth, the
        // first stage lacks its end and the second stage also lacks its zh text.
        bool has = false;
        for (auto& e : errors)
            has = has || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(has) << c.expected << "\n" << ::testing::PrintToString(errors);
    }
}

}  // namespace
