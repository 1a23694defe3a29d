/*
 * Judges a room map against the states a player can reach. runConsistency loads the JSON files,
 * lets solveRoom explore the room while a TapJudge listens through its hook, and then hands the
 * reached states to checkConsistency and the hint checks. Input files and the search come first,
 * so a bad one returns false with the reason in `failure` before `findings` is touched.
 */
#include "tools/checker/consistency.hpp"

#include <optional>

#include "tools/checker/consistency_walk.hpp"

namespace tools {

using consistency::Cell;
using consistency::Checker;
using consistency::readJson;
using consistency::str;
using nlohmann::json;

// The has-key test must come before each lookup, because operator[] on a const json has no defined
// result for a missing key. A malformed document gives an empty list instead of an error.
std::vector<std::string> overlayNames(const json& views) {
    std::vector<std::string> out;
    if (!views.is_object() || !views.contains("views") || !views["views"].is_array()) return out;
    for (auto& v : views["views"])
        if (v.is_object() && v.contains("overlays") && v["overlays"].is_array())
            for (auto& o : v["overlays"])
                if (auto name = str(o, "name"); !name.empty()) out.push_back(name);
    return out;
}

std::vector<Finding> checkConsistency(const json& views, const json& closeups,
                                      const ReachedStates& reached, const json& words) {
    std::vector<Finding> out;
    // The checker is given `out` here, and its findings come back through it; without "things" it
    // gets a null json.
    Checker checker(reached,
                    views.is_object() && views.contains("things") ? views["things"] : json(), out);
    checker.knowWords(words);
    std::vector<Cell> cells;
    auto take = [&](const json& doc, const char* key, const char* file) {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) return;
        const json& list = doc[key];
        // The index counts skipped entries too, so `i` stays the entry's position in the file's
        // array: in [7, {...}] the object is passed as 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].is_object()) cells.push_back(checker.cell(list[i], file, i));
    };
    take(views, "views", "views.json");
    take(closeups, "closeups", "closeups.json");
    checker.learnPickUps(cells);
    checker.know(cells);
    // Runs only after every cell of both files has been collected and learned from.
    for (auto& c : cells)
        checker.run(c);
    return out;
}

bool runConsistency(const std::filesystem::path& assetsDir, const std::filesystem::path& roomsDir,
                    engine::Registry& registry, std::vector<Finding>& findings,
                    std::string& failure) {
    auto views = readJson(roomsDir / "views.json", failure);
    if (!views) return false;
    std::error_code ec;  // a folder name the system refuses reads as no optional file
    // An absent optional file stands as an empty object, while one that is present but unreadable
    // ends the run.
    std::optional<json> closeups = json::object();
    if (std::filesystem::exists(roomsDir / "closeups.json", ec)) {
        closeups = readJson(roomsDir / "closeups.json", failure);
        if (!closeups) return false;
    }
    std::optional<json> answers = json::object();
    if (std::filesystem::exists(roomsDir / "answers.json", ec)) {
        answers = readJson(roomsDir / "answers.json", failure);
        if (!answers) return false;
    }
    std::optional<json> hints = json::object();
    if (std::filesystem::exists(roomsDir / "hints.json", ec)) {
        hints = readJson(roomsDir / "hints.json", failure);
        if (!hints) return false;
    }
    TapJudge taps(*views, *closeups, *answers);
    SolverOptions options;
    options.keepStates = true;
    options.watch = overlayNames(*views);
    options.onTap = taps.hook();
    options.goals = hintGoals(*hints);
    auto r = solveRoom(assetsDir, registry, options);
    if (!r.ran) {
        failure = r.failure;
        return false;
    }
    // Findings such as a hint stage no state shows rest on having seen every reachable state, so a
    // partial search is refused.
    if (r.truncated) {
        failure = "the search stopped at its state limit";
        return false;
    }
    std::optional<json> words = json::object();
    if (std::filesystem::exists(roomsDir / "words.json")) {
        words = readJson(roomsDir / "words.json", failure);
        if (!words) return false;
    }
    // This assignment drops whatever the caller's vector held; the later checks append to it.
    findings = checkConsistency(*views, *closeups, r.reached, *words);
    for (auto& f : taps.findings())
        findings.push_back(f);
    for (auto& f : checkHintStages(*hints, r.reached))
        findings.push_back(f);
    for (auto& f : hintTargetFindings(r))
        findings.push_back(f);
    return true;
}

std::string findingsText(const std::vector<Finding>& findings) {
    std::string out;
    for (auto& f : findings)
        out += f.check + " | " + f.where + " | " + f.object + " | " + f.detail + "\n";
    return out;
}

}  // namespace tools
