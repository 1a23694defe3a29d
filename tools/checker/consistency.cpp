#include "tools/checker/consistency.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "engine/json_text.hpp"
#include "engine/text/font_metrics.hpp"
#include "engine/text/line_break.hpp"
#include "game/items/item_rules.hpp"

namespace tools {

using nlohmann::json;

namespace {

constexpr double kCell = 2500;
// The least a tappable thing takes in a cell: the scene generator grows smaller spots, the
// arrows and the close button to it.
constexpr double kThumb = 284;
// The cloth a close-up's things lie on, as the pictures tool draws it.
constexpr double kCloth[4] = {0.04 * kCell, 0.08 * kCell, 0.90 * kCell, 0.86 * kCell};
// The pictures' face (DejaVu Sans Bold) sets Latin text about a sixth wider than the
// engine's widths (Noto Sans CJK) say.
constexpr double kFaceWidth = 1.16;
// A spot whose drawing a finger reaches over less than this part of its width, its height or
// its area.
constexpr double kNarrow = 0.4;
// The least an item is drawn where it is found, in view units: 132 canvas pixels of the 1080
// wide canvas, 44 CSS pixels on a phone 360 pixels wide. Its art is fitted into its rectangle,
// so the shorter side counts.
constexpr double kFindable = 132 * kCell / 1080;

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

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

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

// A spot smaller than a thumb grows about its middle, inside its cell (the generator also
// keeps it off its neighbours; the check takes the plain growth).
Rect grown(Rect r) {
    if (r.w < kThumb) r.x -= (kThumb - r.w) / 2, r.w = kThumb;
    if (r.h < kThumb) r.y -= (kThumb - r.h) / 2, r.h = kThumb;
    r.x = std::clamp(r.x, 0.0, kCell - r.w);
    r.y = std::clamp(r.y, 0.0, kCell - r.h);
    return r;
}

const std::pair<const char*, Rect> kArrows[] = {
    {"left", {10, 1075, kThumb, 350}},
    {"right", {2490 - kThumb, 1075, kThumb, 350}},
    {"back", {1050, 2490 - kThumb, 400, kThumb}},
    {"up", {1050, 80, 400, kThumb}},
};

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
std::optional<Condition> conditionOf(const json& v, std::string& why) {
    Condition c;
    auto one = [&](const json& e, std::vector<std::pair<int, bool>>& into) {
        if (!e.is_string()) return false;
        std::string s = e.get<std::string>();
        bool want = true;
        if (!s.empty() && s[0] == '!') want = false, s.erase(0, 1);
        if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
        int n = std::stoi(s);
        if (n > 255) return false;
        into.push_back({n, want});
        if (!c.text.empty() && c.text.back() != '(') c.text += " ";
        c.text += e.get<std::string>();
        return true;
    };
    auto allOf = [&](const json& e, std::vector<std::pair<int, bool>>& into) {
        if (!e.is_array()) return one(e, into);
        if (e.empty()) return false;
        for (auto& f : e)
            if (!one(f, into)) return false;
        return true;
    };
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

std::optional<Rect> boxOf(const json& p, double dx, double dy) {
    std::optional<Rect> r;
    if (auto it = p.find("rect"); it != p.end()) r = rectOf(*it);
    if (auto it = p.find("oval"); !r && it != p.end()) r = rectOf(*it);
    if (auto it = p.find("line"); !r && it != p.end())
        if (auto l = rectOf(*it)) {
            double half =
                (p.contains("width") && p["width"].is_number() ? p["width"].get<double>() : 12) / 2;
            r = Rect{std::min(l->x, l->w) - half, std::min(l->y, l->h) - half,
                     std::abs(l->w - l->x) + 2 * half, std::abs(l->h - l->y) + 2 * half};
        }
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

// How wide a text is drawn at `size` view units.
// How wide a text is drawn at `size` view units: the Latin face is wider than the engine's, a
// full-width character is an em in both.
double textWidth(const std::string& text, double size) {
    double ems = 0;
    for (char32_t c : engine::text::decodeUtf8(text)) {
        double a = engine::text::advance(c, true, engine::text::FaceGroup::Japanese);
        ems += a >= 0.99 ? a : a * kFaceWidth;
    }
    return ems * size;
}

// A prop's text: a string, or one per language ({"en": ..., "ja": ...}): the widest counts.
std::string widestText(const json& v, double size) {
    if (v.is_string()) return v.get<std::string>();
    std::string widest;
    if (v.is_object())
        for (auto& [lang, t] : v.items())
            if (t.is_string() && textWidth(t.get<std::string>(), size) > textWidth(widest, size))
                widest = t.get<std::string>();
    return widest;
}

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

    Cell cell(const json& entry, const std::string& file, std::size_t index) {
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
        if (c.where.empty() || c.where == "view 0")
            c.where = file + " entry " + std::to_string(index + 1);
        addProps(c, member(entry, "props"), "props", "", 0, 0, json());
        const json& overlays = member(entry, "overlays");
        for (std::size_t i = 0; overlays.is_array() && i < overlays.size(); ++i) {
            const json& o = overlays[i];
            auto r = rectOf(member(o, "rect"));
            if (!r) continue;
            addProps(c, member(o, "props"), "overlays[" + std::to_string(i) + "].props",
                     str(o, "name"), r->x, r->y, o);
        }
        return c;
    }

    // A pick-up's name for each drawn thing it takes: the named prop under a pick-up spot of
    // a cell, and (where only one pick-up has things of that name) every prop of that name.
    void learnPickUps(const std::vector<Cell>& cells) {
        std::map<std::string, std::set<std::string>> opsByName;
        for (auto& c : cells)
            for (auto& s : arrayOf(*c.data, "spots")) {
                std::string op = firstOp(member(s, "op"));
                auto r = rectOf(member(s, "rect"));
                if (!r || game::pickUpRecords(op).empty()) continue;
                for (auto& p : c.props)
                    if (p.shape && p.named && p.box.overlaps(*r) &&
                        p.box.intersect(*r).area() >= 0.5 * std::min(p.box.area(), r->area()))
                        opsByName[p.name].insert(op);
            }
        for (auto& [name, ops] : opsByName)
            if (ops.size() == 1) m_pickUpByName[name] = *ops.begin();
        // What marks one pick-up taken: its flags that no other pick-up sets. Taking a form
        // back (the bottle from the basin) marks nothing of its own.
        std::set<std::string> all;
        for (auto& c : cells)
            for (auto& s : arrayOf(*c.data, "spots"))
                if (auto op = firstOp(member(s, "op")); !game::pickUpRecords(op).empty())
                    all.insert(op);
        for (auto& c : cells)
            for (auto& p : c.props)
                if (auto op = str(*p.data, "takenBy"); !op.empty()) all.insert(op);
        for (auto& op : all) {
            auto own = game::pickUpRecords(op);
            for (auto& other : all)
                if (other != op)
                    for (int f : game::pickUpRecords(other))
                        std::erase(own, f);
            m_records[op] = own;
        }
        for (auto& c : cells)
            if (c.view) m_closeView[c.view] = str(*c.data, "kind") != "wide";
    }

    void run(const Cell& c) {
        if (!c.states || c.states->empty()) return;  // no play shows it
        takenItems(c);
        declaredFlags(c);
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
    void know(const std::vector<Cell>& cells) {
        for (auto& c : cells)
            if (c.view) m_views[c.view] = &c;
    }

  private:
    static const json& member(const json& o, const char* key) {
        static const json none;
        if (!o.is_object()) return none;
        auto it = o.find(key);
        return it == o.end() ? none : *it;
    }
    static std::vector<json> arrayOf(const json& o, const char* key) {
        json v = member(o, key);
        if (!v.is_array()) return {};
        return std::vector<json>(v.begin(), v.end());
    }
    static std::string firstOp(const json& op) {
        if (op.is_string()) return op.get<std::string>();
        if (op.is_array() && !op.empty() && op[0].is_string()) return op[0].get<std::string>();
        return {};
    }

    void addProps(Cell& c, const json& props, const std::string& field, const std::string& overlay,
                  double dx, double dy, const json& overlayEntry) {
        if (!props.is_array()) return;
        for (std::size_t i = 0; i < props.size(); ++i) {
            const json& p = props[i];
            Prop prop;
            prop.data = &p;
            prop.field = field + "[" + std::to_string(i) + "]";
            prop.overlay = overlay;
            prop.name = str(p, "name");
            prop.named = !prop.name.empty();
            prop.shape = p.contains("rect") || p.contains("oval") || p.contains("poly");
            const double size =
                p.contains("size") && p["size"].is_number() ? p["size"].get<double>() : 80;
            if (auto t = widestText(member(p, "text"), size); !t.empty()) {
                const json at = member(p, "at");
                if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                    continue;
                // The pictures tool shrinks a text only to fit the width of the picture.
                double w = std::min(textWidth(t, size), kCell * 0.95);
                prop.box = {at[0].get<double>() + dx - w / 2, at[1].get<double>() + dy - size / 2,
                            w, size};
                if (prop.name.empty()) prop.name = "text \"" + t + "\"";
            } else if (auto r = boxOf(p, dx, dy)) {
                prop.box = *r;
            } else {
                continue;
            }
            if (prop.name.empty()) prop.name = prop.field;
            const json& marked = p.contains("thing") ? p : overlayEntry;
            prop.thing = str(marked, "thing");
            prop.state = str(marked, "state");
            if (!prop.thing.empty()) {
                auto t = m_things.find(prop.thing);
                if (t == m_things.end() || (!prop.state.empty() && !t->second.count(prop.state)))
                    m_out.push_back({"schema", c.where, prop.name,
                                     c.file + ": " + c.where + ": " + prop.field + ": thing \"" +
                                         prop.thing + "\" has no state \"" + prop.state +
                                         "\" in views.json's \"things\""});
            }
            prop.order = c.props.size();
            if (auto it = p.find("when"); it != p.end()) {
                std::string why;
                prop.when = conditionOf(*it, why);
                if (!prop.when)
                    m_out.push_back(
                        {"schema", c.where, prop.name,
                         c.file + ": " + c.where + ": " + prop.field + ".when: " + why});
            }
            c.props.push_back(std::move(prop));
        }
    }

    // Whether a prop is drawn with a flag set: an overlay's only while the overlay shows.
    bool drawn(const Prop& p, std::uint32_t set) const {
        if (p.overlay.empty()) return true;
        auto it = m_reached.shown.find(p.overlay);
        return it == m_reached.shown.end() || it->second[set];
    }

    // A close-up shows what the player holds: only the rooms can show a thing left behind.
    void takenItems(const Cell& c) {
        if (!c.view) return;
        for (auto& p : c.props) {
            std::string op = str(*p.data, "takenBy");
            if (op.empty())
                if (auto it = m_pickUpByName.find(p.name); it != m_pickUpByName.end())
                    op = it->second;
            auto found = m_records.find(op);
            if (found == m_records.end() || found->second.empty()) continue;
            const auto& records = found->second;
            for (auto set : *c.states) {
                const auto& f = m_reached.flagSets[set];
                bool taken = std::all_of(records.begin(), records.end(),
                                         [&](int n) { return flagIn(f, n); });
                if (taken && drawn(p, set)) {
                    add("taken-item", c, p.name,
                        "still drawn after " + op + " took it (" + p.field +
                            "); a reachable state: flags " + flagsText(f));
                    break;
                }
            }
        }
    }

    void declaredFlags(const Cell& c) {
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
                        std::string(shown->second[set] ? "shown" : "hidden") +
                            " while its \"when\" (" + when->text + ") " +
                            (shown->second[set] ? "does not hold" : "holds") +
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

    void backArrow(const Cell& c) {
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

    // The board a text is written on: the last shape drawn before it under its middle, else
    // the one before it that it overlaps most.
    void outsideBoard(const Cell& c) {
        const Rect bounds =
            c.view ? Rect{0, 0, kCell, kCell} : Rect{kCloth[0], kCloth[1], kCloth[2], kCloth[3]};
        for (std::size_t i = 0; i < c.props.size(); ++i) {
            const Prop& p = c.props[i];
            bool text = p.data->contains("text");
            if (text) {
                const Prop* board = nullptr;
                double cx = p.box.x + p.box.w / 2, cy = p.box.y + p.box.h / 2;
                for (std::size_t j = 0; j < i; ++j)
                    if (c.props[j].shape && c.props[j].overlay == p.overlay &&
                        c.props[j].box.contains(cx, cy))
                        board = &c.props[j];
                double most = 0;
                for (std::size_t j = 0; !board && j < i; ++j)
                    if (c.props[j].shape && c.props[j].overlay == p.overlay &&
                        c.props[j].box.intersect(p.box).area() > most)
                        most = c.props[j].box.intersect(p.box).area(), board = &c.props[j];
                for (std::size_t j = 0; board && most > 0 && j < i; ++j)
                    if (c.props[j].shape && c.props[j].overlay == p.overlay &&
                        c.props[j].box.intersect(p.box).area() == most)
                        board = &c.props[j];
                Rect within = board ? board->box : bounds;
                if (!p.box.inside(within))
                    add("outside-board", c, p.name,
                        "the text takes " + rectText(p.box) + ", past " +
                            (board ? "its board " + board->name + " "
                                   : std::string("the picture ")) +
                            rectText(within));
                continue;
            }
            if (!p.box.inside(bounds))
                add("outside-board", c, p.name,
                    p.field + " takes " + rectText(p.box) + ", past " +
                        (c.view ? "the view " : "the close-up's cloth ") + rectText(bounds));
        }
    }

    std::vector<std::pair<std::string, Rect>> arrowsOf(const Cell& c) const {
        std::vector<std::pair<std::string, Rect>> out;
        const json arrows = member(*c.data, "arrows");
        for (auto& [dir, r] : kArrows)
            if (arrows.is_object() && arrows.contains(dir))
                out.push_back({std::string(dir) + " arrow", r});
        if (!c.view) out.push_back({"close button", grown({2150, 80, 270, 270})});
        return out;
    }

    void arrowsOverSpots(const Cell& c) {
        auto arrows = arrowsOf(c);
        for (auto& s : arrayOf(*c.data, "spots")) {
            auto r = rectOf(member(s, "rect"));
            if (!r) continue;
            Rect g = grown(*r);
            for (auto& [arrow, a] : arrows)
                if (a.overlaps(g))
                    add("arrow-over-spot", c, "spot \"" + str(s, "label") + "\"",
                        "the " + arrow + " " + rectText(a) + " lies over the spot " + rectText(g));
        }
        for (auto& p : c.props) {
            bool writing = p.data->contains("text") || str(*p.data, "kind") == "writing";
            if (!writing) continue;
            for (auto& [arrow, a] : arrows)
                if (a.overlaps(p.box))
                    add("arrow-over-spot", c, p.name,
                        "the " + arrow + " " + rectText(a) + " lies over the writing " +
                            rectText(p.box));
        }
    }

    // Samples the drawing a spot stands for (the shape it matches best) and keeps what a
    // finger reaches: inside the spot, not under a later spot or an arrow.
    void narrowSpots(const Cell& c) {
        auto spots = arrayOf(*c.data, "spots");
        std::vector<Rect> rects;
        for (auto& s : spots)
            rects.push_back(rectOf(member(s, "rect")).value_or(Rect{}));
        auto arrows = arrowsOf(c);
        for (std::size_t k = 0; k < spots.size(); ++k) {
            if (rects[k].area() <= 0) continue;
            const Prop* drawing = nullptr;
            double best = 0.2;
            for (auto& p : c.props) {
                if (!p.shape || p.box.area() <= 0) continue;
                double inter = p.box.intersect(rects[k]).area();
                double iou = inter / (p.box.area() + rects[k].area() - inter);
                if (iou > best) best = iou, drawing = &p;
            }
            if (!drawing) continue;
            Rect g = grown(rects[k]);
            constexpr int kSteps = 40;
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            int hits = 0;
            const Rect& d = drawing->box;
            for (int i = 0; i < kSteps; ++i)
                for (int j = 0; j < kSteps; ++j) {
                    double x = d.x + d.w * (i + 0.5) / kSteps, y = d.y + d.h * (j + 0.5) / kSteps;
                    bool hit = g.contains(x, y);
                    for (std::size_t later = k + 1; hit && later < spots.size(); ++later)
                        hit = apart(spots[k], spots[later]) || !grown(rects[later]).contains(x, y);
                    for (auto& [arrow, a] : arrows)
                        hit = hit && !a.contains(x, y);
                    if (!hit) continue;
                    ++hits;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            double cellW = d.w / kSteps, cellH = d.h / kSteps;
            double w = maxX < minX ? 0 : maxX - minX + cellW;
            double h = maxY < minY ? 0 : maxY - minY + cellH;
            double part = static_cast<double>(hits) / (kSteps * kSteps);
            if (w < d.w * kNarrow || h < d.h * kNarrow || part < kNarrow)
                add("narrow-spot", c, "spot \"" + str(spots[k], "label") + "\"",
                    "a finger reaches " + std::to_string(std::lround(part * 100)) +
                        "% of its drawing " + drawing->name + " " + rectText(d) + ", within " +
                        std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h)));
        }
    }

    // A wide view shows the things of a place to be tapped: each thing the map names (or a
    // writing) needs a spot over the middle of its drawing, even one that only remarks on it.
    // Close views show one thing up close, their caption speaking of it, and are left out.
    // The cell's spots as a finger takes them (grown to a thumb's size).
    static std::vector<Rect> spotRects(const Cell& c) {
        std::vector<Rect> rects;
        for (auto& s : arrayOf(*c.data, "spots"))
            if (auto r = rectOf(member(s, "rect"))) rects.push_back(grown(*r));
        return rects;
    }
    static bool middleTaken(const Rect& box, const std::vector<Rect>& spots) {
        const double x = box.x + box.w / 2, y = box.y + box.h / 2;
        for (auto& r : spots)
            if (r.contains(x, y)) return true;
        return false;
    }

    void silentDrawings(const Cell& c) {
        if (!c.view || str(*c.data, "kind") != "wide") return;
        const std::vector<Rect> rects = spotRects(c);
        for (auto& p : c.props) {
            if (!p.named || !p.overlay.empty() || p.box.area() <= 0) continue;
            if (!middleTaken(p.box, rects))
                add("silent-tap", c, p.name,
                    "drawn " + rectText(p.box) +
                        " in a wide view, and no spot takes a tap "
                        "on its middle (" +
                        p.field + ")");
        }
    }

    // The state a cell says it shows a thing in whatever the flags ("shows": {"staff locker":
    // "open"}: the view of a lock just opened, which no flag records), else empty.
    static std::string shownState(const Cell& c, const std::string& thing) {
        return str(member(*c.data, "shows"), thing.c_str());
    }

  public:
    void knowWords(const json& words) {
        if (words.is_object() && words.contains("words") && words["words"].is_object())
            m_words = words["words"];
    }

  private:
    // The caption a cell shows with the flags: the first variant of "captions" that holds,
    // else "caption".
    std::string captionWith(const Cell& c, const FlagWords& f) const {
        for (auto& v : arrayOf(*c.data, "captions")) {
            std::string why;
            auto when = conditionOf(member(v, "when"), why);
            if (when && when->holds(f)) return str(v, "caption");
        }
        return str(*c.data, "caption");
    }

    // A caption that names a thing of "things" and says a state of it ("stands open", "its
    // lamp dark") says the state in force, in English and in each language of words.json: the
    // thing's "words" give its names and each state's words by language.
    void captionStates(const Cell& c) {
        if (!c.states) return;
        for (auto& [thing, words] : m_thingWords) {
            auto states = m_things.find(thing);
            if (states == m_things.end()) continue;
            std::set<std::string> reported;
            for (auto set : *c.states) {
                const auto& f = m_reached.flagSets[set];
                std::string now = shownState(c, thing);
                for (auto& [state, when] : states->second)
                    if (now.empty() && when.holds(f)) now = state;
                if (now.empty()) continue;
                const std::string en = captionWith(c, f);
                if (en.empty()) continue;
                for (const char* lang : {"en", "ja", "ko", "zh"}) {
                    std::string text = en;
                    if (std::string(lang) != "en") text = str(member(m_words, en.c_str()), lang);
                    if (text.empty() || !says(text, member(member(words, "names"), lang), lang))
                        continue;
                    bool saysNow = says(text, member(member(words, now.c_str()), lang), lang);
                    for (auto& [state, when] : states->second) {
                        if (state == now || saysNow ||
                            !says(text, member(member(words, state.c_str()), lang), lang) ||
                            !reported.insert(std::string(lang) + state).second)
                            continue;
                        add("caption-state", c, thing,
                            std::string(lang) + " caption \"" + text + "\" says " + state +
                                " while it is " + now + "; a reachable state: flags " +
                                flagsText(f));
                    }
                }
            }
        }
    }
    // Whether a text holds one of the words (English without regard to case).
    static bool says(const std::string& text, const json& list, const std::string& lang) {
        auto lower = [&](std::string s) {
            if (lang == "en")
                std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) {
                    return static_cast<char>(std::tolower(ch));
                });
            return s;
        };
        const std::string t = lower(text);
        for (auto& w : list.is_array() ? list : json::array())
            if (w.is_string() && t.find(lower(w.get<std::string>())) != std::string::npos)
                return true;
        return false;
    }

    // Whether a drawing has the shape people tap: a door, a locker, a switch, a drawer, a
    // button, a lid (its fill, what it is drawn as, or the words of its name).
    static bool looksTappable(const Prop& p) {
        static const std::set<std::string> kFills{"door", "switch", "locker", "staff"};
        static const std::set<std::string> kDrawn{"door", "locker", "lockers"};
        static const char* const kWords[] = {"door", "drawer", "button", "switch", "lid"};
        if (kFills.count(str(*p.data, "fill")) || kDrawn.count(str(*p.data, "draw"))) return true;
        std::string name = str(*p.data, "name");
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        for (const char* w : kWords) {
            const std::size_t at = name.find(w), end = at + std::strlen(w);
            if (at != std::string::npos && (at == 0 || !std::isalpha(name[at - 1])) &&
                (end == name.size() || !std::isalpha(name[end])))
                return true;
        }
        return false;
    }

    // Everything drawn with the shape people tap answers a tap: a spot lies over its middle,
    // one that acts or one that remarks on it, in every view and close-up.
    void tappableLooks(const Cell& c) {
        const std::vector<Rect> rects = spotRects(c);
        for (auto& p : c.props) {
            if (!p.overlay.empty() || !p.shape || p.box.area() <= 0 || !looksTappable(p)) continue;
            if (!middleTaken(p.box, rects))
                add("looks-tappable", c, p.name,
                    "drawn " + rectText(p.box) + " with the shape of a thing people tap (" +
                        p.field + "), and no spot takes a tap on its middle");
        }
    }

    // An operation of the rules: a pick-up, an item's use, the SAFE switch.
    static bool isRule(const std::string& op) {
        if (op == "Idou23qiv") return true;
        if (op.rfind("Item", 0) != 0) return false;
        return op.find("use") != std::string::npos || op.find("get") != std::string::npos;
    }
    // Whether a cell draws a thing of that name, a drawing of that thing of "things", or what
    // it is part of or lies in ("partOf": the coin in the drawer, the tap handle of the faucet).
    static bool drawsThing(const Cell& c, const Prop& thing) {
        const std::string holder = str(*thing.data, "partOf");
        for (auto& p : c.props)
            if ((p.named && (p.name == thing.name || p.name == holder)) ||
                (!thing.thing.empty() && p.thing == thing.thing))
                return true;
        return false;
    }

    // A thing a rule needs, up close in a close view, is drawn in each wide view that opens the
    // close view, so the player who stands there sees it.
    void unseenRuleThings(const Cell& c) {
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
    void smallFinds(const Cell& c) {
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
    static const Prop* largestLike(const Cell& c, const Prop& thing) {
        const Prop* out = nullptr;
        for (auto& q : c.props) {
            bool same =
                thing.thing.empty() ? q.named && q.name == thing.name : q.thing == thing.thing;
            if (q.shape && same && (!out || q.box.area() > out->box.area())) out = &q;
        }
        return out;
    }
    void smallFind(const Cell& c, const Prop& p, const std::string& what) {
        const double side = std::min(p.box.w, p.box.h);
        if (side >= kFindable || !m_smallFound.insert({c.where, p.field}).second) return;
        add("small-find", c, p.name,
            what + " is drawn " + rectText(p.box) + ", " +
                std::to_string(std::lround(side * 1080 / kCell)) +
                " canvas pixels on its shorter side, under 132 (44 CSS pixels on a phone 360 "
                "wide)");
    }
    // Whether a tap in a room view shows the other view.
    bool opens(int view, int target) const {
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

    // A spot's "when": the flags under which it is there (always without one).
    static std::optional<Condition> spotWhen(const json& spot) {
        auto it = spot.find("when");
        if (it == spot.end()) return Condition{};
        std::string why;
        return conditionOf(*it, why);
    }
    // Two spots that are never there together: one wants a flag set that the other wants
    // clear (the closed gate's remark and the open gate's way out).
    static bool apart(const json& a, const json& b) {
        auto ca = spotWhen(a), cb = spotWhen(b);
        if (!ca || !cb) return false;
        for (auto [n, want] : ca->tests)
            for (auto [m, other] : cb->tests)
                if (n == m && want != other) return true;
        return false;
    }
    static bool hasOp(const json& op, const std::string& name) {
        if (op.is_string()) return op.get<std::string>() == name;
        if (op.is_array())
            for (auto& o : op)
                if (o.is_string() && o.get<std::string>() == name) return true;
        return false;
    }
    // Whether a tap on the point (cell units), with the flags, goes out by `exit`: a spot there
    // bound to it, or one that shows a view where a spot over the same drawing is (`depth`
    // views on at most).
    bool wayOut(const Cell& c, double x, double y, const std::string& exit, const FlagWords& f,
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
                if (str(*p.data, "exit") == exit &&
                    wayOut(*to->second, p.box.x + p.box.w / 2, p.box.y + p.box.h / 2, exit, f,
                           depth - 1))
                    return true;
        }
        return false;
    }

    // A drawing of a way out standing open ("exit": the operation that leaves by it) takes the
    // player through: in every state it is drawn, a tap on its middle leaves, or shows the
    // way out closer, where a tap leaves.
    void openExits(const Cell& c) {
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

    // "things": {"gate": {"shut": "!120", "open": "120"}, ...}: each thing that changes, with
    // the flags that decide each of its states.
    void readThings(const json& things) {
        if (!things.is_object()) return;
        for (auto& [thing, states] : things.items()) {
            if (thing == "//") continue;
            if (states.is_object() && states.contains("words"))
                m_thingWords[thing] = states["words"];
            if (!states.is_object()) {
                m_out.push_back({"schema", "views.json", "thing \"" + thing + "\"",
                                 "views.json: things." + thing + ": its states and their flags"});
                continue;
            }
            for (auto& [state, when] : states.items()) {
                if (state == "words") continue;
                std::string why;
                auto c = conditionOf(when, why);
                if (!c)
                    m_out.push_back({"schema", "views.json", "thing \"" + thing + "\"",
                                     "views.json: things." + thing + "." + state + ": " + why});
                else
                    m_things[thing][state] = *c;
            }
        }
    }
    std::optional<Condition> stateOf(const std::string& thing, const std::string& state) const {
        auto t = m_things.find(thing);
        if (t == m_things.end()) return std::nullopt;
        auto s = t->second.find(state);
        if (s == t->second.end()) return std::nullopt;
        return s->second;
    }

    // Every thing a cell draws is drawn in the state in force, in every reachable state: each
    // drawing of it that shows (not under a later shown drawing of the same thing) is of that
    // state, and where the thing stands in the view itself (a prop of the view, not only of
    // an overlay) one of its drawings shows that state.
    void thingStates(const Cell& c) {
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
                                        q.overlay != p.overlay && !q.overlay.empty() &&
                                        drawn(q, set) && q.box.overlaps(p.box));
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

std::optional<json> readJson(const std::filesystem::path& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path.string() + ": missing";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::parseJsonText(text.str(), why);
    if (!doc) why = path.string() + ": not valid JSON: " + why;
    return doc;
}

// "115 !12": all of them.
bool parseTest(const std::string& text, std::vector<std::pair<int, bool>>& out) {
    Condition c;
    std::string why;
    json words = json::array();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty()) return false;
    auto parsed = conditionOf(words, why);
    if (!parsed) return false;
    out = parsed->tests;
    return true;
}

}  // namespace

TapJudge::TapJudge(const json& views, const json& closeups, const json& answers) {
    auto take = [&](const json& doc, const char* key, bool isView) {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) return;
        for (auto& cell : doc[key]) {
            if (!cell.is_object() || !cell.contains("spots") || !cell["spots"].is_array()) continue;
            std::string name, where;
            if (isView) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "View%03d", cell.value("n", 0));
                name = buf;
                where = "view " + std::to_string(cell.value("n", 0));
            } else {
                where = str(cell, "name");
                name = "CloseUp_" + where;
            }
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
            spot->idle.push_back({});
            continue;
        }
        json when = a["idleWhen"];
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
        if (changed == idle) {
            std::string kind = changed ? "answer-while-acting" : "silent-tap";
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

namespace {

struct Stage {
    std::string id;
    std::vector<std::pair<int, bool>> when, done;
    bool ends = false;
};

bool holdsAll(const std::vector<std::pair<int, bool>>& t, const FlagWords& f) {
    for (auto [n, want] : t)
        if (flagIn(f, n) != want) return false;
    return true;
}

// The stage the window shows with the flags: the first whose "when" holds and whose "done"
// does not; -1 for none.
int stageShown(const std::vector<Stage>& stages, const FlagWords& f) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (holdsAll(stages[i].when, f) && !(stages[i].ends && holdsAll(stages[i].done, f)))
            return static_cast<int>(i);
    return -1;
}

std::vector<Stage> readStages(const json& hints, std::vector<Finding>& out) {
    std::vector<Stage> stages;
    if (!hints.is_object() || !hints.contains("stages") || !hints["stages"].is_array())
        return stages;
    const json& list = hints["stages"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Stage st;
        st.id = str(list[i], "id");
        auto read = [&](const char* key, std::vector<std::pair<int, bool>>& into) {
            if (!list[i].contains(key)) return true;
            std::string words;
            for (auto& w : list[i][key].is_array() ? list[i][key] : json::array({list[i][key]}))
                if (w.is_string()) words += " " + w.get<std::string>();
            return parseTest(words, into);
        };
        bool ok = read("when", st.when);
        st.ends = list[i].contains("done");
        ok = read("done", st.done) && ok;
        if (!ok)
            out.push_back({"schema", "hints.json", "stage \"" + st.id + "\"",
                           "hints.json: stages[" + std::to_string(i) +
                               "]: when/done: flags such as \"115 !12\", or a list of them"});
        stages.push_back(std::move(st));
    }
    return stages;
}

}  // namespace

std::vector<SolverOptions::Goal> hintGoals(const json& hints) {
    std::vector<Finding> ignored;
    auto stages = std::make_shared<std::vector<Stage>>(readStages(hints, ignored));
    std::vector<SolverOptions::Goal> goals;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        if (!(*stages)[i].ends) continue;
        const int at = static_cast<int>(i);
        goals.push_back({(*stages)[i].id,
                         [stages, at](const FlagWords& f) { return stageShown(*stages, f) == at; },
                         [stages, at](const FlagWords& f) {
                             return holdsAll((*stages)[static_cast<std::size_t>(at)].done, f);
                         }});
    }
    return goals;
}

std::vector<Finding> hintTargetFindings(const SolverResult& result) {
    std::vector<Finding> out;
    for (const auto& g : result.goals) {
        if (g.stuck == 0) continue;
        std::string taps;
        for (const auto& t : g.stuckExample)
            taps += (taps.empty() ? "" : " ") + t;
        out.push_back({"hint-target", "hints.json", "stage \"" + g.name + "\"",
                       "from " + std::to_string(g.stuck) +
                           " reachable state(s) in which the window shows it, no play reaches "
                           "its \"done\"; the first after: " +
                           (taps.empty() ? "a new game" : taps)});
    }
    return out;
}

std::vector<Finding> checkHintStages(const json& hints, const ReachedStates& reached) {
    std::vector<Finding> out;
    std::vector<Stage> stages = readStages(hints, out);
    // The stage the window shows in each reachable set of flags: the first that applies.
    std::vector<bool> shown(stages.size(), false);
    for (const auto& f : reached.flagSets)
        if (int i = stageShown(stages, f); i >= 0) shown[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (!shown[i])
            out.push_back({"hint-stage", "hints.json", "stage \"" + stages[i].id + "\"",
                           "no reachable state shows it: none has its \"when\" without its "
                           "\"done\", or an earlier stage always comes first"});
    return out;
}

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
    Checker checker(reached,
                    views.is_object() && views.contains("things") ? views["things"] : json(), out);
    checker.knowWords(words);
    std::vector<Cell> cells;
    auto take = [&](const json& doc, const char* key, const char* file) {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) return;
        const json& list = doc[key];
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].is_object()) cells.push_back(checker.cell(list[i], file, i));
    };
    take(views, "views", "views.json");
    take(closeups, "closeups", "closeups.json");
    checker.learnPickUps(cells);
    checker.know(cells);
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
    if (r.truncated) {
        failure = "the search stopped at its state limit";
        return false;
    }
    std::optional<json> words = json::object();
    if (std::filesystem::exists(roomsDir / "words.json")) {
        words = readJson(roomsDir / "words.json", failure);
        if (!words) return false;
    }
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
