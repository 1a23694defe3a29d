// Reads the room map's cells as the checks see them, and walks every check over each cell a
// play reaches.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/json_text.hpp"
#include "engine/text/font_metrics.hpp"
#include "engine/text/line_break.hpp"
#include "game/items/item_rules.hpp"
#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

// Turns the map's JSON entries into Cells whose Props carry boxes in cell units and parsed flag
// conditions, then runs the checks over them. The Checker's constructor reads the things first,
// since cell() looks up a prop's thing and state in them. learnPickUps() and know() take the built
// cells and must come before run(), because backArrow() needs the close views and wayOut() follows
// spots through the stored views. Cells point into the parsed JSON and the reached states, so both
// must outlive them. A malformed thing or prop condition becomes a "schema" finding and the
// reading goes on.
std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts exactly four numbers and gives nullopt for anything else. Sign and range are not tested,
// and boxOf() also reads a line's two end points through it, so w and h are not always sizes.
std::optional<Rect> rectOf(const json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    for (auto& n : v)
        if (!n.is_number()) return std::nullopt;
    return Rect{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
}

std::string rectText(const Rect& r) {
    std::ostringstream out;
    out << "[" << std::lround(r.x) << ", " << std::lround(r.y) << ", " << std::lround(r.w) << ", "
        << std::lround(r.h) << "]";
    return out.str();
}

// A spot at x 10 with width 84 lacks 200, so it moves 100 to the left and becomes 284 wide at x
// -90; the clamp then brings it back to x 0.
Rect grown(Rect r) {
    if (r.w < kThumb) r.x -= (kThumb - r.w) / 2, r.w = kThumb;
    if (r.h < kThumb) r.y -= (kThumb - r.h) / 2, r.h = kThumb;
    // Clamping comes after the growth, which can push the rectangle over the cell's edge; it moves
    // the rectangle and leaves its size alone.
    r.x = std::clamp(r.x, 0.0, kCell - r.w);
    r.y = std::clamp(r.y, 0.0, kCell - r.h);
    return r;
}

// Parses the three forms of a condition and sets `why` only on failure. An empty top-level list
// gives a condition without tests, which holds for every flag set.
std::optional<Condition> conditionOf(const json& v, std::string& why) {
    Condition c;
    // Reads one flag into `into` and adds it to c.text as written, "!" included. A failure part
    // way leaves c half filled, which does no harm because the callers then return nullopt.
    auto one = [&](const json& e, std::vector<std::pair<int, bool>>& into) {
        if (!e.is_string()) return false;
        std::string s = e.get<std::string>();
        bool want = true;
        if (!s.empty() && s[0] == '!') want = false, s.erase(0, 1);
        // At most three digits reach std::stoi, so it can neither throw nor overflow; "256" gets
        // through here and is turned away by the range test below.
        if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
        int n = std::stoi(s);
        if (n > 255) return false;
        into.push_back({n, want});
        // Separates flags with a space except right after an opening bracket: {"any": ["87",
        // ["!12", "3"]]} becomes "(87) or (!12 3)".
        if (!c.text.empty() && c.text.back() != '(') c.text += " ";
        c.text += e.get<std::string>();
        return true;
    };
    auto allOf = [&](const json& e, std::vector<std::pair<int, bool>>& into) {
        if (!e.is_array()) return one(e, into);
        // An empty alternative would hold for every flag set and so make the whole "any" hold,
        // which is why it is refused here.
        if (e.empty()) return false;
        for (auto& f : e)
            if (!one(f, into)) return false;
        return true;
    };
    // An object of another shape, or with an empty "any", falls through to the last case, where
    // one() refuses it because it is not a string.
    if (v.is_object() && v.size() == 1 && v.contains("any") && v["any"].is_array() &&
        !v["any"].empty()) {
        for (auto& alternative : v["any"]) {
            if (!c.text.empty()) c.text += " or ";
            c.text += "(";
            c.any.emplace_back();
            if (!allOf(alternative, c.any.back())) {
                why =
                    "each of \"any\" is a flag number from 0 to 255, \"!\" before it for a "
                    "flag that must be false, or a list of them";
                return std::nullopt;
            }
            c.text += ")";
        }
        return c;
    }
    if (v.is_array()) {
        for (auto& e : v)
            if (!one(e, c.tests)) {
                why =
                    "each entry is a flag number from 0 to 255, \"!\" before it for a flag "
                    "that must be false";
                return std::nullopt;
            }
        return c;
    }
    if (!one(v, c.tests)) {
        why =
            "a flag number from 0 to 255 as a string (\"112\"), \"!\" before it for a flag "
            "that must be false, a list of them, or {\"any\": [...]} of those";
        return std::nullopt;
    }
    return c;
}

std::string flagsText(const FlagWords& f) {
    std::string out;
    for (int n = 0; n < 256; ++n)
        if (flagIn(f, n)) out += (out.empty() ? "" : " ") + std::to_string(n);
    return out.empty() ? "none" : out;
}

// Takes the first usable shape in the order rect, oval, line, poly; a malformed rect, oval or line
// lets the next one be tried. The offset moves an overlay's prop into cell units.
std::optional<Rect> boxOf(const json& p, double dx, double dy) {
    std::optional<Rect> r;
    if (auto it = p.find("rect"); it != p.end()) r = rectOf(*it);
    if (auto it = p.find("oval"); !r && it != p.end()) r = rectOf(*it);
    // A line is written as two end points, so here x, y is one end and w, h is the other.
    if (auto it = p.find("line"); !r && it != p.end())
        if (auto l = rectOf(*it)) {
            double half =
                (p.contains("width") && p["width"].is_number() ? p["width"].get<double>() : 12) / 2;
            // Half the stroke is added on each side: [100, 200, 300, 200] with the default width
            // 12 gives x 94, y 194, width 212 and height 12, so a level line still has an area.
            r = Rect{std::min(l->x, l->w) - half, std::min(l->y, l->h) - half,
                     std::abs(l->w - l->x) + 2 * half, std::abs(l->h - l->y) + 2 * half};
        }
    // The box spans the outermost points. One malformed point drops the whole prop instead of
    // giving a box that is too small.
    if (auto it = p.find("poly"); !r && it != p.end() && it->is_array() && !it->empty()) {
        double l = 1e9, t = 1e9, rr = -1e9, b = -1e9;
        for (auto& pt : *it) {
            if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
                return std::nullopt;
            l = std::min(l, pt[0].get<double>()), rr = std::max(rr, pt[0].get<double>());
            t = std::min(t, pt[1].get<double>()), b = std::max(b, pt[1].get<double>());
        }
        r = Rect{l, t, rr - l, b - t};
    }
    if (r) r->x += dx, r->y += dy;
    return r;
}

double textWidth(const std::string& text, double size) {
    double ems = 0;
    for (char32_t c : engine::text::decodeUtf8(text)) {
        double a = engine::text::advance(c, true, engine::text::FaceGroup::Japanese);
        // Only characters narrower than an em are widened: at size 80 an advance of 0.5 counts
        // 0.58 em, or 46.4 units, while a full-width character stays at 80.
        ems += a >= 0.99 ? a : a * kFaceWidth;
    }
    return ems * size;
}

// Compares drawn widths, not character counts, since a few full-width characters can be wider than
// a longer Latin word. Without any text it returns an empty string, which addProps() takes as "not
// a text".
std::string widestText(const json& v, double size) {
    if (v.is_string()) return v.get<std::string>();
    std::string widest;
    if (v.is_object())
        for (auto& [lang, t] : v.items())
            if (t.is_string() && textWidth(t.get<std::string>(), size) > textWidth(widest, size))
                widest = t.get<std::string>();
    return widest;
}

std::optional<json> readJson(const std::filesystem::path& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path.string() + ": missing";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::parseJsonText(text.str(), why);
    // The parser has already put its message into `why`, so the path is put in front of it here.
    if (!doc) why = path.string() + ": not valid JSON: " + why;
    return doc;
}

// Splits at spaces and hands the words to conditionOf() as a list: "115 !12" gives 115 wanted true
// and 12 wanted false. `out` is untouched on failure.
bool parseTest(const std::string& text, std::vector<std::pair<int, bool>>& out) {
    Condition c;
    std::string why;
    json words = json::array();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        // Runs of spaces give empty pieces, which are skipped rather than refused as flags.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // conditionOf() would take an empty list as a condition that always holds, so a blank test has
    // to fail here.
    if (words.empty()) return false;
    auto parsed = conditionOf(words, why);
    if (!parsed) return false;
    out = parsed->tests;
    return true;
}

// Room views are looked up by number and close-ups by name. If the reached states do not list the
// cell, `states` stays null and run() passes over it.
Cell Checker::cell(const json& entry, const std::string& file, std::size_t index) {
    Cell c;
    c.file = file;
    c.data = &entry;
    if (file == "views.json") {
        c.view = entry.value("n", 0);
        c.where = "view " + std::to_string(c.view);
        if (auto it = m_reached.byView.find(c.view); it != m_reached.byView.end())
            c.states = &it->second;
    } else {
        c.where = str(entry, "name");
        if (auto it = m_reached.byCloseUp.find(c.where); it != m_reached.byCloseUp.end())
            c.states = &it->second;
    }
    // A view without a number reads as 0 and a close-up may lack a name; both are then called by
    // their place in the file, counted from 1. This precedes addProps(), whose findings quote
    // c.where.
    if (c.where.empty() || c.where == "view 0")
        c.where = file + " entry " + std::to_string(index + 1);
    // The cell's own props go in before those of the overlays, because a prop's order in the list
    // says what covers what.
    addProps(c, member(entry, "props"), "props", "", 0, 0, json());
    const json& overlays = member(entry, "overlays");
    for (std::size_t i = 0; overlays.is_array() && i < overlays.size(); ++i) {
        const json& o = overlays[i];
        auto r = rectOf(member(o, "rect"));
        if (!r) continue;
        // An overlay's props are written relative to its corner, so that corner is their offset.
        // The overlay itself is passed along to supply a thing and state where a prop has none.
        addProps(c, member(o, "props"), "overlays[" + std::to_string(i) + "].props", str(o, "name"),
                 r->x, r->y, o);
    }
    return c;
}

// A pick-up's name for each drawn thing it takes: the named prop under a pick-up spot of
// a cell, and (where only one pick-up has things of that name) every prop of that name.
void Checker::learnPickUps(const std::vector<Cell>& cells) {
    std::map<std::string, std::set<std::string>> opsByName;
    for (auto& c : cells)
        for (auto& s : arrayOf(*c.data, "spots")) {
            std::string op = firstOp(member(s, "op"));
            auto r = rectOf(member(s, "rect"));
            if (!r || game::pickUpRecords(op).empty()) continue;
            // The overlap must be at least half of the smaller area, so a small prop inside a
            // large spot counts. A 100 by 100 prop with 60 by 100 of it under a larger spot
            // passes, 6000 against 5000.
            for (auto& p : c.props)
                if (p.shape && p.named && p.box.overlaps(*r) &&
                    p.box.intersect(*r).area() >= 0.5 * std::min(p.box.area(), r->area()))
                    opsByName[p.name].insert(op);
        }
    // A name found under two different pick-ups cannot tell which one takes the thing, so it is
    // left out.
    for (auto& [name, ops] : opsByName)
        if (ops.size() == 1) m_pickUpByName[name] = *ops.begin();
    // What marks one pick-up taken: its flags that no other pick-up sets. Taking a form
    // back (the bottle from the basin) marks nothing of its own.
    std::set<std::string> all;
    for (auto& c : cells)
        for (auto& s : arrayOf(*c.data, "spots"))
            if (auto op = firstOp(member(s, "op")); !game::pickUpRecords(op).empty())
                all.insert(op);
    // Pick-ups that only a prop's "takenBy" names take part too, so their flags are also
    // subtracted from the others.
    for (auto& c : cells)
        for (auto& p : c.props)
            if (auto op = str(*p.data, "takenBy"); !op.empty()) all.insert(op);
    // With flags 10 and 11 for one pick-up and 11 for another, the first keeps 10 and the second
    // keeps none. The subtraction uses the full records, not the reduced m_records, so the order
    // of the pick-ups does not matter.
    for (auto& op : all) {
        auto own = game::pickUpRecords(op);
        for (auto& other : all)
            if (other != op)
                for (int f : game::pickUpRecords(other))
                    std::erase(own, f);
        m_records[op] = own;
    }
    // A room view counts as close unless its kind is "wide", so a missing kind means close.
    // backArrow() walks back through such views.
    for (auto& c : cells)
        if (c.view) m_closeView[c.view] = str(*c.data, "kind") != "wide";
}

void Checker::run(const Cell& c) {
    // Checks such as openExits() dereference c.states without a test of their own and rely on this
    // one.
    if (!c.states || c.states->empty()) return;  // no play shows it
    takenItems(c);
    declaredFlags(c);
    // A close-up has view 0, which is no room view, so the checks that need a view number are left
    // out for it.
    if (c.view) backArrow(c);
    outsideBoard(c);
    arrowsOverSpots(c);
    narrowSpots(c);
    silentDrawings(c);
    openExits(c);
    thingStates(c);
    smallFinds(c);
    if (c.view) unseenRuleThings(c);
    tappableLooks(c);
    captionStates(c);
}

// The cells, so a check can follow a spot to the view it shows.
void Checker::know(const std::vector<Cell>& cells) {
    // Stores addresses of the vector's elements, so the vector must not be resized or destroyed
    // while checks run.
    for (auto& c : cells)
        if (c.view) m_views[c.view] = &c;
}

// Gives a shared null value for a missing key or a non-object, so lookups can be chained without
// tests. Otherwise the reference points into `o`, which must therefore outlive it.
const json& Checker::member(const json& o, const char* key) {
    static const json none;
    if (!o.is_object()) return none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// Returns copies, so a caller can loop over the result directly, but pointers to its elements do
// not last beyond that loop.
std::vector<json> Checker::arrayOf(const json& o, const char* key) {
    json v = member(o, key);
    if (!v.is_array()) return {};
    return std::vector<json>(v.begin(), v.end());
}

std::string Checker::firstOp(const json& op) {
    if (op.is_string()) return op.get<std::string>();
    if (op.is_array() && !op.empty() && op[0].is_string()) return op[0].get<std::string>();
    return {};
}

// Appends the props that have a usable box and skips the others. A bad thing or condition is
// reported, yet the prop is kept.
void Checker::addProps(Cell& c, const json& props, const std::string& field,
                       const std::string& overlay, double dx, double dy, const json& overlayEntry) {
    if (!props.is_array()) return;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const json& p = props[i];
        Prop prop;
        prop.data = &p;
        prop.field = field + "[" + std::to_string(i) + "]";
        prop.overlay = overlay;
        prop.name = str(p, "name");
        prop.named = !prop.name.empty();
        // Lines and plain texts are not shapes, so learnPickUps() does not match them to spots.
        prop.shape = p.contains("rect") || p.contains("oval") || p.contains("poly");
        const double size =
            p.contains("size") && p["size"].is_number() ? p["size"].get<double>() : 80;
        // Text takes precedence over a shape, and without a valid "at" the prop is dropped even if
        // it also has a rect.
        if (auto t = widestText(member(p, "text"), size); !t.empty()) {
            const json at = member(p, "at");
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                continue;
            // The pictures tool shrinks a text only to fit the width of the picture.
            double w = std::min(textWidth(t, size), kCell * 0.95);
            // "at" is the middle of the text: at [500, 300] with size 80 and width 200 the box is
            // x 400, y 260, 200 by 80.
            prop.box = {at[0].get<double>() + dx - w / 2, at[1].get<double>() + dy - size / 2, w,
                        size};
            if (prop.name.empty()) prop.name = "text \"" + t + "\"";
        } else if (auto r = boxOf(p, dx, dy)) {
            prop.box = *r;
        } else {
            continue;
        }
        if (prop.name.empty()) prop.name = prop.field;
        // Thing and state come from the same entry, so a prop with its own thing never borrows the
        // overlay's state.
        const json& marked = p.contains("thing") ? p : overlayEntry;
        prop.thing = str(marked, "thing");
        prop.state = str(marked, "state");
        if (!prop.thing.empty()) {
            auto t = m_things.find(prop.thing);
            // A thing without a state is accepted as long as the thing is known.
            if (t == m_things.end() || (!prop.state.empty() && !t->second.count(prop.state)))
                m_out.push_back({"schema", c.where, prop.name,
                                 c.file + ": " + c.where + ": " + prop.field + ": thing \"" +
                                     prop.thing + "\" has no state \"" + prop.state +
                                     "\" in views.json's \"things\""});
        }
        // Taken from the list before the prop is added, so it equals the prop's index there;
        // skipped props leave no gap.
        prop.order = c.props.size();
        if (auto it = p.find("when"); it != p.end()) {
            std::string why;
            prop.when = conditionOf(*it, why);
            // With a condition that cannot be read, `when` stays empty, and openExits() then
            // treats the prop as unconditional.
            if (!prop.when)
                m_out.push_back({"schema", c.where, prop.name,
                                 c.file + ": " + c.where + ": " + prop.field + ".when: " + why});
        }
        c.props.push_back(std::move(prop));
    }
}

// Whether a prop is drawn with a flag set: an overlay's only while the overlay shows.
bool Checker::drawn(const Prop& p, std::uint32_t set) const {
    if (p.overlay.empty()) return true;
    // `set` is an index into the reached flag sets, not a flag number. An overlay the reached
    // states do not list counts as drawn.
    auto it = m_reached.shown.find(p.overlay);
    return it == m_reached.shown.end() || it->second[set];
}

// The state a cell says it shows a thing in whatever the flags ("shows": {"staff locker":
// "open"}: the view of a lock just opened, which no flag records), else empty.
std::string Checker::shownState(const Cell& c, const std::string& thing) {
    return str(member(*c.data, "shows"), thing.c_str());
}

// A spot's "when": the flags under which it is there (always without one).
std::optional<Condition> Checker::spotWhen(const json& spot) {
    auto it = spot.find("when");
    // No "when" gives an empty condition, which always holds, while an unreadable one gives
    // nullopt, and wayOut() ignores that spot.
    if (it == spot.end()) return Condition{};
    std::string why;
    return conditionOf(*it, why);
}

// "things": {"gate": {"shut": "!120", "open": "120"}, ...}: each thing that changes, with
// the flags that decide each of its states.
void Checker::readThings(const json& things) {
    if (!things.is_object()) return;
    for (auto& [thing, states] : things.items()) {
        // The key "//" holds a note in the map, not a thing.
        if (thing == "//") continue;
        if (states.is_object() && states.contains("words")) m_thingWords[thing] = states["words"];
        if (!states.is_object()) {
            m_out.push_back({"schema", "views.json", "thing \"" + thing + "\"",
                             "views.json: things." + thing + ": its states and their flags"});
            continue;
        }
        for (auto& [state, when] : states.items()) {
            // "words" sits among the states but was stored above as the thing's wording, so it
            // must not be parsed as a condition.
            if (state == "words") continue;
            std::string why;
            auto c = conditionOf(when, why);
            // A state whose flags cannot be read is not stored, so props that draw it are reported
            // by addProps() as well.
            if (!c)
                m_out.push_back({"schema", "views.json", "thing \"" + thing + "\"",
                                 "views.json: things." + thing + "." + state + ": " + why});
            else
                m_things[thing][state] = *c;
        }
    }
}

// nullopt means the thing or state is unknown, which differs from a stored condition without
// tests, one that always holds.
std::optional<Condition> Checker::stateOf(const std::string& thing,
                                          const std::string& state) const {
    auto t = m_things.find(thing);
    if (t == m_things.end()) return std::nullopt;
    auto s = t->second.find(state);
    if (s == t->second.end()) return std::nullopt;
    return s->second;
}
}  // namespace tools::consistency
