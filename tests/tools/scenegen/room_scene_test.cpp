// Runs the scene generator on the real room map and checks that the scene holds together: every
// reference names an object, every binding a known operation of a class the target carries, every
// rule of the room is bound, and every view and close-up can be reached from the first view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world/registry.hpp"
#include "engine/world/scene_loader.hpp"
#include "game/items/flag_shown.hpp"
#include "game/register.hpp"
#include "tools/scenegen/room_map.hpp"
#include "tools/scenegen/room_scene.hpp"

namespace {

using nlohmann::json;

// The number is padded to three digits, so stage(7) gives STAGE007 and stage(125) gives STAGE125.
// The reachability test turns such a name back into a view number by cutting off the first five
// letters.
std::string stage(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "STAGE%03d", n);
    return b;
}
// Gives the name of a view's cell in the scene, such as View007. The search for reachable views
// compares these strings with what Scene::cellOf returns, so both must be spelled alike.
std::string viewCell(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "View%03d", n);
    return b;
}
// Close-ups per item, with item i at index i - 1: 7 * 3 + 4 + 4 + 12 = 41 in all.
constexpr int kCloseUps[10] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};

// The order counts as well as the names: item by item, then page by page, so ITEM1_3 is followed
// by ITEM2_1. StripsFollowTheViewGeometry works out each close-up's place from its index in this
// list.
std::vector<std::string> closeUpNames() {
    std::vector<std::string> out;
    for (int i = 1; i <= 10; ++i)
        for (int m = 1; m <= kCloseUps[i - 1]; ++m)
            out.push_back("ITEM" + std::to_string(i) + "_" + std::to_string(m));
    return out;
}

// Where each rule of Moves may lead: room views by number, close-ups by name.
const std::map<std::string, std::vector<std::string>>& ruleTargets() {
    // A target that starts with ITEM is taken as a close-up; the rest go through std::stoi and
    // must be plain view numbers. A rule with several targets lists each of its possible outcomes.
    // The two endings have an empty list: they must be bound, but they lead to no cell.
    static const std::map<std::string, std::vector<std::string>> t = {
        {"LRbox1qiv", {"19", "13"}},
        {"Idou01qiv", {"ITEM6_2"}},
        {"Idou02qiv", {"5", "4"}},
        {"Idou03qiv", {"7", "6"}},
        {"Idou04qiv", {"20", "13"}},
        {"Idou05qiv", {"22"}},
        {"Idou06qiv", {"25", "24"}},
        {"Idou07qiv", {"29", "27"}},
        {"Idou08qiv", {"36", "34"}},
        {"Idou09qiv", {"47", "46"}},
        {"Idou10qiv", {"50", "49"}},
        {"Idou11qiv", {"52", "51"}},
        {"Idou12qiv", {"61", "60"}},
        {"Idou13qiv", {"70"}},
        {"Idou14qiv", {"67", "66"}},
        {"Idou15qiv", {"79", "78"}},
        {"Idou16qiv", {"77", "76", "75", "74"}},
        {"Idou17qiv", {"85", "84"}},
        {"Idou18qiv", {"89", "88"}},
        {"Idou19qiv", {"94", "93"}},
        {"Idou20qiv", {"92", "90"}},
        {"Idou21qiv", {"99", "98"}},
        {"Idou22qiv", {"103", "101"}},
        {"Idou23qiv", {"58"}},
        {"Item1get1qiv", {"ITEM1_1", "20"}},
        {"Item1get2qiv", {"ITEM1_2", "79"}},
        {"Item1use1qiv", {"82"}},
        {"Item1use2qiv", {"96"}},
        {"Item2get1qiv", {"ITEM2_1", "94"}},
        {"Item2use1qiv", {"41", "40"}},
        {"Item3get1qiv", {"ITEM3_1", "103"}},
        {"Item3use1wex", {"20"}},
        {"Item4get1qiv", {"ITEM4_2", "ITEM4_1", "41"}},
        {"Item4get2qiv", {"ITEM4_2", "ITEM4_1", "89"}},
        {"Item4use1qiv", {"ITEM6_3"}},
        {"Item5get1qiv", {"ITEM5_1", "52"}},
        {"Item5get2qiv", {"ITEM5_2", "36"}},
        {"Item5use1qiv", {"21"}},
        {"Item5use2qiv", {"61"}},
        {"Item5use3qiv", {"92"}},
        {"Item6get1qiv", {"85", "ITEM6_1"}},
        {"Item6use1qiv", {"10"}},
        {"Item7get1qiv", {"ITEM7_1", "47"}},
        {"Item7use1qiv", {"ITEM10_2"}},
        {"Item7use2qiv", {"50"}},
        {"Item8get1qiv", {"ITEM8_1", "29"}},
        {"Item8use1qiv", {"67"}},
        {"Item9get1qiv", {"ITEM9_1", "25"}},
        {"Item9get2qiv", {"ITEM9_1", "74"}},
        {"Item9get3qiv", {"ITEM9_2", "74"}},
        {"Item9use1qiv", {"ITEM9_3"}},
        {"Item9use2qiv", {"ITEM9_2", "71"}},
        {"Item9use3qiv", {"77", "76", "75"}},
        {"Item10get1qiv", {"ITEM10_1", "5"}},
        {"Item10use1qiv", {"7"}},
        {"Item10use2qiv", {"99"}},
        {"GameEnding1", {}},
        {"GameEnding2", {}},
    };
    return t;
}

