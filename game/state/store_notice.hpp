#pragma once
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// Tells the player, in their language, when their progress is not being kept: the store could
// not be opened, another window of the game holds it, or its last save failed, or an unreadable
// save was set aside (and where). It shows its window at its scene's start and whenever what there
// is to say changes; the player closes it.
class StoreNotice final : public engine::Component {
  public:
    static constexpr const char* kClassName = "StoreNotice";
    static void describe(engine::ClassBuilder<StoreNotice>& c);

    engine::Ref<engine::GameObject> Window;   // shown while there is something to say
    engine::Ref<engine::GameObject> Message;  // carries the Text the notice is written in
    // The texts, English and for a Japanese, Korean and Traditional Chinese system; "{path}"
    // stands for where the unreadable save now lies.
    std::string NotKeptText, NotKeptJapaneseText, NotKeptKoreanText, NotKeptChineseText;
    std::string SetAsideText, SetAsideJapaneseText, SetAsideKoreanText, SetAsideChineseText;
    // Said instead of NotKeptText when another copy of the game holds the save or saved to it
    // since this one read it.
    std::string OtherWindowText, OtherWindowJapaneseText, OtherWindowKoreanText,
        OtherWindowChineseText;

    void Close();

    void start() override;
    void update() override;
    // It answers changes of the store, which come with a frame of their own.
    double stillFor() const override { return kStill; }

  private:
    // What is to be said now; empty when all is well.
    std::string message() const;
    void show(const std::string& text);
    std::string m_shown;  // the last message this component put up or the player closed
};

}  // namespace game
