#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ref.hpp"
#include "engine/registry.hpp"

namespace game {

class FlagManager;

// A test of game flags as the room map writes it: flag numbers separated by spaces, each true,
// or false with "!" before it ("115 !82"). All must hold; an empty condition always holds.
struct FlagCondition {
    std::vector<std::pair<int, bool>> tests;
    bool holds(const FlagManager& flags) const;
};
// False with the reason when `text` is not a condition.
bool parseFlagCondition(std::string_view text, FlagCondition& out, std::string& why);

// Pictures of the room that show exactly while their condition holds: the locker that stands
// open once it was unlocked, the door once its key turned. Like the other passes that follow
// progress it sets every picture on every frame, so a picture follows the flags from the
// frame that changed them and a continued game shows its saved state from the start.
class FlagPictures final : public engine::Component {
  public:
    static constexpr const char* kClassName = "FlagPictures";
    static void describe(engine::ClassBuilder<FlagPictures>& c);

    std::vector<engine::Ref<engine::GameObject>> pictures;
    // One condition for each picture, in the same order, separated by ";".
    std::string conditions;

    void start() override;
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }

  private:
    void follow();
    std::vector<FlagCondition> m_conditions;
    bool m_read = false;
};

}  // namespace game