// Every operation the room scene may bind, by class.
const std::map<std::string, std::set<std::string>>& knownOps() {
    // Built once, on the first call, by a lambda run on the spot; later calls return the same map.
    static const auto ops = [] {
        std::map<std::string, std::set<std::string>> m;
        // This reference stays valid while other classes are added below, because inserting into a
        // std::map does not move its entries.
        auto& moves = m["Moves"];
        for (int n = 1; n <= 125; ++n)
            moves.insert(stage(n));
        // Each close-up name is an operation of two classes, Moves and MoveAboutItems.
        for (auto& c : closeUpNames()) {
            moves.insert(c);
            m["MoveAboutItems"].insert(c);
        }
        // The rule names come from ruleTargets(), so a rule added to that table is known here
        // without a second entry.
        for (auto& [op, targets] : ruleTargets())
            moves.insert(op);
        moves.insert({"Save", "BgmPlay", "BgmStop"});
        // The frame operations pad the item number to two digits and the opening ones do not: item
        // 1 gives ITEM01waku, ITEM01wakuON, ITEM01wakuOFF and OpenItem1.
        for (int i = 1; i <= 10; ++i) {
            char b[16];
            std::snprintf(b, sizeof b, "ITEM%02dwaku", i);
            m["ItemWaku"].insert({b, std::string(b) + "ON", std::string(b) + "OFF"});
            m["MoveAboutItems"].insert("OpenItem" + std::to_string(i));
        }
        m["ItemWaku"].insert("ITEM_CLOSE");
        // Each of the three answer classes also has one STAGE operation of its own. It names the
        // same view that the reachability test gives as the outcome of that class's AnswerButton:
        // 28, 35 and 102.
        m["Qivbox1Answer"] = {"PushBotton1", "PushBotton2",  "PushBotton3",
                              "PushBotton4", "AnswerButton", "STAGE028"};
        m["Qivbox2Answer"] = {"PushBotton1", "PushBotton2", "PushBotton3", "AnswerButton",
                              "STAGE035"};
        m["Qivbox3Answer"] = {"PushBotton1", "PushBotton2", "PushBotton3", "AnswerButton",
                              "STAGE102"};
        m["XobAmime1"] = {"Anime1"};
        m["DialShake"] = {"Check"};
        m["MovesWindow"] = {"CloseStory",    "OpenHowtoplay",  "CloseHowtoplay", "MenuOpen",
                            "MenuClose",     "SNSOpen",        "SNSClose",       "HintOpen",
                            "HintClose",     "Save",           "OnBBSgoto",      "OnYouTube",
                            "FollowTwitter", "FollowFacebook", "GamesApp",       "CreditsOpen",
                            "CreditsClose"};
        m["TitleDaiarogu"] = {"TitleBotton", "PushYesBot", "PushNoBot"};
        m["SpotMarks"] = {"Toggle"};
        m["Daiarogu"] = {"PushYes", "PushNo"};
        m["BgmManager"] = {"BgmPlay",      "BgmStop",       "SetVolume",
                           "click_slider", "OpenBgmWindow", "CloseBgmWindow"};
        m["AdVideo"] = {"MoviePlay"};
        m["TapAnswer"] = {"Say"};
        m["HintSteps"] = {"More"};
        return m;
    }();
    return ops;
}

// The reference test passes over components of these classes, since it reads the strings of a
// component as object names. Their fields are left to the engine's own check in
// EngineAcceptsTheSceneApartFromClassesStillToCome.
const std::set<std::string> kEngineClasses = {"Image",  "Text",     "Button",       "AudioSource",
                                              "Slider", "Dropdown", "TextLocalizer"};

