// What a cell draws in each reachable state: nothing a pick-up took, nothing whose declared
// flags do not hold, and every thing in the state in force.
#include <algorithm>
#include <set>

#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

// A close-up shows what the player holds: only the rooms can show a thing left behind.
void Checker::takenItems(const Cell& c) {
    if (!c.view) return;
    for (auto& p : c.props) {
        std::string op = str(*p.data, "takenBy");
        if (op.empty())
            if (auto it = m_pickUpByName.find(p.name); it != m_pickUpByName.end()) op = it->second;
        auto found = m_records.find(op);
        if (found == m_records.end() || found->second.empty()) continue;
        const auto& records = found->second;
        for (auto set : *c.states) {
            const auto& f = m_reached.flagSets[set];
            bool taken =
                std::all_of(records.begin(), records.end(), [&](int n) { return flagIn(f, n); });
            if (taken && drawn(p, set)) {
                add("taken-item", c, p.name,
                    "still drawn after " + op + " took it (" + p.field +
                        "); a reachable state: flags " + flagsText(f));
                break;
            }
        }
    }
}

void Checker::declaredFlags(const Cell& c) {
    for (auto& p : c.props) {
        if (!p.when) continue;
        for (auto set : *c.states) {
            const auto& f = m_reached.flagSets[set];
            if (drawn(p, set) && !p.when->holds(f)) {
                add("picture-flags", c, p.name,
                    "drawn while its \"when\" (" + p.when->text +
                        ") does not hold; a reachable state: flags " + flagsText(f));
                break;
            }
        }
    }
    const json& overlays = member(*c.data, "overlays");
    for (std::size_t i = 0; overlays.is_array() && i < overlays.size(); ++i) {
        const json& o = overlays[i];
        std::string why, name = str(o, "name");
        std::optional<Condition> when;
        if (auto it = o.find("when"); it != o.end()) {
            when = conditionOf(*it, why);
        } else if (auto s = stateOf(str(o, "thing"), str(o, "state"))) {
            when = *s;
        } else {
            continue;
        }
        if (!when) {
            add("schema", c, name,
                c.file + ": " + c.where + ": overlays[" + std::to_string(i) + "].when: " + why);
            continue;
        }
        auto shown = m_reached.shown.find(name);
        if (shown == m_reached.shown.end()) continue;
        for (auto set : *c.states)
            if (shown->second[set] != when->holds(m_reached.flagSets[set])) {
                add("picture-flags", c, name,
                    std::string(shown->second[set] ? "shown" : "hidden") + " while its \"when\" (" +
                        when->text + ") " + (shown->second[set] ? "does not hold" : "holds") +
                        "; a reachable state: flags " + flagsText(m_reached.flagSets[set]));
                break;
            }
    }
    if (auto it = c.data->find("captionWhen"); it != c.data->end()) {
        std::string why;
        auto when = conditionOf(*it, why);
        if (!when) {
            add("schema", c, "caption", c.file + ": " + c.where + ": captionWhen: " + why);
            return;
        }
        for (auto set : *c.states)
            if (!when->holds(m_reached.flagSets[set])) {
                add("picture-flags", c, "caption",
                    "\"" + str(*c.data, "caption") + "\" is shown while its captionWhen (" +
                        when->text + ") does not hold; a reachable state: flags " +
                        flagsText(m_reached.flagSets[set]));
                break;
            }
    }
}

// Every thing a cell draws is drawn in the state in force, in every reachable state: each
// drawing of it that shows (not under a later shown drawing of the same thing) is of that
// state, and where the thing stands in the view itself (a prop of the view, not only of
// an overlay) one of its drawings shows that state.
void Checker::thingStates(const Cell& c) {
    std::set<std::string> drawnThings;
    for (auto& p : c.props)
        if (!p.thing.empty() && !p.state.empty() && m_things.count(p.thing))
            drawnThings.insert(p.thing);
    for (const auto& thing : drawnThings) {
        const auto& states = m_things.at(thing);
        bool present = false;
        for (auto& p : c.props)
            present = present || (p.thing == thing && p.overlay.empty());
        std::set<std::string> reported;
        for (auto set : *c.states) {
            const auto& f = m_reached.flagSets[set];
            std::vector<std::string> inForce;
            const std::string own = shownState(c, thing);
            if (!own.empty()) inForce.push_back(own);
            for (auto& [state, when] : states)
                if (own.empty() && when.holds(f)) inForce.push_back(state);
            if (inForce.size() != 1) {
                if (reported.insert("#").second)
                    add("thing-state", c, thing,
                        std::to_string(inForce.size()) +
                            " of its states hold at once; a reachable state: flags " +
                            flagsText(f));
                continue;
            }
            const std::string& now = inForce.front();
            bool drawsNow = false;
            for (auto& p : c.props) {
                if (p.thing != thing || p.state.empty() || !drawn(p, set) ||
                    (p.when && !p.when->holds(f)))
                    continue;
                // A later drawing of the same thing that shows over it hides it.
                bool covered = false;
                for (auto& q : c.props)
                    covered =
                        covered || (q.order > p.order && q.thing == thing && !q.state.empty() &&
                                    q.overlay != p.overlay && !q.overlay.empty() && drawn(q, set) &&
                                    q.box.overlaps(p.box));
                if (covered) continue;
                if (p.state == now) {
                    drawsNow = true;
                } else if (reported.insert(p.field).second) {
                    add("thing-state", c, thing,
                        "drawn " + p.state + " (" + p.field + ") while it is " + now +
                            "; a reachable state: flags " + flagsText(f));
                }
            }
            if (present && !drawsNow && reported.insert("missing " + now).second)
                add("thing-state", c, thing,
                    "drawn in none of its drawings as " + now +
                        ", the state in force; a reachable state: flags " + flagsText(f));
        }
    }
}
}  // namespace tools::consistency
