#pragma once
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"

namespace game {

// The ending screen: its music (unless switched off), a cover for the first six seconds, a
// panel for some languages, links, the way back to the title and the no-network notice.
class MoveEnd final : public engine::Component {
  public:
    static constexpr const char* kClassName = "MoveEnd";
    static void describe(engine::ClassBuilder<MoveEnd>& c);

    engine::Ref<engine::GameObject> Cover1;
    engine::Ref<engine::GameObject> NetworkWindow;
    engine::Ref<engine::AudioSource> EndBGM;
    engine::Ref<engine::GameObject> ADPR1;

    void OnFollow();
    void OnReview();
    void GamesApp();
    void OnTitle();

    void start() override;
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
};

// Whether the ending's extra panel shows for the system language.
bool endingPanelLanguage(const std::string& language);

}  // namespace game