// Whether a field of a game class holds words (or numbers) rather than names of objects: the
// registry knows the kinds of the fields of the classes it has.
bool holdsWords(const std::string& cls, const std::string& field) {
    // Registering the game's classes is done once, at the first call, and the registry is then
    // kept for every field asked about.
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::registerGame(r);
        return r;
    }();
    // A class or field the registry does not have gives false, so the caller treats its strings as
    // object names and demands that the objects exist. That is the stricter answer for a class
    // that is not registered yet.
    const auto* info = registry.find(cls);
    const auto* f = info ? info->field(field) : nullptr;
    return f && f->kind != engine::FieldKind::Object && f->kind != engine::FieldKind::ObjectList &&
           f->kind != engine::FieldKind::ComponentRef;
}

// One entry of an onClick or onValueChanged list, with its operation text split at the first dot:
// Moves.STAGE002 becomes cls Moves and op STAGE002.
struct Binding {
    std::string owner;  // the object whose button holds it
    // The object that must carry a component of class cls; an entry that names no target means the
    // owner itself.
    std::string target;
    std::string cls, op;
};

// The generated scene, flattened: each object with its parent, and all bindings.
struct Scene {
    // Owns the data that objects points into, so it must not be changed once the constructor has
    // run. The pointers of a copied Scene would still lead into the doc of the first one.
    json doc;
    std::map<std::string, const json*> objects;
    // The name of the object one level up, or an empty string for an object at the top of the
    // scene.
    std::map<std::string, std::string> parent;
    std::vector<Binding> bindings;
    // Names met more than once. For such a name, objects keeps the first holder while parent keeps
    // the last, so lookups by name mean something only while this list is empty.
    std::vector<std::string> duplicates;

    explicit Scene(json d) : doc(std::move(d)) { walk(doc["objects"], ""); }

    // Goes depth first, recording an object before its children. The list is taken by reference
    // and not copied, because the address of each element is stored in objects.
    void walk(const json& list, const std::string& up) {
        for (auto& o : list) {
            std::string name = o.value("name", "");
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated name is noticed.
            if (!objects.emplace(name, &o).second) duplicates.push_back(name);
            parent[name] = up;
            for (auto& c : o.value("components", json::array()))
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() == "onClick" || it.key() == "onValueChanged") {
                        // A binding may be written as a single object or as an array of them; a
                        // single one is wrapped so that one loop serves both.
                        json list2 = it->is_array() ? *it : json::array({*it});
                        for (auto& b : list2) {
                            std::string full = b.value("op", "");
                            // Without a dot, find returns npos: the whole text becomes the class
                            // and the operation stays empty, which the test of known operations
                            // then reports.
                            auto dot = full.find('.');
                            bindings.push_back(
                                {name, b.value("target", name), full.substr(0, dot),
                                 dot == std::string::npos ? "" : full.substr(dot + 1)});
                        }
                    }
            if (o.contains("children")) walk(o["children"], name);
        }
    }

    // An object that is not in the scene gives false, so a binding to a missing target fails in
    // the same way as one to an object without the class.
    bool carries(const std::string& object, const std::string& cls) const {
        auto it = objects.find(object);
        if (it == objects.end()) return false;
        for (auto& c : it->second->value("components", json::array()))
            if (c.value("type", "") == cls) return true;
        return false;
    }
    // The view or close-up cell an object lies in, or "" for the canvas outside the strips.
    std::string cellOf(std::string name) const {
        // Climbs until the parent is one of the two strips, and returns the child of the strip it
        // passed through. A button deep inside View004 thus gives View004. An object with no strip
        // above it climbs past the top, where the name becomes empty and the loop ends.
        while (!name.empty()) {
            auto it = parent.find(name);
            std::string up = it == parent.end() ? "" : it->second;
            if (up == "PanelRooms" || up == "PanelItems") return name;
            name = up;
        }
        return "";
    }
};

// Problems from reading the map and from building the scene go into the same list. The scene is
// built even after a failed load, so the first test can report both kinds together.
Scene generate(std::vector<std::string>& errors) {
    scenegen::RoomMap map;
    scenegen::loadRoomMap(RE_ROOMS_DIR, map, errors);
    return Scene(scenegen::buildRoomScene(map, errors));
}

