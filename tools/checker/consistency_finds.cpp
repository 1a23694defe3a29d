// What the rules need is drawn where the player stands, big enough to be seen.
#include <algorithm>
#include <cmath>

#include "game/items/item_rules.hpp"
#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

// An operation of the rules: a pick-up, an item's use, the SAFE switch.
bool Checker::isRule(const std::string& op) {
    if (op == "Idou23qiv") return true;
    if (op.rfind("Item", 0) != 0) return false;
    return op.find("use") != std::string::npos || op.find("get") != std::string::npos;
}

// Whether a cell draws a thing of that name, a drawing of that thing of "things", or what
// it is part of or lies in ("partOf": the coin in the drawer, the tap handle of the faucet).
bool Checker::drawsThing(const Cell& c, const Prop& thing) {
    const std::string holder = str(*thing.data, "partOf");
    for (auto& p : c.props)
        if ((p.named && (p.name == thing.name || p.name == holder)) ||
            (!thing.thing.empty() && p.thing == thing.thing))
            return true;
    return false;
}

// A thing a rule needs, up close in a close view, is drawn in each wide view that opens the
// close view, so the player who stands there sees it.
void Checker::unseenRuleThings(const Cell& c) {
    if (!m_closeView.count(c.view) || !m_closeView.at(c.view)) return;
    std::vector<const Prop*> things;
    for (auto& s : arrayOf(*c.data, "spots")) {
        std::string op = firstOp(member(s, "op"));
        auto r = rectOf(member(s, "rect"));
        if (!r || !isRule(op)) continue;
        for (auto& p : c.props)
            if (p.shape && p.named && p.overlay.empty() && p.box.overlaps(*r) &&
                p.box.intersect(*r).area() >= 0.5 * p.box.area())
                things.push_back(&p);
    }
    if (things.empty()) return;
    for (auto& [view, wide] : m_views) {
        if (m_closeView.count(view) && m_closeView.at(view)) continue;
        if (!opens(view, c.view)) continue;
        for (const Prop* t : things)
            if (!drawsThing(*wide, *t))
                add("unseen-rule-thing", c, t->name,
                    "a rule's spot lies over it here, and wide view " + std::to_string(view) +
                        ", which opens this view, draws nothing of that name");
    }
}

// What the rules need is drawn big enough to be seen where the player finds it: the named
// drawing under a rule's spot (an item a pick-up takes, a thing an item is used on, the
// SAFE switch) in the view or close-up that has the spot, and, where that is a close view,
// in each wide view that opens it, where the player first sees the thing.
void Checker::smallFinds(const Cell& c) {
    for (auto& s : arrayOf(*c.data, "spots")) {
        std::string op = firstOp(member(s, "op"));
        auto r = rectOf(member(s, "rect"));
        if (!r || !isRule(op)) continue;
        const bool pickUp = !game::pickUpRecords(op).empty();
        const std::string what = "what " + op + (pickUp ? " takes" : " needs");
        // What a pick-up takes: every named drawing mostly under its spot; what another rule
        // needs: the drawing its spot stands for, the one it matches best.
        const Prop* best = nullptr;
        double most = 0.2;
        for (auto& p : c.props) {
            if (!p.shape || p.box.area() <= 0) continue;
            const double inter = p.box.intersect(*r).area();
            const double iou = inter / (p.box.area() + r->area() - inter);
            if (iou > most) most = iou, best = &p;
        }
        for (auto& p : c.props) {
            if (!p.shape || !p.named || !p.box.overlaps(*r) ||
                p.box.intersect(*r).area() < 0.5 * p.box.area() || (!pickUp && &p != best))
                continue;
            smallFind(c, p, what);
            if (!c.view || !m_closeView.count(c.view) || !m_closeView.at(c.view)) continue;
            for (auto& [view, wide] : m_views)
                if (!(m_closeView.count(view) && m_closeView.at(view)) && opens(view, c.view))
                    if (const Prop* q = largestLike(*wide, p))
                        smallFind(*wide, *q, what + " in view " + std::to_string(c.view));
        }
    }
}

// The drawing of a thing in another view: the largest drawing of the same thing of "things"
// (its tape or bookmark is a detail of it), else of the same name; null when there is none.
const Prop* Checker::largestLike(const Cell& c, const Prop& thing) {
    const Prop* out = nullptr;
    for (auto& q : c.props) {
        bool same = thing.thing.empty() ? q.named && q.name == thing.name : q.thing == thing.thing;
        if (q.shape && same && (!out || q.box.area() > out->box.area())) out = &q;
    }
    return out;
}

void Checker::smallFind(const Cell& c, const Prop& p, const std::string& what) {
    const double side = std::min(p.box.w, p.box.h);
    if (side >= kFindable || !m_smallFound.insert({c.where, p.field}).second) return;
    add("small-find", c, p.name,
        what + " is drawn " + rectText(p.box) + ", " +
            std::to_string(std::lround(side * 1080 / kCell)) +
            " canvas pixels on its shorter side, under 132 (44 CSS pixels on a phone 360 "
            "wide)");
}
}  // namespace tools::consistency
