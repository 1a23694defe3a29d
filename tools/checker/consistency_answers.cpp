// The spots' answers: every tap the search makes with no item selected, judged against
// answers.json.
#include <cstdio>
#include <mutex>

#include "tools/checker/consistency_walk.hpp"

namespace tools {

using consistency::flagsText;
using consistency::parseTest;
using consistency::str;
using nlohmann::json;

// Builds the table the hook judges against. Each spot is keyed by the tap name the search reports
// for it, and the answers are then matched to spots by place and label, so the maps must be read
// first. A document of the wrong shape is skipped without a finding.
TapJudge::TapJudge(const json& views, const json& closeups, const json& answers) {
    auto take = [&](const json& doc, const char* key, bool isView) {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) return;
        for (auto& cell : doc[key]) {
            if (!cell.is_object() || !cell.contains("spots") || !cell["spots"].is_array()) continue;
            std::string name, where;
            if (isView) {
                char buf[16];
                // Pads the view number to three digits: the second spot of view 7 gets the key
                // "View007Spot2", while its findings say "view 7".
                std::snprintf(buf, sizeof buf, "View%03d", cell.value("n", 0));
                name = buf;
                where = "view " + std::to_string(cell.value("n", 0));
            } else {
                where = str(cell, "name");
                name = "CloseUp_" + where;
            }
            // Counts from 1 in file order, so reordering a cell's spots changes which tap each key
            // stands for.
            int k = 0;
            for (auto& spot : cell["spots"])
                m_spots[name + "Spot" + std::to_string(++k)] = {where, str(spot, "label"), {}};
        }
    };
    take(views, "views", true);
    take(closeups, "closeups", false);
    if (!answers.is_object() || !answers.contains("answers") || !answers["answers"].is_array())
        return;
    const json& list = answers["answers"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& a = list[i];
        std::string at = "answers.json: answers[" + std::to_string(i) + "]";
        std::string where = a.contains("view") && a["view"].is_number_integer()
                                ? "view " + std::to_string(a["view"].get<int>())
                                : str(a, "closeup");
        Spot* spot = nullptr;
        for (auto& [name, s] : m_spots)
            if (s.where == where && s.label == str(a, "spot")) spot = &s;
        if (!spot) {
            m_schema.push_back({"schema", where, "spot \"" + str(a, "spot") + "\"",
                                at + ": no such spot in the map"});
            continue;
        }
        // An answer without idleWhen is a remark, said in every state.
        if (!a.contains("idleWhen")) {
            // An empty test has no flag that can fail, so the hook finds it holding whatever the
            // flags are.
            spot->idle.push_back({});
            continue;
        }
        json when = a["idleWhen"];
        // Entries are alternatives, while the flags inside one entry must all hold: ["115 !12",
        // "7"] is idle with 115 set and 12 clear, or with 7 set.
        for (auto& w : when.is_array() ? when : json::array({when})) {
            Test t;
            if (!w.is_string() || !parseTest(w.get<std::string>(), t))
                m_schema.push_back(
                    {"schema", where, "spot \"" + spot->label + "\"",
                     at + ".idleWhen: flags such as \"115 !12\", or a list of them"});
            else
                spot->idle.push_back(std::move(t));
        }
    }
}

SolverOptions::TapHook TapJudge::hook() {
    // The callback captures this, so the judge must outlive the search that calls it.
    return [this](const std::string& name, const FlagWords& flags, bool changed) {
        if (name.rfind("Lock", 0) == 0) return;
        auto it = m_spots.find(name);
        if (it == m_spots.end()) return;
        const Spot& spot = it->second;
        bool idle = false;
        for (auto& t : spot.idle) {
            bool all = true;
            for (auto [n, want] : t)
                all = all && flagIn(flags, n) == want;
            idle = idle || all;
        }
        // A tap must either act or have an answer, not both and not neither. Equal values are the
        // two bad cases: both true is an answer while acting, both false a silent tap.
        if (changed == idle) {
            std::string kind = changed ? "answer-while-acting" : "silent-tap";
            // Only m_found changes during the search, so the lock starts here. One finding is kept
            // per kind and spot, with the flags of the first tap recorded.
            std::lock_guard lock(m_mutex);
            auto [at, added] = m_found.try_emplace(kind + " " + name);
            if (!added) return;
            at->second = {
                kind, spot.where, "spot \"" + spot.label + "\"",
                changed ? "its answer's idleWhen holds, yet the tap acts; flags " + flagsText(flags)
                        : "does nothing and says nothing (no answer in answers.json "
                          "holds); flags " +
                              flagsText(flags)};
        }
    };
}

std::vector<Finding> TapJudge::findings() const {
    std::lock_guard lock(m_mutex);
    std::vector<Finding> out = m_schema;
    for (auto& [key, f] : m_found)
        out.push_back(f);
    return out;
}

}  // namespace tools
