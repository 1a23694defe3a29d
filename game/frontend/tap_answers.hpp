#pragma once
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/items/flag_shown.hpp"

namespace game {

// The strip over the view's caption band where a tap that does nothing yet says why ("It's
// locked."). It takes no taps; each message stays `seconds` of game time, a newer one takes
// its place.
class CaptionStrip final : public engine::Component {
  public:
    static constexpr const char* kClassName = "CaptionStrip";
    static void describe(engine::ClassBuilder<CaptionStrip>& c);

    engine::Ref<engine::GameObject> band;  // shown while a message stands
    engine::Ref<engine::Text> label;
    float seconds = 2.5f;

    // Shows the words for `seconds`, or until the spot that said them leaves its place on the
    // canvas (the player turned or stepped away).
    void say(const std::string& text, engine::GameObject* from = nullptr);
    const std::string& shown() const;  // the message standing, empty when none

    void start() override;
    void update() override;
    double stillFor() const override;

  private:
    void hide();
    double m_until = -1;
    engine::Ref<engine::GameObject> m_from;
    engine::RectF m_fromRect;
};

// On a spot that can do nothing in some states: the words the strip says when it is tapped
// in one of them. Bound before the spot's own operation, so it judges the flags the tap
// found; it changes no flag and plays nothing.
class TapAnswer final : public engine::Component {
  public:
    static constexpr const char* kClassName = "TapAnswer";
    static void describe(engine::ClassBuilder<TapAnswer>& c);

    // The states in which the spot does nothing: conditions ("115 !12") separated by ";",
    // any of which; empty for a spot that never acts (a remark, said in every state).
    std::string idleWhen;
    std::string en, ja, ko, zh;
    engine::Ref<CaptionStrip> strip;

    void Say();
    void start() override;

  private:
    std::vector<FlagCondition> m_idle;
    bool m_always = false;
};

}  // namespace game
