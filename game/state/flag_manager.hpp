#pragma once
#include <optional>
#include "engine/world/registry.hpp"
#include "game/state/flag_array.hpp"
#include "game/state/scene_singleton.hpp"

namespace game {

// The 256 game flags: the whole progress of a game. Survives every scene change.
// Where the player was when the resume snapshot was written: the room view (1 to 125), the
// open close-up as its ordinal plus one (0 for none) and the selected item's slot (0 for none).
struct ResumePlace {
    int view = 0;
    int closeUp = 0;
    int selected = 0;
};

class FlagManager final : public SceneSingleton<FlagManager> {
  public:
    static constexpr const char* kClassName = "FlagManager";
    static void describe(engine::ClassBuilder<FlagManager>& c);

    FlagArray<256> flags;
    // All 256 flags false; the stored keys are not touched.
    void ResetFlags();

    void awake() override;
    // In the room, going to the background writes the resume snapshot (a phone may end the
    // game there without a word) and coming back withdraws it.
    void onApplicationPause(bool paused) override;

    // Set when a resume snapshot is loaded; the room's next start puts the player back there.
    std::optional<ResumePlace> resumePlace;
};

// The two consent flags: 0, the consent-region question was answered; 1, a country of the
// consent region was chosen and consent accepted. Survives every scene change.
class GdManager final : public SceneSingleton<GdManager> {
  public:
    static constexpr const char* kClassName = "GdManager";
    static void describe(engine::ClassBuilder<GdManager>& c);

    FlagArray<2> flags;
    void ResetFlags();

    void awake() override;
};

}  // namespace game