class RoomSceneTest : public ::testing::Test {
  protected:
    // Generates the scene once for the whole suite. The tests share it and must only read it, or
    // the result of one would depend on which ran before.
    static void SetUpTestSuite() {
        // Being static, the errors and the scene outlive this function, so the pointers set below
        // stay valid for every test and nothing has to be deleted.
        static std::vector<std::string> errs;
        static Scene s = generate(errs);
        scene = &s;
        errors = &errs;
    }
    static Scene* scene;
    static std::vector<std::string>* errors;
};
Scene* RoomSceneTest::scene = nullptr;
std::vector<std::string>* RoomSceneTest::errors = nullptr;

TEST_F(RoomSceneTest, RealMapGivesNoErrorsAndUniqueNames) {
    for (auto& e : *errors)
        ADD_FAILURE() << e;
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(scene->duplicates.empty()) << scene->duplicates.front();
}

TEST_F(RoomSceneTest, EveryReferenceNamesAnObjectOfTheScene) {
    for (auto& [name, o] : scene->objects)
        for (auto& c : o->value("components", json::array())) {
            std::string type = c.value("type", "");
            if (kEngineClasses.count(type)) continue;
            for (auto it = c.begin(); it != c.end(); ++it) {
                // The pictures of a lock and the flag conditions of FlagShown are no names.
                if (it.key() == "type" || it.key() == "boxPicture" ||
                    (type == "FlagShown" && it.key() == "conditions"))
                    continue;
                // Skips fields that the registry knows to hold words or numbers; the strings left
                // over must each name an object.
                if (holdsWords(type, it.key())) continue;
                json values = it->is_array() ? *it : json::array({*it});
                for (auto& v : values) {
                    // Numbers, booleans and nested objects cannot be names, so only strings are
                    // looked up.
                    if (!v.is_string()) continue;
                    EXPECT_TRUE(scene->objects.count(v.get<std::string>()))
                        << name << " " << type << "." << it.key() << " -> " << v;
                }
            }
        }
}

TEST_F(RoomSceneTest, EveryBindingNamesAKnownOperationOfItsTarget) {
    // Without this, a scene with no bindings would pass, since the loop below would have nothing
    // to check.
    ASSERT_FALSE(scene->bindings.empty());
    for (auto& b : scene->bindings) {
        auto cls = knownOps().find(b.cls);
        // This has to stop the test and not just note a failure, because the next line reads
        // through the iterator.
        ASSERT_NE(cls, knownOps().end()) << b.owner << ": class " << b.cls;
        EXPECT_TRUE(cls->second.count(b.op)) << b.owner << ": " << b.cls << "." << b.op;
        // Knowing the operation is not enough: the object it is sent to must have a component of
        // that class.
        EXPECT_TRUE(scene->carries(b.target, b.cls)) << b.owner << ": " << b.target;
    }
}

TEST_F(RoomSceneTest, EveryRuleOfTheRoomIsBound) {
    // Collects each binding as Class.Operation, whichever object holds it. The test asks whether
    // an operation is bound somewhere, not how often or where.
    std::set<std::string> bound;
    for (auto& b : scene->bindings)
        bound.insert(b.cls + "." + b.op);
    for (auto& [op, targets] : ruleTargets())
        EXPECT_TRUE(bound.count("Moves." + op)) << op;
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(bound.count("MoveAboutItems.OpenItem" + std::to_string(i)));
    for (const char* cls : {"Qivbox1Answer", "Qivbox2Answer", "Qivbox3Answer"})
        for (const char* op : {"PushBotton1", "PushBotton2", "PushBotton3", "AnswerButton"})
            EXPECT_TRUE(bound.count(std::string(cls) + "." + op)) << cls << "." << op;
    for (const char* op : {"XobAmime1.Anime1", "ItemWaku.ITEM_CLOSE", "Moves.BgmPlay",
                           "MovesWindow.CloseStory", "MovesWindow.CloseHowtoplay",
                           "MovesWindow.Save", "Daiarogu.PushNo", "TitleDaiarogu.PushYesBot"})
        EXPECT_TRUE(bound.count(op)) << op;
}

