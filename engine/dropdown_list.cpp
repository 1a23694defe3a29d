/*
 * Runs a scrollable list of options. Opening it works out a panel and a row height; after that,
 * input changes one scroll offset, and both drawing and hit-testing derive the rows' places from
 * it. The offset is set through scrollTo, which holds it between 0 and the end of the content. A
 * press becomes a drag of the bar, a drag of the rows or a tap; release turns a tap into a choice
 * or a close, and speed left from a drag is spent by advance. The layer at the end passes pointer
 * input on and gives the choice to the drop-down.
 */
#include "engine/dropdown_list.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.hpp"
#include "engine/pointer_target.hpp"

namespace engine {

namespace {
// Items point to their path instead of holding it, so this string has to outlive every list it is
// put in.
const std::string kNoPicture;
constexpr float kEdge = 4;        // the panel's frame
constexpr float kMinThumb = 60;   // the scroll bar's thumb never gets smaller
constexpr float kFriction = 4;    // the momentum decays by e every quarter second
constexpr float kStopSpeed = 30;  // slower than this, the list stands still

DrawItem panelItem(const RectF& rect, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Picture;
    item.rect = rect;
    item.color = color;
    item.path = &kNoPicture;
    return item;
}
}  // namespace

int DropdownList::count() const {
    const Dropdown* d = m_dropdown.get();
    return d ? static_cast<int>(d->options().size()) : 0;
}

float DropdownList::maxOffset() const {
    // Ten rows of 100 in a panel of 600 can scroll by 400; content shorter than the panel gives 0.
    return std::max(0.f, static_cast<float>(count()) * m_rowHeight - m_panel.h);
}

void DropdownList::scrollTo(float offset) {
    m_offset = std::clamp(offset, 0.f, maxOffset());
}

void DropdownList::open(Dropdown& dropdown, const RectF& anchor) {
    // Set before anything else because count() reads it; likewise the panel must be in place
    // before scrollTo, whose limit depends on it.
    m_dropdown = dropdown.ref<Dropdown>();
    m_rowHeight = std::max(anchor.h, kMinRowHeight);
    const float content = static_cast<float>(count()) * m_rowHeight;
    float height = std::min(content, kMaxPanelHeight);
    const float below = Engine::kCanvasHeight - (anchor.y + anchor.h);
    const float above = anchor.y;
    // Below the drop-down as the player expects, above it when only there is room.
    bool downwards = below >= height || below >= above;
    // With 20 rows of 100, 300 free below and 900 above, the height is first capped at 1100, the
    // list opens upwards, and it shrinks to 900 here.
    height = std::min(height, downwards ? below : above);
    if (height < m_rowHeight) {
        // Squeezed at an edge: lie over the drop-down instead, within the canvas.
        height = std::min(content, kMaxPanelHeight);
        downwards = true;
    }
    float width = std::min(std::max(anchor.w, 400.f), Engine::kCanvasWidth);
    float x = std::clamp(anchor.x, 0.f, Engine::kCanvasWidth - width);
    float y = downwards ? anchor.y + anchor.h : anchor.y - height;
    // The inner max keeps the upper bound from dropping below the lower one, which clamp does not
    // allow.
    y = std::clamp(y, 0.f, std::max(0.f, Engine::kCanvasHeight - height));
    m_panel = RectF{x, y, width, height};
    m_velocity = 0;
    m_pressed = false;
    // The chosen option in the middle, as far as the ends allow.
    scrollTo((static_cast<float>(dropdown.value()) + 0.5f) * m_rowHeight - height / 2);
}

int DropdownList::rowAt(float x, float y) const {
    if (!isOpen() || !m_panel.contains(x, y)) return -1;
    // A point 30 below the panel's top with an offset of 250 and rows of 100 is at 280 in the
    // content, so row 2.
    int row = static_cast<int>(std::floor((y - m_panel.y + m_offset) / m_rowHeight));
    return row >= 0 && row < count() ? row : -1;
}

void DropdownList::dragBar(float y) {
    float travel = m_panel.h;
    if (travel <= 0) return;
    // Centres the view on the content the pointer stands for. In a panel of 1000 over 5000 of
    // content, a pointer halfway down gives 0.5 * 5000 - 500 = 2000, the middle of the range 0 to
    // 4000.
    scrollTo((y - m_panel.y) / travel * (maxOffset() + m_panel.h) - m_panel.h / 2);
}

void DropdownList::press(float x, float y, double seconds) {
    if (!isOpen()) return;
    m_pressed = true;
    m_pressInside = m_panel.contains(x, y);
    // When all rows fit there is no bar to drag, and the strip at the right belongs to the rows.
    m_barDrag = m_pressInside && maxOffset() > 0 && x >= m_panel.x + m_panel.w - kBarWidth;
    m_moved = false;
    m_pressY = m_lastY = y;
    // Moves are measured from this offset, not added up, so a finger that overshoots an end must
    // come back as far before the rows follow.
    m_pressOffset = m_offset;
    m_lastTime = seconds;
    m_velocity = 0;  // a finger on a moving list stops it
    if (m_barDrag) dragBar(y);
}

void DropdownList::move(float, float y, double seconds) {
    if (!isOpen() || !m_pressed) return;
    if (m_barDrag) {
        dragBar(y);
        return;
    }
    // Stays set for the rest of the press: a finger that returns to its starting point still ends
    // a drag and chooses nothing.
    if (!m_moved && std::abs(y - m_pressY) > kSlop) m_moved = true;
    if (!m_moved || !m_pressInside) return;
    scrollTo(m_pressOffset - (y - m_pressY));
    double dt = seconds - m_lastTime;
    if (dt > 0) {
        // A finger moving up gives a positive speed, which raises the offset: 20 units in 0.01 s
        // is 2000, and from rest the smoothed speed becomes 1400.
        float v = static_cast<float>((m_lastY - y) / dt);
        // Smoothed: single events come in uneven steps.
        m_velocity = m_velocity * 0.3f + v * 0.7f;
    }
    m_lastY = y;
    m_lastTime = seconds;
}

DropdownList::Outcome DropdownList::release(float x, float y, double seconds) {
    Outcome out;
    if (!isOpen() || !m_pressed) return out;
    m_pressed = false;
    if (m_barDrag) return out;
    if (m_moved) {
        // A finger that rested before lifting leaves no momentum.
        if (seconds - m_lastTime > 0.1) m_velocity = 0;
        return out;
    }
    m_velocity = 0;
    // A choice needs both ends of the tap inside the panel; if either lies outside, the list
    // closes.
    if (!m_pressInside || !m_panel.contains(x, y)) {
        close();
        out.kind = Outcome::Kind::Closed;
        return out;
    }
    // Looked up before close(), after which rowAt would answer -1.
    int row = rowAt(x, y);
    if (row < 0) return out;
    out.kind = Outcome::Kind::Chosen;
    out.index = row;
    close();
    return out;
}

void DropdownList::wheel(float rows) {
    if (!isOpen()) return;
    m_velocity = 0;
    // Positive rows go towards the start of the list: from 300, one row of 100 leads to 200.
    scrollTo(m_offset - rows * m_rowHeight);
}

void DropdownList::advance(double dt) {
    if (!isOpen() || m_pressed || m_velocity == 0) return;
    scrollTo(m_offset + m_velocity * static_cast<float>(dt));
    // Exponential, so the speed left after a given time does not depend on how it was cut into
    // frames; after 0.25 s about 0.37 of it remains.
    m_velocity *= std::exp(-kFriction * static_cast<float>(dt));
    if (std::abs(m_velocity) < kStopSpeed || m_offset <= 0 || m_offset >= maxOffset())
        m_velocity = 0;
}

// The items point into the drop-down's options, so both lists must be used before those options
// change or go away.
void DropdownList::appendDraw(DrawList& frame, DrawList& rows) const {
    const Dropdown* d = m_dropdown.get();
    if (!d) return;
    const RectF& p = m_panel;
    frame.items.push_back(
        panelItem(RectF{p.x - kEdge, p.y - kEdge, p.w + 2 * kEdge, p.h + 2 * kEdge},
                  Color{0.3f, 0.3f, 0.3f, 1}));
    frame.items.push_back(panelItem(p, Color{1, 1, 1, 1}));

    const auto& options = d->options();
    // Lists just the rows that touch the panel: an offset of 250 with rows of 100 in a panel of
    // 600 gives rows 2 to 8, the first cut at the top.
    const int first = std::max(0, static_cast<int>(std::floor(m_offset / m_rowHeight)));
    const int last =
        std::min(count() - 1, static_cast<int>(std::floor((m_offset + p.h) / m_rowHeight)));
    const float inset = m_rowHeight * 0.1f;
    for (int i = first; i <= last; ++i) {
        const auto& option = options[static_cast<std::size_t>(i)];
        RectF row{p.x, p.y + static_cast<float>(i) * m_rowHeight - m_offset, p.w, m_rowHeight};
        if (i == d->value()) rows.items.push_back(panelItem(row, Color{0.78f, 0.88f, 1, 1}));
        rows.items.push_back(
            panelItem(RectF{row.x, row.y + row.h - 2, row.w, 2}, Color{0.85f, 0.85f, 0.85f, 1}));
        float textLeft = row.x + inset;
        if (!option.picture.empty()) {
            float h = row.h - 2 * inset, w = h * 4 / 3;
            DrawItem pic = panelItem(RectF{textLeft, row.y + inset, w, h}, Color{1, 1, 1, 1});
            pic.path = &option.picture.path;
            pic.preserveAspect = true;
            rows.items.push_back(pic);
            textLeft += w + inset;
        }
        if (!option.text.empty()) {
            DrawItem text;
            text.kind = DrawItem::Kind::Text;
            text.rect = RectF{textLeft, row.y, row.x + row.w - kBarWidth - textLeft, row.h};
            text.text = &option.text;
            text.fontSize = static_cast<int>(std::lround(m_rowHeight * 0.42f));
            text.color = Color{0.1f, 0.1f, 0.1f, 1};
            text.align = 0;
            rows.items.push_back(text);
        }
    }

    if (maxOffset() > 0) {
        float content = maxOffset() + p.h;
        // A panel of 1000 over 4000 of content gets a thumb of 250; over 20000 it would be 50 and
        // is raised to 60. The thumb's own height is taken off its travel below, so it ends flush
        // with the panel's bottom at the last offset.
        float thumb = std::max(kMinThumb, p.h * p.h / content);
        float y = p.y + (p.h - thumb) * (m_offset / maxOffset());
        frame.items.push_back(
            panelItem(RectF{p.x + p.w - 20, y, 16, thumb}, Color{0.45f, 0.45f, 0.45f, 0.85f}));
    }
}

// --- as a layer over the game ---

void DropdownLayer::press(float x, float y, double seconds) {
    m_list.press(x, y, seconds);
}

void DropdownLayer::move(float x, float y, double seconds) {
    m_list.move(x, y, seconds);
}

bool DropdownLayer::release(float x, float y, double seconds) {
    // Taken before the release, which closes the list on a choice and so drops its reference to
    // the drop-down.
    Ref<Dropdown> owner = m_list.dropdown() ? m_list.dropdown()->ref<Dropdown>() : Ref<Dropdown>{};
    auto outcome = m_list.release(x, y, seconds);
    Dropdown* d = owner.get();
    if (outcome.kind != DropdownList::Outcome::Kind::Chosen || !d) return false;
    d->engine().runPendingStarts();
    d->setValue(outcome.index);
    if (m_chosen) m_chosen(*d, outcome.index);
    return true;
}

void DropdownLayer::attach(Engine& engine) {
    engine.addOverlay(*this);
    // The callback holds this layer's address, so detach must run before the layer is destroyed.
    engine.pointer().setChooser(
        [this](Dropdown& dropdown, const RectF& anchor) { m_list.open(dropdown, anchor); });
}

void DropdownLayer::detach(Engine& engine) {
    engine.pointer().setChooser({});
    engine.removeOverlay(*this);
}

}  // namespace engine
