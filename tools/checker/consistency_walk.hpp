#pragma once
// What the consistency checks share: the room map's cells (room views and close-ups) read as
// drawn things with their boxes and flag conditions, and the walk that runs every check over
// each cell a play reaches. Each family of checks is defined in a file of its own:
// consistency_states.cpp (what is drawn in each state), consistency_ways.cpp (the ways in and
// out), consistency_captions.cpp, consistency_spots.cpp (where things lie and what a finger
// reaches), consistency_finds.cpp (what the rules need, seen where it is found);
// consistency_walk.cpp reads the cells. The spots' answers (consistency_answers.cpp) and the
// hint stages (consistency_hints.cpp) need no cell and take only the helpers.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/checker/consistency.hpp"

namespace tools::consistency {

using nlohmann::json;

inline constexpr double kCell = 2500;
// The least a tappable thing takes in a cell: the scene generator grows smaller spots, the
// arrows and the close button to it.
inline constexpr double kThumb = 284;
// The cloth a close-up's things lie on, as the pictures tool draws it.
inline constexpr double kCloth[4] = {0.04 * kCell, 0.08 * kCell, 0.90 * kCell, 0.86 * kCell};
// The pictures' face (DejaVu Sans Bold) sets Latin text about a sixth wider than the
// engine's widths (Noto Sans CJK) say.
inline constexpr double kFaceWidth = 1.16;
// A spot whose drawing a finger reaches over less than this part of its width, its height or
// its area.
inline constexpr double kNarrow = 0.4;
// The least an item is drawn where it is found, in view units: 132 canvas pixels of the 1080
// wide canvas, 44 CSS pixels on a phone 360 pixels wide. Its art is fitted into its rectangle,
// so the shorter side counts.
inline constexpr double kFindable = 132 * kCell / 1080;

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(double px, double py) const {
        return px >= x && px <= right() && py >= y && py <= bottom();
    }
    bool inside(const Rect& o, double slack = 1) const {
        return x >= o.x - slack && y >= o.y - slack && right() <= o.right() + slack &&
               bottom() <= o.bottom() + slack;
    }
    double area() const { return std::max(0.0, w) * std::max(0.0, h); }
    Rect intersect(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
    }
};

std::string str(const json& o, const char* key);
std::optional<Rect> rectOf(const json& v);
std::string rectText(const Rect& r);
// A spot smaller than a thumb grows about its middle, inside its cell (the generator also
// keeps it off its neighbours; the check takes the plain growth).
Rect grown(Rect r);

// A flag condition: every listed flag as wanted, and where it has alternatives ("any"), every
// flag of one of them.
struct Condition {
    std::vector<std::pair<int, bool>> tests;
    std::vector<std::vector<std::pair<int, bool>>> any;
    std::string text;
    bool holds(const FlagWords& f) const {
        auto all = [&](const std::vector<std::pair<int, bool>>& list) {
            for (auto [n, want] : list)
                if (flagIn(f, n) != want) return false;
            return true;
        };
        return all(tests) && (any.empty() || std::any_of(any.begin(), any.end(), all));
    }
};

// "when": "87", "!87" or a list of them, all of which must hold; or {"any": [...]}, each entry
// one of those, one of which must hold (the safe shut: its lock without power, or its key
// taken).
std::optional<Condition> conditionOf(const json& v, std::string& why);
std::string flagsText(const FlagWords& f);

// One drawn thing of a cell: a prop of the cell or of one of its overlays.
struct Prop {
    const json* data = nullptr;
    std::string name;     // its name, else what it is ("text \"...\"", "props[3]")
    bool named = false;   // the map names it
    std::string field;    // where it is written: "props[3]", "overlays[0].props[1]"
    std::string overlay;  // the overlay it is part of, if any
    Rect box;             // in cell units
    bool shape = false;   // a rect, oval or poly (something a spot can stand for)
    std::optional<Condition> when;
    // The thing of the map's "things" it draws, and in which of its states (the prop's own, else
    // its overlay's "thing" and "state").
    std::string thing, state;
    std::size_t order = 0;  // its place in the cell's drawing: later ones cover earlier ones
};

// A room view or a close-up as the checks see it.
struct Cell {
    std::string where;  // "view 97", "ITEM6_3"
    std::string file;
    int view = 0;  // 0 for a close-up
    const json* data = nullptr;
    std::vector<Prop> props;
    const std::vector<std::uint32_t>* states = nullptr;  // reachable flag sets
};

