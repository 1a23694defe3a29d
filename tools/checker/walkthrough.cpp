/*
 * Builds a play script as a list of one-line JSON commands, from the button bindings in three
 * scene files and a list of room taps. The scenes are first reduced to maps from button name to
 * bound operations, and these are searched backwards, from operation to name. The lookups for the
 * opening screens come before any line is written, so a missing button yields an error and no
 * partial script. The room taps are then copied in order, with extra dial taps put in front of
 * each tap on a known lock's answer button.
 */
#include "tools/checker/walkthrough.hpp"

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/frontend/countries_flags.hpp"
#include "game/rooms/dial_locks.hpp"

namespace tools {

using nlohmann::json;

namespace {

// Every button of a scene file with the operations it is bound to.
std::map<std::string, std::vector<std::string>> buttons(const std::filesystem::path& file) {
    std::map<std::string, std::vector<std::string>> out;
    std::ifstream in(file);
    // A file that cannot be opened leaves this text empty. Parsing then gives a discarded value
    // instead of throwing, and the caller gets an empty map, which it sees as a button that is not
    // bound.
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return out;
    // The lambda takes itself as a parameter so that it can descend into children at any depth.
    // Buttons that share a name add their operations to the same entry.
    auto walk = [&](auto& self, const json& objects) -> void {
        if (!objects.is_array()) return;
        for (auto& o : objects) {
            if (!o.is_object()) continue;
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
                for (auto& c : *cs) {
                    if (c.value("type", "") != "Button") continue;
                    auto click = c.find("onClick");
                    if (click == c.end()) continue;
                    auto add = [&](const json& b) {
                        if (b.is_object() && b.contains("op") && b["op"].is_string())
                            out[o.value("name", "")].push_back(b["op"].get<std::string>());
                    };
                    // A click binding may be a list or a single object; both end up in the same
                    // list of operations.
                    if (click->is_array())
                        for (auto& b : *click)
                            add(b);
                    else
                        add(*click);
                }
            if (auto ch = o.find("children"); ch != o.end()) self(self, *ch);
        }
    };
    if (auto objects = doc.find("objects"); objects != doc.end()) walk(walk, *objects);
    return out;
}

// The map is sorted by name, so when several buttons carry the operation the alphabetically first
// one is returned. An empty result means none was found.
std::string boundTo(const std::map<std::string, std::vector<std::string>>& scene,
                    const std::string& op) {
    for (auto& [name, ops] : scene)
        for (auto& o : ops)
            if (o == op) return name;
    return "";
}

std::string tap(const std::string& object) {
    return json{{"do", "tap"}, {"object", object}}.dump();
}
std::string frames(int n) {
    return json{{"do", "frames"}, {"n", n}}.dump();
}
std::string wait(double s) {
    return json{{"do", "wait"}, {"seconds", s}}.dump();
}

}  // namespace

std::vector<std::string> walkthroughScript(const std::filesystem::path& assetsDir,
                                           const std::vector<std::string>& roomTaps,
                                           std::string& error) {
    auto gdpr = buttons(assetsDir / "scenes" / "gdpr.json");
    auto title = buttons(assetsDir / "scenes" / "title.json");
    auto room = buttons(assetsDir / "scenes" / "room1.json");
    struct Need {
        const std::map<std::string, std::vector<std::string>>* scene;
        const char* op;
        std::string name;
    };
    // The script below picks these by index, so their order here must match the order of its taps.
    std::array<Need, 4> needs{{{&gdpr, "gdprSystem.Selectbutton", {}},
                               {&title, "MovesTitle.NewScene", {}},
                               {&room, "MovesWindow.CloseStory", {}},
                               {&room, "MovesWindow.CloseHowtoplay", {}}}};
    for (auto& n : needs) {
        n.name = boundTo(*n.scene, n.op);
        if (n.name.empty()) {
            error = std::string("no button is bound to ") + n.op;
            return {};
        }
    }
    // The dial buttons and combinations of the three locks.
    const game::DialLockSetup* locks[] = {&game::kLock1, &game::kLock2, &game::kLock3};
    std::map<std::string, std::pair<const game::DialLockSetup*, std::array<std::string, 3>>>
        answers;
    for (auto* lock : locks) {
        std::string cls = lock->className;
        auto answer = boundTo(room, cls + ".AnswerButton");
        std::array<std::string, 3> dials;
        for (int d = 0; d < 3; ++d)
            dials[d] = boundTo(room, cls + ".PushBotton" + std::to_string(d + 1));
        // A lock whose answer button is not found is left out, and no dial taps are ever added for
        // it.
        if (!answer.empty()) answers[answer] = {lock, dials};
    }

    std::vector<std::string> lines{
        // The splash hands over to the consent screen after 2 s.
        wait(2.5),
        // " Japan" lies outside the consent region: confirming it goes straight to the title.
        json{{"do", "choose"},
             {"field", "Example.CountryList"},
             {"index", static_cast<int>(game::CountriesFlags::CountriesNames::JP)}}
            .dump(),
        tap(needs[0].name),
        wait(6.5),
        tap(needs[1].name),
        wait(4.5),
        tap(needs[2].name),
        frames(2),
        tap(needs[3].name),
        wait(1),
    };
    // A lock's entry starts as three zeros when first used, so each dial is taken to stand at 0
    // when play begins.
    std::map<std::string, std::array<int, 3>> digits;  // the dials as the walkthrough left them
    for (auto& t : roomTaps) {
        if (auto a = answers.find(t); a != answers.end()) {
            auto& [lock, dials] = a->second;
            auto& now = digits[t];
            for (int d = 0; d < 3; ++d) {
                // Counts taps in one direction, with wrap-around after the largest digit. With a
                // largest digit of 9, going from 0 to 7 gives (7 - 0 + 10) % 10 = 7 taps; a dial
                // already at 7 gives 10 % 10 = 0, so a repeated answer turns nothing.
                int turns = (lock->combination[d] - now[d] + lock->largestDigit + 1) %
                            (lock->largestDigit + 1);
                for (int k = 0; k < turns; ++k)
                    lines.push_back(tap(dials[d]));
                now[d] = lock->combination[d];
            }
        }
        lines.push_back(tap(t));
        lines.push_back(frames(2));
    }
    lines.push_back(wait(5));
    lines.push_back(json{{"do", "dump"}, {"what", "flags"}}.dump());
    return lines;
}

}  // namespace tools
