#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/world/engine.hpp"

namespace engine {

// What a screen reader is told as the game goes on, in the words the player sees: the texts
// that come into sight (a view's caption, the text of a window that opens, a scene's labels),
// in reading order, then the name of the focused control when the focus moves to it, and a
// focused slider's level when it changes. A text in sight is one shown on the canvas whose
// middle no opaque picture of another window or view covers.
class SpokenText final {
  public:
    // Looks at the screen as it is now; answers what is new since the last look (lines joined
    // by a line break), or nothing.
    std::optional<std::string> update(const Engine& engine, const GameObject* focused);
    // The words that name a control: its own text or its label's, a drop-down's choice, a
    // slider's level in percent; empty when it shows none.
    static std::string nameOf(const Engine& engine, const GameObject& control);

  private:
    std::set<std::pair<const GameObject*, std::string>> m_inSight;
    const GameObject* m_focused = nullptr;
    std::string m_focusedName;
};

}  // namespace engine
