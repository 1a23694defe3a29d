#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/rooms/rules.hpp"

namespace game {

// The room scene's controller: the view setters, the room's save and water sound, and the
// rule operations (conditional moves, pick-ups and uses, the exits) bound to its spots.
class Moves final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Moves";
    static void describe(engine::ClassBuilder<Moves>& c);

    engine::Ref<engine::GameObject> PanelRooms;
    engine::Ref<engine::GameObject> PanelItems;
    std::array<engine::Ref<engine::GameObject>, 10> Waku;  // Waku1 .. Waku10
    engine::Ref<engine::AudioSource> MIZU_BGM;

    void showRoomView(int view);
    void showCloseUp(int item, int view);
    // The strips, frames and water sound that the room's rules act on.
    RuleScene ruleScene();

    void Save();
    void BgmPlay();
    void BgmStop();

    // The views and close-ups the buttons of what is shown lead to (rooms/picture_forecast.cpp).
    void forecastPictures(std::vector<std::string>& paths) const override;
};

// The rule operations of Moves, each family declared in its own file.
void describeConditionalMoves(engine::ClassBuilder<Moves>& c);  // rooms/conditional_moves.cpp
void describeItemRules(engine::ClassBuilder<Moves>& c);         // items/item_rules.cpp
void describeEndings(engine::ClassBuilder<Moves>& c);           // rooms/endings.cpp

// The rule tables behind those operations, read to look ahead at what a tap may show.
std::span<const RuleCase> conditionalMoveCases();  // rooms/conditional_moves.cpp
std::span<const RuleCase> pickUpCases();           // items/item_rules.cpp
std::span<const RuleCase> useCases();              // items/item_rules.cpp

}  // namespace game
