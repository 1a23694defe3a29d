#pragma once
#include <array>

#include "engine/ref.hpp"
#include "engine/registry.hpp"
#include "engine/widgets.hpp"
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
};

// The rule operations of Moves, each family declared in its own file.
void describeConditionalMoves(engine::ClassBuilder<Moves>& c);  // rooms/conditional_moves.cpp
void describeItemRules(engine::ClassBuilder<Moves>& c);         // items/item_rules.cpp
void describeEndings(engine::ClassBuilder<Moves>& c);           // rooms/endings.cpp

}  // namespace game
