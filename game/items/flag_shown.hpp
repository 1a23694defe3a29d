#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// Which flags a condition asks for, as the scene generator writes it from the room map's
// "when": flag numbers separated by spaces, each held set, or clear with "!" (or "-") before it
// ("87", "112 !125"); alternatives separated by "|" ("!112|125"); a leading "~" turns the whole
// condition round (the plain caption, shown while none of its variants holds). An empty
// condition always holds.
struct FlagCondition {
    struct Test {
        int flag;
        bool set;
    };
    bool negated = false;
    std::vector<std::vector<Test>> alternatives;

    // False for text that is not such a condition (a flag outside 0..255, a stray word).
    static bool parse(std::string_view text, FlagCondition& out);
    // Whether the condition names no flag at all (and so always holds).
    bool empty() const { return alternatives.empty(); }
    template <class Flags>
    bool holds(const Flags& flags) const {
        bool any = alternatives.empty();
        for (const auto& all : alternatives) {
            bool ok = true;
            for (const auto& t : all)
                ok = ok && flags[t.flag] == t.set;
            any = any || ok;
        }
        return any != negated;
    }
};

// FlagCondition::parse, telling in `why` what is wrong with text that is not a condition.
bool parseFlagCondition(std::string_view text, FlagCondition& out, std::string& why);

// The room's pictures and words that follow progress without being part of any rule: the
// scissors on the dresser while they lie there, the lit lamp of the SAFE switch, the caption
// that tells what a view shows now. Each object of `objects` is shown exactly while its
// condition (the same place in `conditions`, separated by ";") holds. Like the other passes
// that follow the flags, it looks every frame and keeps nothing between frames, so a view
// shows its state from any way of entering it, a continued game too.
class FlagShown final : public engine::Component {
  public:
    static constexpr const char* kClassName = "FlagShown";
    static void describe(engine::ClassBuilder<FlagShown>& c);

    std::vector<engine::Ref<engine::GameObject>> objects;
    std::string conditions;

    void awake() override;
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }

  private:
    std::vector<FlagCondition> m_parsed;
};

}  // namespace game