// A breadth-first search over cells, with the bindings as edges. Flags are ignored and every
// outcome of a rule counts as possible, so a pass shows that the buttons are wired to each cell,
// not that a player can meet the conditions on the way.
TEST_F(RoomSceneTest, EveryViewAndCloseUpIsReachableFromTheFirstView) {
    // Outcomes of one binding, as cell names.
    auto outcomes = [](const Binding& b) {
        std::vector<std::string> cells;
        // Turns a target into its cell name: ITEM6_2 becomes CloseUp_ITEM6_2 and 19 becomes
        // View019.
        auto add = [&](const std::string& t) {
            if (t.rfind("ITEM", 0) == 0)
                cells.push_back("CloseUp_" + t);
            else
                cells.push_back(viewCell(std::stoi(t)));
        };
        // Going through a number drops the leading zeros: STAGE028 gives 28, and add turns that
        // into View028.
        if (b.op.rfind("STAGE", 0) == 0) add(std::to_string(std::stoi(b.op.substr(5))));
        // The underscore tells a close-up such as ITEM6_2 from a frame operation such as
        // ITEM01waku, which shows no close-up.
        if (b.op.rfind("ITEM", 0) == 0 && b.op.find('_') != std::string::npos) add(b.op);
        // The class is checked too, so an operation of another class that shares a rule's name
        // adds no edge.
        if (auto it = ruleTargets().find(b.op); b.cls == "Moves" && it != ruleTargets().end())
            for (auto& t : it->second)
                add(t);
        if (b.op == "AnswerButton")
            add(b.cls == "Qivbox1Answer" ? "28" : b.cls == "Qivbox2Answer" ? "35" : "102");
        if (b.cls == "XobAmime1") {
            add("25");
            add("19");
        }
        return cells;
    };
    std::map<std::string, std::vector<std::string>> edges;
    std::vector<std::string> anywhere;  // buttons outside the strips work from every view
    for (auto& b : scene->bindings) {
        auto to = outcomes(b);
        // The view or close-up the button lies in is where the edge starts. An empty result means
        // that the button lies outside both strips and so belongs to no single cell.
        std::string from = scene->cellOf(b.owner);
        auto& list = from.empty() ? anywhere : edges[from];
        list.insert(list.end(), to.begin(), to.end());
    }
    // Opening an item shows the close-up of its form.
    for (int i = 1; i <= 10; ++i)
        for (int m = 1; m <= (i == 9 ? 3 : (i == 1 || i == 4 || i == 5 || i == 10) ? 2 : 1); ++m)
            anywhere.push_back("CloseUp_ITEM" + std::to_string(i) + "_" + std::to_string(m));
    // A cell is marked as seen when it is queued, not when it is taken out. Each cell is therefore
    // queued at most once, and the search ends although views lead back to each other.
    std::set<std::string> seen{viewCell(1)};
    std::deque<std::string> queue{viewCell(1)};
    // Cells that can be opened from everywhere are starting points as well, next to the first
    // view.
    for (auto& a : anywhere)
        if (seen.insert(a).second) queue.push_back(a);
    while (!queue.empty()) {
        std::string cell = queue.front();
        queue.pop_front();
        // For a cell with no way out, the index operator adds an empty list and the loop does
        // nothing.
        for (auto& next : edges[cell])
            if (seen.insert(next).second) queue.push_back(next);
    }
    for (int n = 1; n <= 125; ++n)
        EXPECT_TRUE(seen.count(viewCell(n))) << "view " << n << " cannot be reached";
    for (auto& c : closeUpNames())
        EXPECT_TRUE(seen.count("CloseUp_" + c)) << c << " cannot be reached";
}

TEST_F(RoomSceneTest, StripsFollowTheViewGeometry) {
    // Uses at(), which throws when the object or its position is missing, so a missing cell fails
    // the test instead of passing as an empty value.
    auto pos = [&](const std::string& name) { return scene->objects.at(name)->at("position"); };
    const json& viewport = *scene->objects.at("RoomViewport");
    // The scale is 0.432, which brings the 2500 units between neighbouring cells to 1080.
    EXPECT_DOUBLE_EQ(viewport.at("scale").get<double>(), 1080.0 / 2500.0);
    EXPECT_EQ(pos("PanelRooms"), json({0, 0}));
    // The close-up strip starts one cell to the left of the views and grows further left, so the
    // two strips never overlap.
    EXPECT_EQ(pos("PanelItems"), json({-2500, 0}));
    // View n lies at (n - 1) * 2500: view 28 at 27 * 2500 = 67500 and view 125 at 124 * 2500 =
    // 310000.
    for (auto [n, x] : {std::pair{1, 0}, {28, 67500}, {125, 310000}})
        EXPECT_EQ(pos(viewCell(n)), json({x, 0})) << n;
    auto names = closeUpNames();
    // Positions are relative to PanelItems. ITEM2_1 has index 3 after the three close-ups of item
    // 1, so it lies at -7500.
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(pos("CloseUp_" + names[k]), json({-2500.0 * k, 0})) << names[k];
}

