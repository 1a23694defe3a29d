// `roomescape check`: the game's data checked without playing it.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/modes.hpp"
#include "game/register.hpp"
#include "tools/checker/checker.hpp"
#include "tools/checker/consistency.hpp"
#include "tools/checker/solver.hpp"
#include "tools/checker/walkthrough.hpp"

namespace app {

namespace {
// Decodes a picture whole, as the window would before drawing it.
bool decodePicture(const std::filesystem::path& file, std::string& why) {
    // IMG_Load gives null when the file is missing or not a readable picture. IMG_GetError keeps
    // only the latest failure, so it is copied into why before other SDL calls can replace it.
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        why = std::string("it does not decode: ") + IMG_GetError();
        return false;
    }
    // The pixels served only to prove that the file decodes; freeing them here keeps a check of
    // many pictures from holding them all.
    SDL_FreeSurface(surface);
    return true;
}

// An empty list prints nothing, not even its title. Otherwise all goes on one line, as in "room
// views no play shows (2): 3 7".
void printList(const char* title, const std::vector<std::string>& items) {
    if (items.empty()) return;
    std::printf("%s (%zu):", title, items.size());
    for (auto& i : items)
        std::printf(" %s", i.c_str());
    std::printf("\n");
}
}  // namespace

int runCheck(Options& options, bool solve, const std::string& walkthroughs) {
    engine::Registry registry;
    game::registerGame(registry);
    const auto& assets = options.runner.assetsDir;
    std::printf("Checking the game's data in %s\n", assets.c_str());
    auto report = tools::checkContent(assets, registry, decodePicture);
    std::fputs(report.text().c_str(), stdout);
    // The search runs only on data that passed: a failed report returns 1 even when solve is set,
    // and a passed one without solve returns 0.
    if (!report.ok() || !solve) return report.ok() ? 0 : 1;

    std::printf("Searching every state a player can reach in the room...\n");
    auto r = tools::solveRoom(assets, registry);
    if (!r.ran) {
        std::printf("error: %s\n", r.failure.c_str());
        return 1;
    }
    std::printf("%zu states%s\n", r.states,
                r.truncated ? " (stopped at the limit: the search is incomplete)" : "");
    int errors = 0;
    // The endings wanted are named here rather than taken from the result, so one the search never
    // reached counts as an error instead of going unnoticed.
    for (const char* ending : {"ending1", "ending2"}) {
        bool found = false;
        for (auto& [name, taps] : r.endings)
            if (name == ending) {
                found = true;
                std::printf("shortest walkthrough to %s (%zu taps):", ending, taps.size());
                for (auto& t : taps)
                    std::printf(" %s", t.c_str());
                std::printf("\n");
                if (!walkthroughs.empty()) {
                    std::string why;
                    auto lines = tools::walkthroughScript(assets, taps, why);
                    auto file =
                        std::filesystem::path(walkthroughs) / (std::string(ending) + ".jsonl");
                    std::ofstream out(file);
                    for (auto& l : lines)
                        out << l << "\n";
                    // The stream tests false after a failed open as well as a failed write, so a
                    // folder that does not exist ends up here. The loop goes on, and the other
                    // ending is still tried.
                    if (lines.empty() || !out) {
                        std::printf("error: cannot write %s: %s\n", file.c_str(), why.c_str());
                        ++errors;
                    } else {
                        std::printf("wrote %s\n", file.c_str());
                    }
                }
            }
        if (!found) {
            std::printf("error: no play reaches %s\n", ending);
            ++errors;
        }
    }
    std::vector<std::string> views;
    for (int v : r.unreachedViews)
        views.push_back(std::to_string(v));
    // These four lists inform only: they leave errors as it is and cannot change the exit status,
    // unlike the dead ends below.
    printList("room views no play shows", views);
    printList("close-ups no play shows", r.unreachedCloseUps);
    printList("spots no play can use", r.unusedSpots);
    printList("spots a finger cannot reach", r.unreachableSpots);
    if (r.deadEnds) {
        std::printf("error: %zu states from which no ending can be reached; one is after:",
                    r.deadEnds);
        for (auto& t : r.deadEndExample)
            std::printf(" %s", t.c_str());
        std::printf("\n");
        ++errors;
    }
    // A truncated search returns 1 even with no errors counted, because the states it left out
    // could still hold a dead end.
    return errors || r.truncated ? 1 : 0;
}

int runConsistencyCheck(Options& options) {
    engine::Registry registry;
    game::registerGame(registry);
    const auto& assets = options.runner.assetsDir;
    std::printf("Checking what every reachable state of the room shows, in %s\n", assets.c_str());
    std::vector<tools::Finding> findings;
    std::string failure;
    // False means the comparison could not be made, with the reason in failure. Findings are a
    // result of a finished run, but a single one also gives status 1.
    if (!tools::runConsistency(assets, assets / "rooms", registry, findings, failure)) {
        std::printf("error: %s\n", failure.c_str());
        return 1;
    }
    std::fputs(tools::findingsText(findings).c_str(), stdout);
    std::printf("consistency: %zu finding(s)\n", findings.size());
    return findings.empty() ? 0 : 1;
}

}  // namespace app
