#pragma once
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// On the title screen, offers what the store kept for a case the player did not choose:
// the resume snapshot of a game the system ended in the background ("Resume where you left
// off?"), or, when the last save is damaged, the whole save before it. "Continue" keeps loading
// the player's own save either way.
class SaveOffer final : public engine::Component {
  public:
    static constexpr const char* kClassName = "SaveOffer";
    static void describe(engine::ClassBuilder<SaveOffer>& c);

    engine::Ref<engine::GameObject> Window;
    engine::Ref<engine::GameObject> Message;  // carries the Text
    // English, then for a Japanese, Korean and Traditional Chinese system.
    std::string ResumeText, ResumeJapaneseText, ResumeKoreanText, ResumeChineseText;
    std::string DamagedText, DamagedJapaneseText, DamagedKoreanText, DamagedChineseText;

    // The player takes what is offered: the room starts from it.
    void Accept();
    // The player declines: a snapshot is dropped, a damaged save stays as it is.
    void Decline();

    void start() override;

  private:
    enum class Offer { None, Resume, Previous };
    Offer m_offer = Offer::None;
};

}  // namespace game