std::optional<Rect> boxOf(const json& p, double dx, double dy);
// How wide a text is drawn at `size` view units: the Latin face is wider than the engine's, a
// full-width character is an em in both.
double textWidth(const std::string& text, double size);
// A prop's text: a string, or one per language ({"en": ..., "ja": ...}): the widest counts.
std::string widestText(const json& v, double size);

std::optional<json> readJson(const std::filesystem::path& path, std::string& why);
// "115 !12": all of them.
bool parseTest(const std::string& text, std::vector<std::pair<int, bool>>& out);

// Runs the checks of each family over the cells, into `out`.
class Checker {
  public:
    Checker(const ReachedStates& reached, const json& things, std::vector<Finding>& out)
        : m_reached(reached), m_out(out) {
        readThings(things);
    }

    void add(const std::string& check, const Cell& cell, const std::string& object,
             const std::string& detail) {
        m_out.push_back({check, cell.where, object, detail});
    }

    Cell cell(const json& entry, const std::string& file, std::size_t index);
    void learnPickUps(const std::vector<Cell>& cells);
    void run(const Cell& c);
    void know(const std::vector<Cell>& cells);
    void knowWords(const json& words);

  private:
    // Reading the cells (consistency_walk.cpp).
    static const json& member(const json& o, const char* key);
    static std::vector<json> arrayOf(const json& o, const char* key);
    static std::string firstOp(const json& op);
    void addProps(Cell& c, const json& props, const std::string& field, const std::string& overlay,
                  double dx, double dy, const json& overlayEntry);
    bool drawn(const Prop& p, std::uint32_t set) const;
    static std::string shownState(const Cell& c, const std::string& thing);
    static std::optional<Condition> spotWhen(const json& spot);
    void readThings(const json& things);
    std::optional<Condition> stateOf(const std::string& thing, const std::string& state) const;

    // What is drawn in each state (consistency_states.cpp).
    void takenItems(const Cell& c);
    void declaredFlags(const Cell& c);
    void thingStates(const Cell& c);

    // The ways in and out (consistency_ways.cpp).
    void backArrow(const Cell& c);
    bool opens(int view, int target) const;
    static bool hasOp(const json& op, const std::string& name);
    bool wayOut(const Cell& c, double x, double y, const std::string& exit, const FlagWords& f,
                int depth) const;
    void openExits(const Cell& c);

    // The captions (consistency_captions.cpp).
    std::string captionWith(const Cell& c, const FlagWords& f) const;
    void captionStates(const Cell& c);
    static bool says(const std::string& text, const json& list, const std::string& lang);

    // Where things lie and what a finger reaches (consistency_spots.cpp).
    void outsideBoard(const Cell& c);
    std::vector<std::pair<std::string, Rect>> arrowsOf(const Cell& c) const;
    void arrowsOverSpots(const Cell& c);
    void narrowSpots(const Cell& c);
    static bool apart(const json& a, const json& b);
    static std::vector<Rect> spotRects(const Cell& c);
    static bool middleTaken(const Rect& box, const std::vector<Rect>& spots);
    void silentDrawings(const Cell& c);
    static bool looksTappable(const Prop& p);
    void tappableLooks(const Cell& c);

    // What the rules need, seen where the player finds it (consistency_finds.cpp).
    static bool isRule(const std::string& op);
    static bool drawsThing(const Cell& c, const Prop& thing);
    void unseenRuleThings(const Cell& c);
    void smallFinds(const Cell& c);
    static const Prop* largestLike(const Cell& c, const Prop& thing);
    void smallFind(const Cell& c, const Prop& p, const std::string& what);

    const ReachedStates& m_reached;
    std::vector<Finding>& m_out;
    std::map<int, const Cell*> m_views;
    std::map<std::string, std::map<std::string, Condition>> m_things;
    std::map<std::string, json> m_thingWords;  // a thing's names and state words by language
    json m_words = json::object();             // words.json: English -> other languages
    std::map<std::string, std::string> m_pickUpByName;
    std::map<std::string, std::vector<int>> m_records;  // pick-up -> flags marking it taken
    std::map<int, bool> m_closeView;                    // room view -> a close view
    std::set<std::pair<std::string, std::string>> m_smallFound;  // where, field
};

}  // namespace tools::consistency
