// The ways in and out of a cell: a back arrow leads back, and a way out drawn open lets the
// player through.
#include <cstdlib>
#include <set>

#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

void Checker::backArrow(const Cell& c) {
    const json arrows = member(*c.data, "arrows");
    std::string op = firstOp(member(arrows, "back"));
    if (op.empty()) return;
    std::set<int> targets;
    if (op.rfind("STAGE", 0) == 0 && op.size() == 8) {
        targets.insert(std::atoi(op.c_str() + 5));
    } else if (auto it = m_reached.tapTargets.find({c.view, op});
               it != m_reached.tapTargets.end()) {
        targets = it->second;
    }
    std::set<int> from;
    for (auto [a, b] : m_reached.moves)
        if (b == c.view && a != c.view) from.insert(a);
    // Also plainly behind: a view from which one arrives through close views only (the
    // desk behind the open safe, which was first seen closed).
    std::set<int> behind = from, queue = from;
    while (!queue.empty()) {
        int v = *queue.begin();
        queue.erase(queue.begin());
        if (!m_closeView.count(v) || !m_closeView.at(v)) continue;
        for (auto [a, b] : m_reached.moves)
            if (b == v && a != c.view && behind.insert(a).second) queue.insert(a);
    }
    for (int t : targets) {
        if (t == c.view || behind.count(t)) continue;
        std::string list;
        for (int f : from)
            list += (list.empty() ? "" : ", ") + std::to_string(f);
        add("back-arrow", c, "back arrow " + op,
            "leads to view " + std::to_string(t) +
                ", from which no tap arrives here; one "
                "arrives from view(s) " +
                (list.empty() ? "none" : list));
    }
}

// Whether a tap in a room view shows the other view.
bool Checker::opens(int view, int target) const {
    auto from = m_views.find(view);
    if (from == m_views.end()) return false;
    for (auto& s : arrayOf(*from->second->data, "spots")) {
        std::string op = firstOp(member(s, "op"));
        if (op.rfind("STAGE", 0) == 0 && op.size() == 8) {
            if (std::atoi(op.c_str() + 5) == target) return true;
        } else if (auto t = m_reached.tapTargets.find({view, op});
                   t != m_reached.tapTargets.end() && t->second.count(target)) {
            return true;
        }
    }
    return false;
}

bool Checker::hasOp(const json& op, const std::string& name) {
    if (op.is_string()) return op.get<std::string>() == name;
    if (op.is_array())
        for (auto& o : op)
            if (o.is_string() && o.get<std::string>() == name) return true;
    return false;
}

// Whether a tap on the point (cell units), with the flags, goes out by `exit`: a spot there
// bound to it, or one that shows a view where a spot over the same drawing is (`depth`
// views on at most).
bool Checker::wayOut(const Cell& c, double x, double y, const std::string& exit, const FlagWords& f,
                     int depth) const {
    for (auto& s : arrayOf(*c.data, "spots")) {
        auto r = rectOf(member(s, "rect"));
        auto when = spotWhen(s);
        if (!r || !when || !when->holds(f) || !grown(*r).contains(x, y)) continue;
        if (hasOp(member(s, "op"), exit)) return true;
        std::string op = firstOp(member(s, "op"));
        if (depth <= 0 || op.rfind("STAGE", 0) != 0 || op.size() != 8) continue;
        auto to = m_views.find(std::atoi(op.c_str() + 5));
        if (to == m_views.end()) continue;
        for (auto& p : to->second->props)
            if (str(*p.data, "exit") == exit && wayOut(*to->second, p.box.x + p.box.w / 2,
                                                       p.box.y + p.box.h / 2, exit, f, depth - 1))
                return true;
    }
    return false;
}

// A drawing of a way out standing open ("exit": the operation that leaves by it) takes the
// player through: in every state it is drawn, a tap on its middle leaves, or shows the
// way out closer, where a tap leaves.
void Checker::openExits(const Cell& c) {
    for (auto& p : c.props) {
        std::string exit = str(*p.data, "exit");
        if (exit.empty()) continue;
        for (auto set : *c.states) {
            const auto& f = m_reached.flagSets[set];
            if (!drawn(p, set) || (p.when && !p.when->holds(f))) continue;
            if (wayOut(c, p.box.x + p.box.w / 2, p.box.y + p.box.h / 2, exit, f, 1)) continue;
            add("open-exit", c, p.name,
                "drawn open " + rectText(p.box) + " (" + p.field +
                    "), and no tap on it leaves by " + exit + "; a reachable state: flags " +
                    flagsText(f));
            break;
        }
    }
}
}  // namespace tools::consistency
