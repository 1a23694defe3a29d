// The UI's draw items are kept between frames: every change that alters what the UI shows must
// reach the next frame, whichever way it is made. Each case makes one change to a small scene
// and the next listing must show it, with the engine comparing its kept list against one made
// afresh meanwhile.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/runner.hpp"
#include "engine/drawing/frame_signature.hpp"
#include "engine/world/widgets.hpp"
#include "tests/engine/core/probe.hpp"

namespace {

// One test case: `what` labels it in failure messages and, with other characters turned to
// underscores, in the test's name; `make` alters the running scene.
struct Change {
    const char* what;
    std::function<void(engine::Engine&)> make;
    // gtest finds this by argument-dependent lookup; without it a failing parameter would be
    // printed as raw bytes.
    friend void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }
};

engine::GameObject& object(engine::Engine& e, const char* name) {
    auto* o = e.findAnyObject(name);
    // EXPECT_NE, because ASSERT_NE returns without a value and this function must return a
    // reference.
    EXPECT_NE(o, nullptr) << name;
    return *o;
}
// Finds the component by its type T on the named object and returns it by reference, so that a
// case can assign to its fields in place.
template <class T>
T& component(engine::Engine& e, const char* name) {
    auto* c = object(e, name).getComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
}

// Reduces a listing to one number, which stays as it was when the widgets behind the items change
// or go away.
std::uint64_t signature(const engine::DrawList& list) {
    engine::FrameSignature s;
    s.add(list);
    return s.value();
}

const std::vector<Change>& changes() {
    using engine::Engine;
    // Each change must make a visible difference in the scene "drawn": a value equal to the
    // fixture's, such as a colour the label already has, leaves the signature the same and fails
    // the case. Labels must also stay distinct once their spaces and punctuation become
    // underscores, since test names are made from them.
    static const std::vector<Change> all{
        {"moved",
         [](Engine& e) {
             object(e, "Pic").setLocalPosition({10, 20, 0});
         }},
        {"moved by a tween's step",
         [](Engine& e) {
             // The quiet setter must reach the kept list just as setLocalPosition does above.
             object(e, "Pic").setLocalPositionQuiet({-10, 5, 0});
         }},
        {"moved with its parent",
         [](Engine& e) {
             // Writes to the parent alone: the items drawn for its children have to follow.
             object(e, "Box").setLocalPosition({0, 0, 0});
         }},
        {"turned", [](Engine& e) { object(e, "Inner").setRotation(30); }},
        {"resized", [](Engine& e) { object(e, "Pic").transformForEdit().width = 100; }},
        {"scaled with its parent",
         [](Engine& e) { object(e, "Box").transformForEdit().scale = 2; }},
        {"hidden", [](Engine& e) { object(e, "Label").setActive(false); }},
        {"hidden with its parent", [](Engine& e) { object(e, "Box").setActive(false); }},
        {"its picture disabled",
         [](Engine& e) { component<engine::Image>(e, "Pic").setEnabled(false); }},
        {"picture changed",
         [](Engine& e) { component<engine::Image>(e, "Pic").picture = {"pictures/c.png"}; }},
        {"colour changed",
         [](Engine& e) {
             component<engine::Image>(e, "Toggle").color = {1, 0, 0, 0.5f};
         }},
        {"proportions kept",
         [](Engine& e) { component<engine::Image>(e, "Pic").preserveAspect = true; }},
        {"text changed", [](Engine& e) { component<engine::Text>(e, "Label").text = "bye"; }},
        {"text emptied", [](Engine& e) { component<engine::Text>(e, "Label").text = ""; }},
        {"font size changed", [](Engine& e) { component<engine::Text>(e, "Label").fontSize = 50; }},
        {"text colour changed",
         [](Engine& e) {
             component<engine::Text>(e, "Label").color = {1, 1, 1, 1};
         }},
        {"text aligned left",
         [](Engine& e) { component<engine::Text>(e, "Label").align = std::string("left"); }},
        {"text bold", [](Engine& e) { component<engine::Text>(e, "Label").bold = true; }},
        {"switch side selected",
         [](Engine& e) { component<engine::Button>(e, "Toggle").selected = true; }},
        {"slider value set",
         [](Engine& e) { component<engine::Slider>(e, "Volume").setValue(0.9f); }},
        {"slider range changed",
         [](Engine& e) { component<engine::Slider>(e, "Volume").maxValue = 4.f; }},
        {"object destroyed", [](Engine& e) { e.destroy(object(e, "Pic")); }},
        {"picture destroyed", [](Engine& e) { e.destroy(component<engine::Image>(e, "Inner")); }},
        {"another scene loaded", [](Engine& e) { e.loadSceneNow("refs"); }},
        {"tweened over frames",
         [](Engine& e) {
             // Half a second is 30 frames of the runner's game time, so the loop of 40 frames in
             // the test runs past the tween's end.
             e.tweens().moveLocal(object(e, "Label"), {0, 400, 0}, 0.5f);
         }},
    };
    return all;
}

class KeptDrawItems : public ::testing::TestWithParam<Change> {};

TEST_P(KeptDrawItems, ShowTheChangeInTheNextFrame) {
    engine::Registry registry;
    registry.add<probe::Probe>();
    std::vector<std::string> errors;
    engine::RunnerOptions options;
    options.assetsDir = std::string(RE_FIXTURES_DIR) + "/engine";
    options.scene = "drawn";
    engine::HeadlessRunner runner(registry, options, [&](const std::string& line) {
        // Picks the trace lines that hold the word error as a quoted JSON string; the test needs
        // the list to be still empty at its end.
        if (line.find("\"error\"") != std::string::npos) errors.push_back(line);
    });
    ASSERT_TRUE(runner.start()) << (errors.empty() ? "" : errors.front());
    engine::Engine& e = runner.engine();
    e.setCheckKeptLists(true);
    runner.frames(2);
    engine::DrawList list;
    e.render(list);
    // Items point at the widgets' own strings: what was shown is read now.
    const std::uint64_t shown = signature(list);
    // Rendered again with nothing changed: if the signature differed here, the inequality below
    // would prove nothing about the change.
    e.render(list);
    ASSERT_EQ(signature(list), shown) << "a still scene lists the same";
    GetParam().make(e);
    runner.frames(1);
    e.render(list);
    EXPECT_NE(signature(list), shown) << GetParam().what << ": not shown";
    // A tween goes on changing what is shown: every frame of it.
    for (int i = 0; i < 40; ++i) {
        runner.frames(1);
        e.render(list);
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << GetParam().what << ": " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(EveryWayToChangeTheUi, KeptDrawItems, ::testing::ValuesIn(changes()),
                         [](const auto& param) {
                             // gtest takes only letters, digits and underscores in a name: "moved
                             // by a tween's step" becomes "moved_by_a_tween_s_step".
                             std::string name;
                             for (const char* c = param.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                                 else
                                     name += '_';
                             return name;
                         });

}  // namespace
