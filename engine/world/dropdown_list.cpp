/*
 * Keeps the geometry, scroll offset and press state of a drop-down's open list and turns pointer
 * input into a choice. open() fixes the row height and panel rect that scrolling, hit testing and
 * drawing share. After that press() records where a gesture began, move() scrolls by it, and
 * release() decides between a choice, a close and nothing. The drop-down is held through a Ref, so
 * when it is gone count() is 0 and the list counts as closed. The layer at the end forwards the
 * pointer to the list and writes the chosen index back to the drop-down.
 */
#include "engine/world/dropdown_list.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/pointer_target.hpp"
#include "engine/world/engine.hpp"

namespace engine {

namespace {
// Draw items point at their path string, so this one needs static storage: a local would dangle
// once panelItem() returned.
const std::string kNoPicture;
constexpr float kEdge = 4;        // the panel's frame
constexpr float kMinThumb = 60;   // the scroll bar's thumb never gets smaller
constexpr float kMarkWidth = 14;  // the bar that marks the player's own row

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

// Twenty rows of 100 in a panel of 1100 give 900. It is 0 when the rows fit, which is also how
// press() and appendDraw() know that there is no scroll bar.
float DropdownList::maxOffset() const {
    return std::max(0.f, static_cast<float>(count()) * m_rowHeight - m_panel.h);
}

void DropdownList::scrollTo(float offset) {
    m_offset = std::clamp(offset, 0.f, maxOffset());
}

void DropdownList::open(Dropdown& dropdown, const RectF& anchor) {
    m_dropdown = dropdown.ref<Dropdown>();
    m_rowHeight = std::max(anchor.h, kMinRowHeight);
    const float content = static_cast<float>(count()) * m_rowHeight;
    // With an anchor at y 1500 of height 100 and eight rows, content is 800, below is 320 and
    // above is 1500: the list opens upwards at its full 800, from y 700.
    float height = std::min(content, kMaxPanelHeight);
    const float below = Engine::kCanvasHeight - (anchor.y + anchor.h);
    const float above = anchor.y;
    // Below the drop-down as the player expects, above it when only there is room.
    bool downwards = below >= height || below >= above;
    height = std::min(height, downwards ? below : above);
    if (height < m_rowHeight) {
        // Squeezed at an edge: lie over the drop-down instead, within the canvas.
        height = std::min(content, kMaxPanelHeight);
        downwards = true;
    }
    float width = std::min(std::max(anchor.w, 400.f), Engine::kCanvasWidth);
    float x = std::clamp(anchor.x, 0.f, Engine::kCanvasWidth - width);
    float y = downwards ? anchor.y + anchor.h : anchor.y - height;
    // In the squeezed case the panel would run past the bottom edge; this pushes it up over the
    // anchor.
    y = std::clamp(y, 0.f, std::max(0.f, Engine::kCanvasHeight - height));
    m_panel = RectF{x, y, width, height};
    // Forgets any earlier gesture: move() and release() do nothing until a new press lands.
    m_pressed = false;
    m_keysUsed = false;
    // The chosen option in the middle, as far as the ends allow; while the first is chosen
    // (the list's starting choice), the marked one.
    int shown = dropdown.value();
    if (shown == 0 && dropdown.marked >= 0 && dropdown.marked < count()) shown = dropdown.marked;
    m_cursor = shown;
    // Must follow the setting of m_panel and m_rowHeight, since the clamp in scrollTo() reads
    // both. Row 10 of 20, each 100 high, in a panel of 1100 gives 1050 - 550 = 500.
    scrollTo((static_cast<float>(shown) + 0.5f) * m_rowHeight - height / 2);
}

// Scrolls by the least that brings the row in: to the top edge when it lies above, to the bottom
// edge when below, not at all when it is in full view.
void DropdownList::showRow(int row) {
    const float top = static_cast<float>(row) * m_rowHeight;
    if (top < m_offset)
        scrollTo(top);
    else if (top + m_rowHeight > m_offset + m_panel.h)
        scrollTo(top + m_rowHeight - m_panel.h);
}

void DropdownList::moveCursor(int rows) {
    const int n = count();
    if (n == 0) return;
    m_keysUsed = true;
    // % keeps the sign of its left side, hence the added n: from row 0 of 5, one step up gives (-1
    // + 5) % 5 = 4. Without a cursor, moving down starts at the first row and moving up at the
    // last.
    m_cursor = m_cursor < 0 ? (rows > 0 ? 0 : n - 1) : ((m_cursor + rows) % n + n) % n;
    showRow(m_cursor);
}

void DropdownList::jumpTo(char letter) {
    const Dropdown* d = m_dropdown.get();
    const int n = count();
    if (!d || n == 0) return;
    // Folds ASCII letters only; other bytes have to match exactly.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Starts one past the cursor and ends on the cursor's own row, so repeated letters cycle
    // through the matches and a sole match is found again.
    for (int k = 1; k <= n; ++k) {
        const int i = ((m_cursor < 0 ? -1 : m_cursor) + k) % n;
        const std::string& text = d->options()[static_cast<std::size_t>(i)].text;
        const auto first = text.find_first_not_of(' ');
        if (first != std::string::npos && lower(text[first]) == lower(letter)) {
            m_keysUsed = true;
            m_cursor = i;
            // The row comes to the top, with what follows it in sight below.
            scrollTo(static_cast<float>(i) * m_rowHeight);
            return;
        }
    }
}

int DropdownList::rowAt(float x, float y) const {
    if (!isOpen() || !m_panel.contains(x, y)) return -1;
    // With the panel at y 300, an offset of 250 and rows of 100, a point at y 420 gives 370 / 100,
    // so row 3.
    int row = static_cast<int>(std::floor((y - m_panel.y + m_offset) / m_rowHeight));
    return row >= 0 && row < count() ? row : -1;
}

void DropdownList::dragBar(float y) {
    float travel = m_panel.h;
    if (travel <= 0) return;
    // Centres the view on the same fraction of the content as the pointer has of the panel:
    // halfway down a panel of 1100 over 2000 of content gives 1000 - 550 = 450, half of the
    // largest offset.
    scrollTo((y - m_panel.y) / travel * (maxOffset() + m_panel.h) - m_panel.h / 2);
}

void DropdownList::press(float x, float y, double) {
    if (!isOpen()) return;
    m_pressed = true;
    m_pressInside = m_panel.contains(x, y);
    // The strip counts as the bar only when there is something to scroll; otherwise a press there
    // is a press on the row.
    m_barDrag = m_pressInside && maxOffset() > 0 && x >= m_panel.x + m_panel.w - kBarWidth;
    m_moved = false;
    m_pressY = y;
    m_pressOffset = m_offset;
    if (m_barDrag) dragBar(y);
}

void DropdownList::move(float, float y, double) {
    if (!isOpen() || !m_pressed) return;
    if (m_barDrag) {
        dragBar(y);
        return;
    }
    // Stays set until the next press, so a finger that returns to its starting point still does
    // not tap. From 500 to 530 is past the slop, and the list then moves by the full 30.
    if (!m_moved && std::abs(y - m_pressY) > kSlop) m_moved = true;
    if (!m_moved || !m_pressInside) return;
    // The list follows the finger and nothing else: where it lifts, the list stays.
    scrollTo(m_pressOffset - (y - m_pressY));
}

DropdownList::Outcome DropdownList::release(float x, float y, double) {
    Outcome out;
    if (!isOpen() || !m_pressed) return out;
    m_pressed = false;
    // A drag leaves the list open, even one that began outside the panel.
    if (m_barDrag || m_moved) return out;
    if (!m_pressInside || !m_panel.contains(x, y)) {
        close();
        out.kind = Outcome::Kind::Closed;
        return out;
    }
    // Read before close(), because rowAt() answers -1 for a closed list. The row under the release
    // counts, not the one first pressed.
    int row = rowAt(x, y);
    if (row < 0) return out;
    out.kind = Outcome::Kind::Chosen;
    out.index = row;
    close();
    return out;
}

void DropdownList::wheel(float rows) {
    if (!isOpen()) return;
    // Positive rows scroll towards the start of the list.
    scrollTo(m_offset - rows * m_rowHeight);
}

void DropdownList::appendDraw(DrawList& frame, DrawList& rows) const {
    const Dropdown* d = m_dropdown.get();
    if (!d) return;
    const RectF& p = m_panel;
    frame.items.push_back(
        panelItem(RectF{p.x - kEdge, p.y - kEdge, p.w + 2 * kEdge, p.h + 2 * kEdge},
                  Color{0.3f, 0.3f, 0.3f, 1}));
    frame.items.push_back(panelItem(p, Color{1, 1, 1, 1}));

    const auto& options = d->options();
    // Lists only rows that touch the panel: offset 250, height 1100 and rows of 100 give 2 to 13,
    // both cut by the panel's edges.
    const int first = std::max(0, static_cast<int>(std::floor(m_offset / m_rowHeight)));
    const int last =
        std::min(count() - 1, static_cast<int>(std::floor((m_offset + p.h) / m_rowHeight)));
    const float inset = m_rowHeight * 0.1f;
    for (int i = first; i <= last; ++i) {
        const auto& option = options[static_cast<std::size_t>(i)];
        RectF row{p.x, p.y + static_cast<float>(i) * m_rowHeight - m_offset, p.w, m_rowHeight};
        if (i == d->value()) rows.items.push_back(panelItem(row, Color{0.78f, 0.88f, 1, 1}));
        // The keys' cursor: a frame round the row, once keys have moved it.
        if (m_keysUsed && i == m_cursor) {
            const Color ring{0.04f, 0.3f, 0.6f, 1};
            rows.items.push_back(panelItem(RectF{row.x, row.y, row.w, 6}, ring));
            rows.items.push_back(panelItem(RectF{row.x, row.y + row.h - 6, row.w, 6}, ring));
        }
        // The player's own region: a bar at the row's left.
        if (i == d->marked)
            rows.items.push_back(
                panelItem(RectF{row.x, row.y, kMarkWidth, row.h}, Color{0.04f, 0.3f, 0.6f, 1}));
        rows.items.push_back(
            panelItem(RectF{row.x, row.y + row.h - 2, row.w, 2}, Color{0.85f, 0.85f, 0.85f, 1}));
        // Leaves room for the mark in every row, so that marked and unmarked rows line up. Up to a
        // row height of 200 the 20 units win over the inset.
        float textLeft = row.x + std::max(inset, kMarkWidth + 6);
        if (!option.picture.empty()) {
            float h = row.h - 2 * inset, w = h * 4 / 3;
            DrawItem pic = panelItem(RectF{textLeft, row.y + inset, w, h}, Color{1, 1, 1, 1});
            // Points into the drop-down's options, as the text below does, so the draw lists must
            // be used before those options change or go.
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
        // The thumb's share of the panel is the panel's share of the content: 1100 over 2000 gives
        // 605. Its travel is what remains, so it meets the bottom exactly at the largest offset.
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
    // Taken before the release, because a choice closes the list and so drops its own Ref.
    Ref<Dropdown> owner = m_list.dropdown() ? m_list.dropdown()->ref<Dropdown>() : Ref<Dropdown>{};
    auto outcome = m_list.release(x, y, seconds);
    Dropdown* d = owner.get();
    if (outcome.kind != DropdownList::Outcome::Kind::Chosen || !d) return false;
    d->engine().runPendingStarts();
    d->setValue(outcome.index);
    if (m_chosen) m_chosen(*d, outcome.index);
    return true;
}

void DropdownLayer::choose(int index) {
    Dropdown* d = m_list.dropdown();
    if (!d || index < 0 || index >= static_cast<int>(d->options().size())) return;
    // The list lets go of the drop-down before the starts run; should they destroy it, this Ref
    // turns up null and the choice is dropped.
    Ref<Dropdown> owner = d->ref<Dropdown>();
    m_list.close();
    d->engine().runPendingStarts();
    if (Dropdown* still = owner.get()) {
        still->setValue(index);
        if (m_chosen) m_chosen(*still, index);
    }
}

void DropdownLayer::attach(Engine& engine) {
    engine.addOverlay(*this);
    // The chooser captures this layer, so the layer must stay alive until detach() clears it.
    engine.pointer().setChooser(
        [this](Dropdown& dropdown, const RectF& anchor) { m_list.open(dropdown, anchor); });
}

void DropdownLayer::detach(Engine& engine) {
    engine.pointer().setChooser({});
    engine.removeOverlay(*this);
}

}  // namespace engine
