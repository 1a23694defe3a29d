#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/register.hpp"
#include "tests/support/harness.hpp"
#include "tools/checker/consistency.hpp"

namespace {

using nlohmann::json;

// A missing file gives an empty text, which json::parse refuses with an exception, so a wrong name
// fails the test instead of passing as an empty map.
json readFixture(const std::string& name) {
    std::ifstream in(support::fixture("consistency/" + name));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The small room of fixtures/consistency/scenes (solver/good's, with a lamp switch and the
// scene generator's names), searched once for every case: the map files beside it describe
// its views.
class Consistency : public ::testing::Test {
  protected:
    // Called once before the first test of the suite. The registry and the options end with this
    // function, while the result stays until TearDownTestSuite.
    static void SetUpTestSuite() {
        engine::Registry registry;
        game::registerGame(registry);
        tools::SolverOptions options;
        // The map checks need the states themselves, which they read from `reached`, and not just
        // the endings.
        options.keepStates = true;
        s_result = new tools::SolverResult(
            tools::solveRoom(support::fixture("consistency"), registry, options));
    }
    static void TearDownTestSuite() {
        delete s_result;
        s_result = nullptr;
    }

    // The agreeing map with the views and close-ups of `spoiler` put in place of their own, and
    // its "words" (words.json's) when it has them.
    static std::vector<tools::Finding> check(const std::string& spoiler = "") {
        json views = readFixture("views.json"), closeups = readFixture("closeups.json");
        json words;
        if (!spoiler.empty()) {
            json bad = readFixture(spoiler);
            if (bad.contains("words")) words = {{"words", bad["words"]}};
            auto replace = [](json& list, const json& with, const char* key) {
                for (auto& w : with)
                    for (auto& e : list)
                        if (e[key] == w[key]) e = w;
            };
            if (bad.contains("views")) replace(views["views"], bad["views"], "n");
            if (bad.contains("closeups")) replace(closeups["closeups"], bad["closeups"], "name");
            if (bad.contains("things"))
                for (auto& [thing, states] : bad["things"].items())
                    views["things"][thing] = states;
        }
        return tools::checkConsistency(views, closeups, s_result->reached, words);
    }

    // Static because the test framework makes a new fixture object for each test, and the search
    // should not be repeated for each.
    static tools::SolverResult* s_result;
};

tools::SolverResult* Consistency::s_result = nullptr;

TEST_F(Consistency, TheSearchKeepsEveryStateAndMove) {
    ASSERT_TRUE(s_result->ran) << s_result->failure;
    // byView lists, for each view, indexes into flagSets, one for each state seen there. Moves are
    // pairs of the view left and the view entered, so {2, 5} is a step from view 2 to view 5.
    // tapTargets is keyed by view and object and holds the views that a tap leads to.
    const auto& r = s_result->reached;
    // A new game and the game after the notebook, at each of the views a player sees.
    ASSERT_EQ(r.byView.count(1), 1u);
    EXPECT_EQ(r.byView.at(1).size(), 2u);
    EXPECT_EQ(r.byView.at(5).size(), 1u);
    EXPECT_TRUE(tools::flagIn(r.flagSets[r.byView.at(5).front()], 90));
    EXPECT_EQ(r.byCloseUp.count("ITEM10_1"), 1u);
    EXPECT_TRUE(r.moves.count({2, 5})) << "taking the notebook shows the gate";
    EXPECT_FALSE(r.moves.count({4, 5}));
    EXPECT_EQ(r.tapTargets.at({5, "STAGE001"}), std::set<int>{1});
}

TEST_F(Consistency, AMapThatAgreesWithEveryStateHasNoFinding) {
    // Comparing the text instead of the count makes a failure print the findings themselves.
    EXPECT_EQ(tools::findingsText(check()), "");
}

// Each spoilt map is found by its own check, at the view and thing that is wrong.
TEST_F(Consistency, EachCheckFindsItsSpoiltMap) {
    struct Case {
        const char* spoiler;
        std::vector<std::array<const char*, 3>> expected;  // check, where, object
    } cases[] = {
        {"taken-item.json",
         {{"taken-item", "view 2", "Notebook"}, {"taken-item", "view 1", "Notebook"}}},
        {"picture-flags.json",
         {{"picture-flags", "view 1", "Lamp"}, {"picture-flags", "view 1", "caption"}}},
        {"back-arrow.json", {{"back-arrow", "view 5", "back arrow STAGE004"}}},
        {"outside-board.json",
         {{"outside-board", "view 4", "text \"EMERGENCY EXIT\""},
          {"outside-board", "view 4", "text \"非常口はこちらです\""},
          {"outside-board", "ITEM10_1", "Ribbon"}}},
        {"arrow-over-spot.json",
         {{"arrow-over-spot", "view 4", "spot \"door\""},
          {"arrow-over-spot", "view 4", "text \"EXIT\""}}},
        {"narrow-spot.json", {{"narrow-spot", "view 1", "spot \"door\""}}},
        {"silent-tap.json", {{"silent-tap", "view 1", "Clock"}}},
        {"open-exit.json", {{"open-exit", "view 5", "Gate"}}},
        // What a pick-up takes, up close and in the room that opens the close view, and what a
        // use needs: the drawing its spot stands for.
        {"small-find.json",
         {{"small-find", "view 4", "Key"},
          {"small-find", "view 1", "Key"},
          {"small-find", "ITEM10_1", "Ribbon"}}},
        {"unseen-rule-thing.json", {{"unseen-rule-thing", "view 4", "Keyhole"}}},
        {"looks-tappable.json", {{"looks-tappable", "view 2", "props[1]"}}},
        {"caption-state.json", {{"caption-state", "view 5", "gate"}}},
        // Drawn in the state it left, and not in the one in force.
        {"thing-state.json",
         {{"thing-state", "view 2", "notebook"}, {"thing-state", "view 2", "notebook"}}},
        // A close-up, too, draws what the player holds in the state in force.
        {"thing-state-closeup.json",
         {{"thing-state", "ITEM10_1", "notebook"}, {"thing-state", "ITEM10_1", "notebook"}}},
        // A state that holds in one of two ways: the door's view, seen only in the first way,
        // draws it rightly.
        {"thing-state-any.json",
         {{"thing-state", "view 1", "lamp"}, {"thing-state", "view 1", "lamp"}}},
    };
    for (auto& c : cases) {
        auto found = check(c.spoiler);
        EXPECT_EQ(found.size(), c.expected.size()) << c.spoiler << ":\n"
                                                   << tools::findingsText(found);
        for (auto& [checkName, where, object] : c.expected) {
            bool has = false;
            for (auto& f : found)
                has = has || (f.check == checkName && f.where == where && f.object == object);
            EXPECT_TRUE(has) << c.spoiler << ": no " << checkName << " at " << where << " for "
                             << object << ":\n"
                             << tools::findingsText(found);
        }
    }
}

TEST_F(Consistency, AFlagConditionThatIsNotOneIsNamedWithItsFileViewAndField) {
    json views = readFixture("views.json");
    views["views"][0]["props"][0]["when"] = "!9x";
    views["views"][0]["captionWhen"] = json::array({"90", 300});
    views["views"][0]["props"][1]["when"] = {{"any", json::array()}};
    auto found = tools::checkConsistency(views, readFixture("closeups.json"), s_result->reached);
    ASSERT_EQ(found.size(), 3u) << tools::findingsText(found);
    EXPECT_EQ(found[0].check, "schema");
    EXPECT_NE(found[0].detail.find("views.json: view 1: props[0].when:"), std::string::npos)
        << found[0].detail;
    EXPECT_NE(found[1].detail.find("views.json: view 1: props[1].when:"), std::string::npos)
        << found[1].detail;
    EXPECT_NE(found[2].detail.find("views.json: view 1: captionWhen:"), std::string::npos)
        << found[2].detail;
}

TEST_F(Consistency, AHintStageNoReachableStateShowsIsFound) {
    auto found = tools::checkHintStages(readFixture("hint-stage.json"), s_result->reached);
    // Exactly one finding also shows that the other stages of the file raise none.
    ASSERT_EQ(found.size(), 1u) << tools::findingsText(found);
    EXPECT_EQ(found[0].check, "hint-stage");
    EXPECT_EQ(found[0].object, "stage \"lamp\"");
}

// Each stage's aim is played from every state in which the window shows the stage: the lamp's
// power is never had, so its hints lead nowhere; the notebook's are kept.
TEST(HintTargets, AStageWhoseAimNoPlayReachesIsFound) {
    engine::Registry registry;
    game::registerGame(registry);
    tools::SolverOptions options;
    options.goals = tools::hintGoals(readFixture("hint-target.json"));
    ASSERT_EQ(options.goals.size(), 2u) << "the last stage, which nothing ends, has no aim";
    auto r = tools::solveRoom(support::fixture("consistency"), registry, options);
    ASSERT_TRUE(r.ran) << r.failure;
    auto found = tools::hintTargetFindings(r);
    ASSERT_EQ(found.size(), 1u) << tools::findingsText(found);
    EXPECT_EQ(found[0].check, "hint-target");
    EXPECT_EQ(found[0].object, "stage \"lamp\"");
    EXPECT_NE(found[0].detail.find("View002Spot1"), std::string::npos) << found[0].detail;
}

// What each tap did, judged against the answers: a spot that does nothing says why, and only
// then.
TEST(TapJudge, ASpotThatDoesNothingSaysWhyAndOnlyThen) {
    // The judge collects its findings through the hook while the search taps, so it must outlive
    // solveRoom and is asked only afterwards. The check on r.ran is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    auto solveWith = [](const json& answers) {
        tools::TapJudge judge(readFixture("views.json"), readFixture("closeups.json"), answers);
        engine::Registry registry;
        game::registerGame(registry);
        tools::SolverOptions options;
        options.onTap = judge.hook();
        auto r = tools::solveRoom(support::fixture("consistency"), registry, options);
        EXPECT_TRUE(r.ran) << r.failure;
        return judge.findings();
    };
    EXPECT_EQ(tools::findingsText(solveWith(readFixture("answers.json"))), "");
    auto found = solveWith(readFixture("tap-answers.json"));
    // One answer speaks although its spot acts, and one spot does nothing and stays silent: the
    // two ways to break the rule.
    ASSERT_EQ(found.size(), 2u) << tools::findingsText(found);
    EXPECT_EQ(found[0].check, "answer-while-acting");
    EXPECT_EQ(found[0].object, "spot \"bench\"");
    EXPECT_EQ(found[1].check, "silent-tap");
    EXPECT_EQ(found[1].where, "view 1");
    EXPECT_EQ(found[1].object, "spot \"lamp switch\"");
    // A remark (no idleWhen) speaks in every state: on a spot that acts, it speaks while acting.
    found = solveWith(json::parse(R"({"answers": [{"view": 1, "spot": "door",
        "text": {"en": "A door.", "ja": "扉。", "ko": "문.", "zh": "門。"}}]})"));
    // The door's remark is now the whole answers list, so a spot that does nothing has lost its
    // answer as well, which gives the second finding.
    ASSERT_EQ(found.size(), 2u) << tools::findingsText(found);
    EXPECT_EQ(found[0].check, "answer-while-acting");
    EXPECT_EQ(found[0].object, "spot \"door\"");
    EXPECT_EQ(found[1].check, "silent-tap");
    // No search is run here: the judge finds both mistakes when it is built, an unknown spot in
    // the first answer and an unreadable condition in the second.
    json unknown = json::parse(R"({"answers": [{"view": 4, "spot": "window", "idleWhen": "!1"},
        {"view": 1, "spot": "lamp switch", "idleWhen": "1x"}]})");
    tools::TapJudge judge(readFixture("views.json"), readFixture("closeups.json"), unknown);
    found = judge.findings();
    ASSERT_EQ(found.size(), 2u) << tools::findingsText(found);
    EXPECT_NE(found[0].detail.find("answers.json: answers[0]: no such spot"), std::string::npos);
    EXPECT_NE(found[1].detail.find("answers.json: answers[1].idleWhen:"), std::string::npos);
}

}  // namespace
