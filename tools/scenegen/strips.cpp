// The two strips of views inside the room viewport: 125 room views side by side on PanelRooms,
// the 41 close-ups on PanelItems, each cell with its picture, arrows, spots and overlays.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"
#include "tools/scenegen/words.hpp"

namespace scenegen {

namespace {

// The least a tappable thing takes in a cell, in view units: 132 canvas pixels (44 CSS pixels
// on the smallest phone the game supports, 360 pixels wide), a thumb's width.
constexpr double kThumb = 306;

// Where the arrows' hit areas sit in a cell, in view units from its top left; each arrow is
// drawn at its own proportions in the middle of its area, thinner than a thumb.
struct ArrowPlace {
    const char* dir;
    const char* suffix;
    double rect[4];
};
constexpr ArrowPlace kArrows[] = {
    {"left", "Left", {10, 1075, kThumb, 350}},
    {"right", "Right", {2490 - kThumb, 1075, kThumb, 350}},
    {"back", "Back", {1050, 2490 - kThumb, 400, kThumb}},
    {"up", "Up", {1050, 80, 400, kThumb}},
};

bool overlap(const double a[4], const double b[4]) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// A spot smaller than a thumb grows about its middle, staying inside its cell and off the
// other spots of the cell (`others`, as the map gives them): where it would cover one, it
// grows away from it instead.
void growToThumb(double r[4], const std::vector<std::array<double, 4>>& others = {}) {
    for (int axis = 0; axis < 2; ++axis) {
        double& at = r[axis];
        double& size = r[axis + 2];
        if (size >= kThumb) continue;
        const double from = at, to = at + size;
        at -= (kThumb - size) / 2;
        size = kThumb;
        for (const auto& o : others) {
            if (!overlap(r, o.data())) continue;
            if (o[axis] >= to)
                at = o[axis] - size;  // the other lies after it: grow backwards
            else if (o[axis] + o[axis + 2] <= from)
                at = o[axis] + o[axis + 2];  // before it: grow forwards
            else if (o[axis] + o[axis + 2] / 2 < (from + to) / 2)
                at = from;  // the map has them overlap already: grow away from it
            else
                at = to - size;
        }
        at = std::clamp(at, 0.0, kCell - size);
    }
}

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void addArrowsAndSpots(json& cell, const std::string& cellName, const json& entry,
                       std::vector<std::string>& errors, Answers& answers, RoomWords& words) {
    const json spots = member(entry, "spots");
    std::vector<std::array<double, 4>> given;
    for (auto& s : spots.is_array() ? spots : json::array()) {
        double r[4];
        if (s.is_object() && readRect(member(s, "rect"), r))
            given.push_back({r[0], r[1], r[2], r[3]});
    }
    int k = 0;
    for (auto& s : spots.is_array() ? spots : json::array()) {
        ++k;
        double r[4];
        std::string where = cellName + " spot " + std::to_string(k);
        if (!s.is_object() || !readRect(member(s, "rect"), r)) {
            errors.push_back(where + ": needs \"rect\": [x, y, w, h]");
            continue;
        }
        std::vector<std::array<double, 4>> others;
        for (const auto& g : given)
            if (g[0] != r[0] || g[1] != r[1] || g[2] != r[2] || g[3] != r[3]) others.push_back(g);
        growToThumb(r, others);
        const std::string spotName = cellName + "Spot" + std::to_string(k);
        json spot = objectInBox(spotName, r, kCell, kCell);
        if (auto label = str(s, "label"); !label.empty()) spot["//"] = label;
        // A spot that is there only in some states (the way through a gate once it stands
        // open) follows the flags as the overlays do: hidden, it takes no taps.
        if (s.contains("when")) {
            std::string when = flagCondition(s["when"]);
            if (when.empty())
                errors.push_back(where +
                                 ": \"when\" needs a flag (\"87\", \"!87\") or a list of them");
            else
                words.follow(spotName, when, where);
        }
        addComponent(spot, button(bindingsFor(member(s, "op"), where, errors)));
        attachAnswer(spot, cellName, str(s, "label"), answers);
        // The highlight the "show spots" setting turns on (SpotMarks); it takes no taps.
        json mark = object(spotName + "Mark", 0, 0, r[2], r[3]);
        mark["active"] = false;
        addComponent(mark, colourImage(1, 0.9, 0.45, 0.32, false));
        addChild(spot, std::move(mark));
        addChild(cell, std::move(spot));
    }
    // Arrows come last, so no spot ever lies over one.
    const json arrows = member(entry, "arrows");
    if (arrows.is_object())
        for (auto& a : kArrows) {
            auto it = arrows.find(a.dir);
            if (it == arrows.end()) continue;
            json arrow = objectInBox(cellName + a.suffix, a.rect, kCell, kCell);
            json picture = image(std::string("pictures/ui/arrow_") + a.dir + ".png");
            picture["preserveAspect"] = true;
            addComponent(arrow, std::move(picture));
            addComponent(arrow, button(bindingsFor(*it, cellName + " arrow " + a.dir, errors)));
            addChild(cell, std::move(arrow));
        }
}

// The flags under which an overlay shows: its own "when", else those of the state of the thing
// it draws ("thing" and "state", declared once in the map's "things").
json overlayWhen(const json& overlay, const json& things, const std::string& where,
                 std::vector<std::string>& errors) {
    if (overlay.contains("when") || !overlay.contains("thing")) return member(overlay, "when");
    const std::string thing = str(overlay, "thing"), state = str(overlay, "state");
    const json& states = member(things, thing.c_str());
    if (!states.is_object() || !states.contains(state)) {
        errors.push_back(where + ": \"thing\" \"" + thing + "\" has no state \"" + state +
                         "\" in the map's \"things\"");
        return json();
    }
    return states[state];
}

void addOverlays(json& cell, const std::string& cellName, const json& entry, RoomWords& words,
                 const json& things, std::vector<std::string>& errors) {
    const json overlays = member(entry, "overlays");
    if (!overlays.is_array()) return;
    for (auto& o : overlays) {
        double r[4];
        std::string name = o.is_object() ? str(o, "name") : "";
        if (name.empty() || !readRect(member(o, "rect"), r)) {
            errors.push_back(cellName + ": an overlay needs \"name\" and \"rect\"");
            continue;
        }
        json overlay = objectInBox(name, r, kCell, kCell);
        addComponent(overlay, image("pictures/overlays/" + name + ".png"));
        words.addPropWords(overlay, name, member(o, "props"), r[2], r[3],
                           cellName + " overlay " + name);
        const json whenJson = overlayWhen(o, things, cellName + " overlay " + name, errors);
        if (!whenJson.is_null()) {
            std::string when = flagCondition(whenJson);
            if (when.empty())
                errors.push_back(cellName + " overlay " + name +
                                 ": \"when\" needs a flag (\"87\", \"!87\") or a list of them");
            else
                words.follow(name, when, cellName + " overlay " + name);
        }
        addChild(cell, std::move(overlay));
    }
}

// The dials and answer button of the locks, keyed by the room view they lie in.
std::map<int, const json*> locksByView(const RoomMap& map) {
    std::map<int, const json*> out;
    auto list = map.locks.find("locks");
    if (list == map.locks.end() || !list->is_array()) return out;
    for (auto& l : *list)
        if (l.is_object() && member(l, "view").is_number_integer()) out[l["view"].get<int>()] = &l;
    return out;
}

int lockNumber(const json& lock) {
    std::string cls = str(lock, "class");
    if (cls == "Qivbox1Answer") return 1;
    if (cls == "Qivbox2Answer") return 2;
    if (cls == "Qivbox3Answer") return 3;
    return 0;
}

void addLockControls(json& cell, json& objects, const json& lock,
                     std::vector<std::string>& errors) {
    int n = lockNumber(lock);
    std::string cls = str(lock, "class");
    if (n == 0) {
        errors.push_back("locks.json: unknown lock class \"" + cls + "\"");
        return;
    }
    std::string prefix = "Lock" + std::to_string(n);
    const json dials = member(lock, "dials");
    json dialNames = json::array();
    if (!dials.is_array() || dials.size() != 3) {
        errors.push_back("locks.json: " + cls + " needs three dials");
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        double r[4];
        if (!readRect(dials[i], r)) {
            errors.push_back("locks.json: " + cls + " dial " + std::to_string(i + 1) +
                             " needs [x, y, w, h]");
            continue;
        }
        std::string name = prefix + "Dial" + std::to_string(i + 1);
        json dial = objectInBox(name, r, kCell, kCell);
        addComponent(dial, image("pictures/digits/0.png"));
        addComponent(dial, button(binding(prefix, cls + ".PushBotton" + std::to_string(i + 1))));
        addChild(cell, std::move(dial));
        dialNames.push_back(name);
    }
    double r[4];
    if (readRect(member(lock, "answer"), r)) {
        growToThumb(r);
        json answer = objectInBox(prefix + "Open", r, kCell, kCell);
        // A tall answer button gets the tall face, so neither is squashed.
        addComponent(answer, image(r[3] > r[2] ? "pictures/ui/button_open_tall.png"
                                               : "pictures/ui/button_open.png"));
        // After the lock's own answer, the dials shake where it stayed shut.
        addComponent(answer, button(json::array({binding(prefix, cls + ".AnswerButton"),
                                                 binding(prefix, "DialShake.Check")})));
        addChild(cell, std::move(answer));
    } else {
        errors.push_back("locks.json: " + cls + " needs \"answer\": [x, y, w, h]");
    }
    int digits = member(lock, "digits").is_number_integer() ? lock["digits"].get<int>() : 10;
    json pictures = json::array();
    for (int d = 0; d < digits && d < 10; ++d)
        pictures.push_back("pictures/digits/" + std::to_string(d) + ".png");
    json owner{{"name", prefix}};
    addComponent(owner, json{{"type", cls},
                             {"PanelRooms", "PanelRooms"},
                             {"boxButton", dialNames},
                             {"boxPicture", pictures}});
    addComponent(owner, json{{"type", "DialShake"},
                             {"PanelRooms", "PanelRooms"},
                             {"dials", dialNames},
                             {"lockView", member(lock, "view")}});
    objects.push_back(std::move(owner));
}

// The room strip: a cell a room view, in the order of their numbers. The locks' controls go
// into `objects`.
json roomStrip(json& objects, const RoomMap& map, const json& views, RoomWords& words,
               Answers& answers, std::vector<std::string>& errors) {
    json rooms = object("PanelRooms", 0, 0, kCell, kCell);
    auto locks = locksByView(map);
    std::vector<bool> seen(126, false);
    for (auto& v : views.is_array() ? views : json::array()) {
        if (!v.is_object() || !member(v, "n").is_number_integer() || v["n"].get<int>() < 1 ||
            v["n"].get<int>() > 125) {
            errors.push_back("views.json: each view needs \"n\" from 1 to 125");
            continue;
        }
        int n = v["n"].get<int>();
        if (seen[n]) errors.push_back("views.json: view " + std::to_string(n) + " appears twice");
        seen[n] = true;
        char name[16];
        std::snprintf(name, sizeof name, "View%03d", n);
        json cell = object(name, (n - 1) * kCell, 0, kCell, kCell);
        cell["//"] = str(v, "caption");
        char picture[48];
        std::snprintf(picture, sizeof picture, "pictures/views/view%03d.png", n);
        addComponent(cell, image(picture));
        // The writing of the view's own props belongs to its picture: the overlays lie above.
        words.addPropWords(cell, name, member(v, "props"), kCell, kCell,
                           "view " + std::to_string(n));
        addOverlays(cell, name, v, words, member(map.views, "things"), errors);
        words.addCaptions(cell, name, v, kCanvasW);
        addArrowsAndSpots(cell, name, v, errors, answers, words);
        if (auto it = locks.find(n); it != locks.end())
            addLockControls(cell, objects, *it->second, errors);
        addChild(rooms, std::move(cell));
    }
    for (int n = 1; n <= 125; ++n)
        if (!seen[n]) errors.push_back("views.json: view " + std::to_string(n) + " is missing");
    return rooms;
}

// The close-up strip, each close-up with its close button at `closeRect`.
json itemStrip(const RoomMap& map, const double (&closeRect)[4], const double (&area)[4],
               RoomWords& words, Answers& answers, std::vector<std::string>& errors) {
    // Closed, the item strip lies one cell to the left of its first close-up: off screen.
    json items = object("PanelItems", -kCell, 0, kCell, kCell);
    const json closeups = member(map.closeups, "closeups");
    int k = 0;
    for (auto& cu : closeups.is_array() ? closeups : json::array()) {
        std::string name = cu.is_object() ? str(cu, "name") : "";
        if (name.empty()) {
            errors.push_back("closeups.json: each close-up needs a \"name\"");
            continue;
        }
        std::string cellName = "CloseUp_" + name;
        json cell = object(cellName, -k * kCell, 0, kCell, kCell);
        cell["//"] = str(cu, "caption");
        // Opaque to taps, so the room's spots under an open close-up do nothing.
        addComponent(cell, image("pictures/closeups/" + name + ".png", true));
        words.addPropWords(cell, cellName, member(cu, "props"), kCell, kCell, "close-up " + name);
        // The caption keeps clear of the close button.
        words.addCaptions(cell, cellName, cu, closeRect[0] * area[2] / kCell - 10);
        json close = objectInBox(cellName + "Close", closeRect, kCell, kCell);
        addComponent(close, image("pictures/ui/close.png"));
        addComponent(close, button(binding(kController, "ItemWaku.ITEM_CLOSE")));
        addArrowsAndSpots(cell, cellName, cu, errors, answers, words);
        addChild(cell, std::move(close));
        addChild(items, std::move(cell));
        ++k;
    }
    if (k != 41)
        errors.push_back("closeups.json: expected 41 close-ups, found " + std::to_string(k));
    return items;
}

}  // namespace

void addStrips(json& objects, const RoomMap& map, std::vector<std::string>& errors) {
    double area[4] = {0, 270, kCanvasW, kCanvasW};
    readRect(member(map.inventory, "viewArea"), area);
    // One 2500-unit cell fills the width of the view area.
    json viewport = objectInBox("RoomViewport", area, kCanvasW, kCanvasH);
    viewport["size"] = {kCell, kCell};
    viewport["scale"] = area[2] / kCell;

    RoomWords words(map, area[2] / kCell, errors);
    const json views = member(map.views, "views");
    if (!views.is_array()) errors.push_back("views.json: needs \"views\": [...]");
    Answers answers = readAnswers(map, errors);
    json rooms = roomStrip(objects, map, views, words, answers, errors);

    double closeRect[4] = {2150, 80, 270, 270};
    readRect(member(member(map.inventory, "closeButton"), "rect"), closeRect);
    growToThumb(closeRect);
    json items = itemStrip(map, closeRect, area, words, answers, errors);
    addChild(viewport, std::move(rooms));
    addChild(viewport, std::move(items));
    objects.push_back(std::move(viewport));
    objects.push_back(words.statesObject());
    reportUnusedAnswers(answers, errors);
    objects.push_back(captionStrip("TapCaption", area[1], area[2]));
    objects.push_back(
        captionStrip("TapCaptionCloseUp", area[1], closeRect[0] * area[2] / kCell - 10));
}

}  // namespace scenegen
