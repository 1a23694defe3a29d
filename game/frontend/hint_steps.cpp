/*
 * Picks the hint stage that fits the current flags and shows its hints up to the step the player
 * has reached. start() turns the scene's stage objects into m_stages; update() then compares stage
 * and language with what is shown and redraws only on a change. More() raises m_shown by one.
 * Stage and step are written to the store by remember() and read back only on the first update
 * after the scene starts.
 */
#include "game/frontend/hint_steps.hpp"

#include <algorithm>

#include "engine/world/engine.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {

const HintWords* wordsOf(const engine::Ref<engine::GameObject>& o) {
    auto* object = o.get();
    return object ? object->getComponent<HintWords>() : nullptr;
}

// The search resumes after the inserted text, so a replacement that contains the marker is not
// replaced again. The marker must not be empty, or the loop would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

const std::string& HintWords::in(const std::string& language) const {
    return engine::inLanguage(language, en, ja, ko, zh);
}

void HintSteps::start() {
    const std::string scene = "scenes/" + engine().sceneName() + ".json: object \"";
    m_stages.clear();
    for (auto& ref : stages) {
        auto* object = ref.get();
        auto* data = object ? object->getComponent<HintStage>() : nullptr;
        // A skipped entry takes no place in m_stages, so indices there can be lower than in the
        // scene's list: if the second of three entries is skipped, the third gets index 1.
        if (!data) {
            engine().log().error(scene + gameObject().name() +
                                 "\": HintSteps.stages: an entry carries no HintStage");
            continue;
        }
        Stage s;
        // Stage keeps plain pointers to this component and to the HintWords of its steps, so those
        // objects must live as long as m_stages is used.
        s.data = data;
        std::string why;
        const std::string at = scene + object->name() + "\": HintStage.";
        if (!parseFlagCondition(data->when, s.when, why)) engine().log().error(at + "when: " + why);
        // An empty condition holds from the start, as `when` shows. Without this mark a stage with
        // no `done` would count as finished at once.
        s.ends = !data->done.empty();
        if (!parseFlagCondition(data->done, s.done, why)) engine().log().error(at + "done: " + why);
        for (auto& step : data->steps)
            if (auto* w = wordsOf(step); w && !w->en.empty())
                s.steps.push_back(w);
            else
                engine().log().error(at +
                                     "steps: an entry carries no HintWords with English words");
        if (s.steps.empty()) {
            engine().log().error(at + "steps: a stage needs at least one hint");
            continue;
        }
        m_stages.push_back(std::move(s));
    }
    // Fills the window right away instead of leaving the scene's placeholder texts until the next
    // frame.
    update();
}

int HintSteps::currentStage() const {
    auto* store = FlagManager::Instance(engine());
    if (!store) return -1;
    // The first match wins, so the order in the list decides when the conditions of several stages
    // hold together.
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const Stage& s = m_stages[i];
        if (s.when.holds(store->flags) && !(s.ends && s.done.holds(store->flags)))
            return static_cast<int>(i);
    }
    return -1;
}

void HintSteps::update() {
    int stage = currentStage();
    const std::string& language = engine().system().language;
    if (stage == m_stage && language == m_language) return;
    if (stage != m_stage) {
        // -2 differs from every result of currentStage(), even from -1 for none, so the first
        // update always gets past the early return and draws.
        const bool first = m_stage == -2;
        m_shown = 1;  // a new stage starts at its nudge
        if (first && stage >= 0) {
            // The steps seen of the stage the game continues in.
            auto& store = engine().store();
            const int count =
                static_cast<int>(m_stages[static_cast<std::size_t>(stage)].steps.size());
            // The stored stage counts from 1, so a missing key, read as 0, matches no stage. With
            // stage index 2 and four steps, a stored stage of 3 and a stored count of 7 give
            // m_shown = 4.
            if (store.getInt(kStageKey) == stage + 1)
                m_shown = std::clamp(store.getInt(kShownKey), 1, count);
        }
        m_stage = stage;
        // The first pass only reads the store; later stage changes write to it.
        if (!first) remember();
    }
    m_language = language;
    m_id = stage >= 0 ? m_stages[static_cast<std::size_t>(stage)].data->id : std::string();
    show();
}

void HintSteps::More() {
    if (m_stage < 0) return;
    int count = static_cast<int>(m_stages[static_cast<std::size_t>(m_stage)].steps.size());
    // Once the last step shows, further presses change nothing and write nothing.
    if (m_shown >= count) return;
    ++m_shown;
    remember();
    show();
}

void HintSteps::remember() {
    auto& store = engine().store();
    // Index 2 is stored as 3, and -1 for no stage as 0.
    store.setInt(kStageKey, m_stage + 1);
    store.setInt(kShownKey, m_shown);
}

void forgetHintSteps(engine::Engine& engine) {
    engine.store().setInt(HintSteps::kStageKey, 0);
    engine.store().setInt(HintSteps::kShownKey, 0);
}

void HintSteps::show() {
    std::string text;
    int count = 0;
    // With no stage, count stays 0: the body and the step label become empty and the button is
    // hidden.
    if (m_stage >= 0) {
        const Stage& s = m_stages[static_cast<std::size_t>(m_stage)];
        count = static_cast<int>(s.steps.size());
        for (int i = 0; i < m_shown && i < count; ++i)
            text += (i ? "\n\n" : "") + s.steps[static_cast<std::size_t>(i)]->in(m_language);
    }
    if (auto* b = body.get()) b->text = text;
    if (auto* label = stepLabel.get()) {
        std::string words;
        if (auto* w = wordsOf(stepWords); w && count > 0) {
            words = w->in(m_language);
            // With two of four steps showing, "Hint {n} of {m}" becomes "Hint 2 of 4".
            replaceAll(words, "{n}", std::to_string(m_shown));
            replaceAll(words, "{m}", std::to_string(count));
        }
        label->text = words;
    }
    // The last step is the answer: the button says so, and goes once it is shown.
    if (auto* button = moreButton.get()) button->setActive(m_shown < count);
    // With three steps, one shown gives 2 >= 3, false, so the label offers another hint; two shown
    // gives 3 >= 3, and it offers the answer.
    if (auto* label = moreLabel.get())
        if (auto* w = wordsOf(m_shown + 1 >= count ? answerWords : moreWords))
            label->text = w->in(m_language);
}

void HintWords::describe(engine::ClassBuilder<HintWords>& c) {
    c.field("en", &HintWords::en)
        .field("ja", &HintWords::ja)
        .field("ko", &HintWords::ko)
        .field("zh", &HintWords::zh);
}

void HintStage::describe(engine::ClassBuilder<HintStage>& c) {
    c.field("id", &HintStage::id)
        .field("when", &HintStage::when)
        .field("done", &HintStage::done)
        .field("steps", &HintStage::steps);
}

void HintSteps::describe(engine::ClassBuilder<HintSteps>& c) {
    c.field("stages", &HintSteps::stages)
        .field("body", &HintSteps::body)
        .field("stepLabel", &HintSteps::stepLabel)
        .field("moreButton", &HintSteps::moreButton)
        .field("moreLabel", &HintSteps::moreLabel)
        .field("moreWords", &HintSteps::moreWords)
        .field("answerWords", &HintSteps::answerWords)
        .field("stepWords", &HintSteps::stepWords)
        .op("More", &HintSteps::More);
}

}  // namespace game
