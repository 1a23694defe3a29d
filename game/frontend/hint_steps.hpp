#pragma once
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/items/flag_shown.hpp"

namespace game {

// One text in the room's four languages.
class HintWords final : public engine::Component {
  public:
    static constexpr const char* kClassName = "HintWords";
    static void describe(engine::ClassBuilder<HintWords>& c);

    std::string en, ja, ko, zh;
    // The player's language, English for any the room has no words in.
    const std::string& in(const std::string& language) const;
};

// A stage of the puzzle: where the player is while `when` holds and `done` does not yet, with
// its hints from a nudge to the full answer (objects carrying HintWords).
class HintStage final : public engine::Component {
  public:
    static constexpr const char* kClassName = "HintStage";
    static void describe(engine::ClassBuilder<HintStage>& c);

    std::string id;
    std::string when;  // "115 !82"; empty: from the start
    std::string done;  // empty: never (the last stage)
    std::vector<engine::Ref<engine::GameObject>> steps;
};

// The hint window's contents: the hint of the first stage the player is in, one step at a
// time. "More" shows the next step, a plainer one, the full answer last; a new stage starts
// again at its nudge. The stage follows the flags from the frame they change.
//
// What the window shows is kept in the store beside the game's flags, so that a continued game
// shows the steps the player had seen: "hintstage" (the stage's place in `stages`, from 1; 0
// or missing: none) and "hintshown" (how many of its steps show). A game that starts in that
// stage shows that many again; in any other stage the keys are rewritten from its nudge.
class HintSteps final : public engine::Component {
  public:
    static constexpr const char* kClassName = "HintSteps";
    static constexpr const char* kStageKey = "hintstage";
    static constexpr const char* kShownKey = "hintshown";
    static void describe(engine::ClassBuilder<HintSteps>& c);

    std::vector<engine::Ref<engine::GameObject>> stages;  // objects carrying HintStage
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> stepLabel;
    engine::Ref<engine::GameObject> moreButton;
    engine::Ref<engine::Text> moreLabel;
    // The words of the window: "Another hint", "Show the answer", "Hint {n} of {m}".
    engine::Ref<engine::GameObject> moreWords, answerWords, stepWords;

    void More();
    void start() override;
    void update() override;
    double stillFor() const override { return kStill; }

    // Which stage the player is in (its id, empty when none) and how many steps show.
    const std::string& stageId() const { return m_id; }
    int stepsShown() const { return m_shown; }

  private:
    struct Stage {
        const HintStage* data = nullptr;
        FlagCondition when, done;
        bool ends = true;  // has a `done`
        std::vector<const HintWords*> steps;
    };
    int currentStage() const;
    void show();
    void remember();

    std::vector<Stage> m_stages;
    int m_stage = -2;  // none yet
    int m_shown = 0;
    std::string m_id;
    std::string m_language;
};

// A new game has seen no hints: the stored steps are forgotten.
void forgetHintSteps(engine::Engine& engine);

}  // namespace game
