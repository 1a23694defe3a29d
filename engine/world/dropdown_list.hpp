#pragma once
#include <functional>
#include <optional>

#include "engine/core/ref.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/world/overlay.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

class Engine;

// The open list of a drop-down: a panel beside the drop-down with one row per option, which a
// finger scrolls by dragging (it stops where the finger lifts: a fast swipe does not carry
// the list on past what the player saw), the mouse by its wheel, and either by the scroll bar
// at its right edge; the keys move a cursor row, and a letter jumps to the next row that
// begins with it. A tap on a row chooses it; a tap outside closes the list. All figures are
// canvas units.
class DropdownList final {
  public:
    static constexpr float kMinRowHeight = 100;
    static constexpr float kMaxPanelHeight = 1100;
    static constexpr float kBarWidth = 56;  // the strip that drags the scroll bar
    static constexpr float kSlop = 24;      // movement that makes a press a drag

    struct Outcome {
        enum class Kind { None, Chosen, Closed };
        Kind kind = Kind::None;
        int index = -1;
    };

    // Opens the list of `dropdown`, whose rect on the canvas is `anchor`, with the chosen
    // option in view (the marked one while the first is chosen), the cursor on it.
    void open(Dropdown& dropdown, const RectF& anchor);
    void close() { m_dropdown = {}; }
    bool isOpen() const { return m_dropdown.get() != nullptr; }
    Dropdown* dropdown() const { return m_dropdown.get(); }

    // `seconds` is the input's time stamp, for the momentum.
    void press(float x, float y, double seconds);
    void move(float x, float y, double seconds);
    Outcome release(float x, float y, double seconds);
    void wheel(float rows);
    // The keys' cursor: moved by rows (wrapping around), or to the next row after it whose
    // text, leading spaces aside, begins with the letter (any case); kept in sight.
    void moveCursor(int rows);
    void jumpTo(char letter);
    int cursor() const { return m_cursor; }

    // What the list shows: the panel and its scroll bar in `frame`, the rows in `rows`, which
    // are to be clipped to `panel()`.
    void appendDraw(DrawList& frame, DrawList& rows) const;

    const RectF& panel() const { return m_panel; }
    float rowHeight() const { return m_rowHeight; }
    float offset() const { return m_offset; }
    float maxOffset() const;
    // The option under a canvas point of the panel, or -1.
    int rowAt(float x, float y) const;

  private:
    int count() const;
    void scrollTo(float offset);
    void dragBar(float y);
    void showRow(int row);

    Ref<Dropdown> m_dropdown;
    RectF m_panel;
    float m_rowHeight = kMinRowHeight;
    float m_offset = 0;
    int m_cursor = -1;
    bool m_keysUsed = false;

    bool m_pressed = false;
    bool m_pressInside = false;
    bool m_barDrag = false;
    bool m_moved = false;
    float m_pressY = 0;
    float m_pressOffset = 0;
};

// The open list as a layer over the game: while it is open it takes every press; a row tapped
// sets the drop-down's value. attach() makes it the list that tapped drop-downs open.
class DropdownLayer final : public Overlay {
  public:
    explicit DropdownLayer(DropdownList& list) : m_list(list) {}
    void attach(Engine& engine);
    void detach(Engine& engine);
    // Told of every choice made on the list, after the drop-down heard of it.
    void onChosen(std::function<void(const Dropdown&, int index)> chosen) {
        m_chosen = std::move(chosen);
    }

    bool capturesPointer() const override { return m_list.isOpen(); }
    void press(float x, float y, double seconds) override;
    void move(float x, float y, double seconds) override;
    bool release(float x, float y, double seconds) override;
    void cancel() override { m_list.close(); }
    // Chooses a row as a tap on it would (the keys' Enter on the cursor).
    void choose(int index);
    // An open list may change at any input; a closed one shows nothing.
    double stillFor() const override { return m_list.isOpen() ? 0 : 1e300; }

  private:
    DropdownList& m_list;
    std::function<void(const Dropdown&, int)> m_chosen;
};

}  // namespace engine
