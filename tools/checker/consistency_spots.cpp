// Where the things of a cell lie and what a finger reaches: texts on their boards, arrows
// clear of spots, spots wide enough to tap, and a spot over everything that asks for a tap.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

namespace {

const std::pair<const char*, Rect> kArrows[] = {
    {"left", {10, 1075, kThumb, 350}},
    {"right", {2490 - kThumb, 1075, kThumb, 350}},
    {"back", {1050, 2490 - kThumb, 400, kThumb}},
    {"up", {1050, 80, 400, kThumb}},
};

}  // namespace

// The board a text is written on: the last shape drawn before it under its middle, else
// the one before it that it overlaps most.
void Checker::outsideBoard(const Cell& c) {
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
                        (board ? "its board " + board->name + " " : std::string("the picture ")) +
                        rectText(within));
            continue;
        }
        if (!p.box.inside(bounds))
            add("outside-board", c, p.name,
                p.field + " takes " + rectText(p.box) + ", past " +
                    (c.view ? "the view " : "the close-up's cloth ") + rectText(bounds));
    }
}

std::vector<std::pair<std::string, Rect>> Checker::arrowsOf(const Cell& c) const {
    std::vector<std::pair<std::string, Rect>> out;
    const json arrows = member(*c.data, "arrows");
    for (auto& [dir, r] : kArrows)
        if (arrows.is_object() && arrows.contains(dir))
            out.push_back({std::string(dir) + " arrow", r});
    if (!c.view) out.push_back({"close button", grown({2150, 80, 270, 270})});
    return out;
}

void Checker::arrowsOverSpots(const Cell& c) {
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
void Checker::narrowSpots(const Cell& c) {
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

// The cell's spots as a finger takes them (grown to a thumb's size).
std::vector<Rect> Checker::spotRects(const Cell& c) {
    std::vector<Rect> rects;
    for (auto& s : arrayOf(*c.data, "spots"))
        if (auto r = rectOf(member(s, "rect"))) rects.push_back(grown(*r));
    return rects;
}

bool Checker::middleTaken(const Rect& box, const std::vector<Rect>& spots) {
    const double x = box.x + box.w / 2, y = box.y + box.h / 2;
    for (auto& r : spots)
        if (r.contains(x, y)) return true;
    return false;
}

// A wide view shows the things of a place to be tapped: each thing the map names (or a
// writing) needs a spot over the middle of its drawing, even one that only remarks on it.
// Close views show one thing up close, their caption speaking of it, and are left out.
void Checker::silentDrawings(const Cell& c) {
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

// Whether a drawing has the shape people tap: a door, a locker, a switch, a drawer, a
// button, a lid (its fill, what it is drawn as, or the words of its name).
bool Checker::looksTappable(const Prop& p) {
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
void Checker::tappableLooks(const Cell& c) {
    const std::vector<Rect> rects = spotRects(c);
    for (auto& p : c.props) {
        if (!p.overlay.empty() || !p.shape || p.box.area() <= 0 || !looksTappable(p)) continue;
        if (!middleTaken(p.box, rects))
            add("looks-tappable", c, p.name,
                "drawn " + rectText(p.box) + " with the shape of a thing people tap (" + p.field +
                    "), and no spot takes a tap on its middle");
    }
}

// Two spots that are never there together: one wants a flag set that the other wants
// clear (the closed gate's remark and the open gate's way out).
bool Checker::apart(const json& a, const json& b) {
    auto ca = spotWhen(a), cb = spotWhen(b);
    if (!ca || !cb) return false;
    for (auto [n, want] : ca->tests)
        for (auto [m, other] : cb->tests)
            if (n == m && want != other) return true;
    return false;
}
}  // namespace tools::consistency