TEST_F(RoomSceneTest, EarlierFormIconsLieOverTheNextFormInTheSameSlot) {
    // Hiding an earlier form must uncover the next one: each lies inside the slot's icon, drawn
    // after (above) the forms that follow it.
    const std::pair<const char*, std::vector<std::string>> stacks[] = {
        {"Item1", {"Icon1_1"}},
        {"Item4", {"Icon4_1"}},
        {"Item5", {"Icon5_1"}},
        {"Item9", {"Icon9_2", "Icon9_1"}},
        {"Item10", {"Icon10_1"}}};
    // The whole list of children is compared, order included. For Item9 the last child is Icon9_1,
    // so it lies above Icon9_2, and both lie above the slot's own icon.
    for (auto& [item, order] : stacks) {
        std::vector<std::string> children;
        for (auto& c : scene->objects.at(item)->value("children", json::array()))
            children.push_back(c.value("name", ""));
        EXPECT_EQ(children, order) << item;
    }
    for (int n = 1; n <= 10; ++n) {
        std::string waku = "Waku" + std::to_string(n);
        EXPECT_EQ(scene->parent.at(waku), "Slot" + std::to_string(n));
        // A missing "active" counts as true here, so each frame must be written as inactive in the
        // scene itself.
        EXPECT_FALSE(scene->objects.at(waku)->value("active", true)) << waku;
    }
}

TEST_F(RoomSceneTest, EngineAcceptsTheSceneApartFromClassesStillToCome) {
    // The engine checks every object, widget field, reference and binding. Components of
    // classes the game does not register yet, and rules of Moves not yet described, are the
    // only complaints allowed, and only for names this test knows.
    engine::Registry registry;
    game::registerGame(registry);
    std::vector<std::string> problems;
    engine::SceneBuilder::check(registry, scene->doc, "room1.json", {}, problems);
    for (auto& p : problems) {
        bool tolerated = false;
        // What is tolerated depends on the class. If the game registers it, only its unknown
        // operations may be reported; if not, the class itself may be, either as a component or in
        // a binding.
        for (auto& [cls, ops] : knownOps()) {
            if (registry.find(cls)) {
                // The closing quote is part of the text searched for. Without it, ITEM10_1 would
                // also match a complaint about ITEM10_12.
                for (auto& op : ops)
                    tolerated = tolerated || p.find("unknown operation \"" + cls + "." + op +
                                                    "\"") != std::string::npos;
            } else {
                tolerated =
                    tolerated ||
                    p.find("unknown component class \"" + cls + "\"") != std::string::npos ||
                    p.find("unknown class \"" + cls + "\"") != std::string::npos;
            }
        }
        // Classes that only carry fields: nothing binds to them.
        for (const char* cls : {"IconShowDel", "ImageDel", "ItemIcon", "TextLocalizer"})
            tolerated = tolerated || p.find("unknown component class \"" + std::string(cls) +
                                            "\"") != std::string::npos;
        EXPECT_TRUE(tolerated) << p;
    }
}

TEST_F(RoomSceneTest, EveryPictureOfTheSceneWasDrawn) {
    // A set, because many objects share a picture and each file needs checking only once.
    std::set<std::string> pictures;
    for (auto& [name, o] : scene->objects)
        for (auto& c : o->value("components", json::array())) {
            if (c.contains("picture")) pictures.insert(c["picture"].get<std::string>());
            for (auto& p : c.value("boxPicture", json::array()))
                pictures.insert(p.get<std::string>());
        }
    // A lower bound that keeps the test from passing when the scene names few pictures or none.
    EXPECT_GT(pictures.size(), 200u);
    for (auto& p : pictures)
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(RE_BUILT_ASSETS_DIR) / p))
            << p;
}

TEST(RoomSceneErrors, BrokenEntriesAreReportedNotFatal) {
    struct Case {
        const char* what;
        json view;
        // A part of the message that at least one of the reported errors must contain.
        const char* expected;
    };
    const Case cases[] = {
        {"rect of three numbers",
         {{"n", 1}, {"spots", {{{"rect", {1, 2, 3}}, {"op", "STAGE002"}}}}},
         "needs \"rect\""},
        {"operation that is not text", {{"n", 1}, {"arrows", {{"left", 5}}}}, "non-empty text"},
        {"class without operation",
         {{"n", 1}, {"arrows", {{"left", "Moves."}}}},
         "Class.Operation"},
        {"view out of range", {{"n", 126}}, "from 1 to 125"},
        {"overlay without name",
         {{"n", 1}, {"overlays", {{{"rect", {0, 0, 1, 1}}}}}},
         "overlay needs"},
        {"caption without its translations",
         {{"n", 1}, {"caption", "Bench"}},
         "\"Bench\" (View001 caption) needs"},
        {"writing without its translations",
         {{"n", 1}, {"props", {{{"rect", {0, 0, 9, 9}}, {"kind", "writing"}, {"label", "EXIT"}}}}},
         "\"EXIT\" (view 1) needs"},
        {"overlay condition that is no flag",
         {{"n", 1}, {"overlays", {{{"name", "O"}, {"rect", {0, 0, 1, 1}}, {"when", "x87"}}}}},
         "\"when\" needs a flag"},
        {"spot condition that is no flag",
         {{"n", 1}, {"spots", {{{"rect", {0, 0, 9, 9}}, {"op", "STAGE002"}, {"when", 87}}}}},
         "\"when\" needs a flag"},
        {"overlay of a state its thing does not have",
         {{"n", 1},
          {"overlays",
           {{{"name", "O"}, {"rect", {0, 0, 1, 1}}, {"thing", "gate"}, {"state", "ajar"}}}}},
         "has no state \"ajar\""},
        {"overlay condition with no alternative",
         {{"n", 1},
          {"overlays",
           {{{"name", "O"}, {"rect", {0, 0, 1, 1}}, {"when", {{"any", json::array()}}}}}}},
         "\"when\" needs a flag"},
        {"overlay condition with an alternative that is no flag",
         {{"n", 1},
          {"overlays",
           {{{"name", "O"},
             {"rect", {0, 0, 1, 1}},
             {"when", {{"any", {"78", {{"any", {"1"}}}}}}}}}}},
         "\"when\" needs a flag"},
        {"caption variant without a condition",
         {{"n", 1}, {"captions", {{{"caption", "Bench"}}}}},
         "a caption variant needs"},
    };
    // Each case gets its own map and error list, so an error from one cannot satisfy the next. The
    // map holds just the one view, and errors other than the expected one are accepted.
    for (auto& c : cases) {
        scenegen::RoomMap map;
        map.views = {{"views", json::array({c.view})}};
        std::vector<std::string> errors;
        json scene = scenegen::buildRoomScene(map, errors);
        bool found = false;
        for (auto& e : errors)
            found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
        // A broken entry must still leave a scene with its objects, so that one run can report all
        // the problems of a map.
        EXPECT_TRUE(scene.contains("objects")) << c.what;
    }
}

TEST(RoomSceneWords, WordsAreSetInTheViewDigitsStayInThePicture) {
    // A caption with a variant, a sign and a clue's digits: the words become texts in the four
    // languages, the digits none; the variant and the plain caption follow their flags.
    scenegen::RoomMap map;
    json view = {{"n", 1},
                 {"caption", "Bench"},
                 {"captions", {{{"when", {"112", "!125"}}, {"caption", "Lamp"}}}},
                 {"props",
                  {{{"rect", {0, 0, 900, 400}}, {"kind", "writing"}, {"label", "EXIT"}},
                   {{"text", "7 8 3"}, {"at", {500, 500}}, {"size", 100}}}}};
    map.views = {{"views", json::array({view})}};
    // Each language's translation is its own code, so finding "ko" in koreanText shows that the
    // text was taken from the right language.
    json three = {{"ja", "ja"}, {"ko", "ko"}, {"zh", "zh"}};
    map.words = {{"words", {{"Bench", three}, {"Lamp", three}, {"EXIT", three}}}};
    std::vector<std::string> errors;
    json scene = scenegen::buildRoomScene(map, errors);
    std::map<std::string, std::string> korean;  // each text of the scene and its Korean
    json states;
    // A std::function, because the lambda calls itself for the children.
    std::function<void(const json&)> walk = [&](const json& o) {
        std::string text;
        for (auto& c : o.value("components", json::array())) {
            if (c.value("type", "") == "Text") text = c.value("text", "");
            // Files the translation under the text read from the same object, so the Text
            // component has to come before its TextLocalizer.
            if (c.value("type", "") == "TextLocalizer") korean[text] = c.value("koreanText", "");
            if (c.value("type", "") == "FlagShown") states = c;
        }
        // A text without a localizer is still recorded, with an empty translation. That is what
        // lets the check on the digits below notice them if they were set as text at all.
        if (!text.empty() && !korean.count(text)) korean[text] = "";
        for (auto& ch : o.value("children", json::array()))
            walk(ch);
    };
    for (auto& o : scene["objects"])
        walk(o);
    for (const char* w : {"Bench", "Lamp", "EXIT"})
        EXPECT_EQ(korean[w], "ko") << w;
    EXPECT_FALSE(korean.count("7 8 3"));
    EXPECT_EQ(states.value("objects", json()), json({"View001Caption", "View001Caption2"}));
    // One condition for each object, in the same order, separated by semicolons. The variant's two
    // flags are joined by a space, and the plain caption gets the same condition behind a ~.
    EXPECT_EQ(states.value("conditions", ""), "~112 !125;112 !125");
}

// A spot there only in some states (the way through a gate once it stands open) is shown and
// hidden by the same pass as the pictures that follow the flags; a spot without a condition is
// always there.
TEST(RoomSceneSpots, ASpotWithAConditionFollowsTheFlagsAsTheStatesOfAThingDo) {
    scenegen::RoomMap map;
    json view = {{"n", 1},
                 {"spots",
                  {{{"rect", {0, 0, 900, 900}}, {"op", json::array()}, {"when", "!120"}},
                   {{"rect", {0, 0, 900, 900}}, {"op", "GameEnding2"}, {"when", "120"}},
                   {{"rect", {1000, 0, 900, 900}}, {"op", "STAGE002"}}}}};
    // The open gate drawn over the view shows while the state the map declares for it holds.
    view["overlays"] = {
        {{"name", "GateOpen"}, {"rect", {0, 0, 900, 900}}, {"thing", "gate"}, {"state", "open"}}};
    map.views = {{"views", json::array({view})},
                 {"things", {{"gate", {{"shut", "!120"}, {"open", "120"}}}}}};
    std::vector<std::string> errors;
    json scene = scenegen::buildRoomScene(map, errors);
    json states;
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "RoomStates") states = o["components"][0];
    // The third spot has no condition and must not appear. The overlay comes before the spots, and
    // its condition 120 is the one that the map gives for the gate's state "open".
    EXPECT_EQ(states.value("objects", json()), json({"GateOpen", "View001Spot1", "View001Spot2"}));
    EXPECT_EQ(states.value("conditions", ""), "120;!120;120");
}

// A state that holds in more than one way (the safe shut: its lock without power, or its key
// taken) shows its drawing while any of its alternatives holds.
TEST(RoomSceneSpots, AStateWithAlternativesShowsWhileOneOfThemHolds) {
    scenegen::RoomMap map;
    json view = {{"n", 1}};
    view["overlays"] = {
        {{"name", "SafeShut"}, {"rect", {0, 0, 900, 900}}, {"thing", "safe"}, {"state", "shut"}},
        {{"name", "SafeOpen"}, {"rect", {0, 0, 900, 900}}, {"thing", "safe"}, {"state", "open"}}};
    map.views = {
        {"views", json::array({view})},
        {"things",
         {{"safe", {{"shut", {{"any", {"!125", {"78", "!12"}}}}}, {"open", {"125", "!78"}}}}}}};
    std::vector<std::string> errors;
    json scene = scenegen::buildRoomScene(map, errors);
    // Only complaints about overlays count here; this small map may give others that do not
    // concern the test.
    for (auto& e : errors)
        EXPECT_EQ(e.find("overlay"), std::string::npos) << e;
    json states;
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "RoomStates") states = o["components"][0];
    EXPECT_EQ(states.value("objects", json()), json({"SafeShut", "SafeOpen"}));
    // A bar separates alternatives, a space joins flags that must hold together, and a semicolon
    // ends one object's condition. SafeShut therefore has the alternatives !125 and 78 !12, and
    // SafeOpen has the single one 125 !78.
    EXPECT_EQ(states.value("conditions", ""), "!125|78 !12;125 !78");
    game::FlagCondition parsed;
    // Reads the written form back with the game's own parser, so that the generator and the game
    // agree on the notation.
    ASSERT_TRUE(game::FlagCondition::parse("!125|78 !12", parsed));
    EXPECT_EQ(parsed.alternatives.size(), 2u);
}

TEST(RoomSceneErrors, MissingMapFilesAreNamed) {
    scenegen::RoomMap map;
    std::vector<std::string> errors;
    EXPECT_FALSE(scenegen::loadRoomMap("/nonexistent-room-map", map, errors));
    // The loader does not stop at the first file it cannot read: five errors are expected, with
    // views.json named first. The count is asserted before errors[0] is read.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("views.json"), std::string::npos);
}

}  // namespace
