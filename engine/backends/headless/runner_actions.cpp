// What each line of a script does: the built-in actions, one per "do", and what they name.
#include "engine/backends/headless/runner.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

// Carries out script lines on the running engine. A handler that returns false with a reason in
// error ends the script, while missing() logs and returns true, so a line naming something the
// scene lacks is passed over. target() keeps the two apart: null with an error is a bad line, null
// without one is an object not found. Its callers therefore test error before the pointer, and
// error must be empty when they are entered. Actions on a named object or component run the
// pending starts before they touch it.
GameObject* HeadlessRunner::target(const json& a, std::string& error) {
    if (auto o = a.find("object"); o != a.end()) {
        if (!o->is_string()) {
            error = "\"object\" must be an object name";
            return nullptr;
        }
        return m_engine->findAnyObject(o->get<std::string>());
    }
    if (auto f = a.find("field"); f != a.end()) {
        if (!f->is_string()) {
            error = "\"field\" must be \"Class.field\"";
            return nullptr;
        }
        auto full = f->get<std::string>();
        // The first dot splits the text: "Menu.title.x" would mean class "Menu" and field
        // "title.x".
        auto dot = full.find('.');
        if (dot == std::string::npos) {
            error = "\"field\" must be \"Class.field\"";
            return nullptr;
        }
        Component* c = m_engine->findFirst(full.substr(0, dot));
        // A class with no component in the scene leaves error empty, so the caller only logs it; a
        // field that is unknown or names no object is an error and stops the script.
        if (!c) return nullptr;
        const FieldInfo* info = c->classInfo().field(full.substr(dot + 1));
        if (!info || !info->object) {
            error = "\"" + full + "\" is not a field that names an object";
            return nullptr;
        }
        return info->object(*c);
    }
    error = "needs \"object\" or \"field\"";
    return nullptr;
}

namespace {
// On false, out keeps its value, which lets a caller set a default first, as doPointer does with
// finger.
bool number(const json& a, const char* key, double& out) {
    auto it = a.find(key);
    if (it == a.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
}

// The longest run one script line may ask for: about 46 hours of game time at 60 frames a
// second. A larger number is a mistake in the script, never a reason to run nothing.
constexpr long long kMaxFrames = 10'000'000;
// Held as long long so that a script's integer is compared at full width before it is narrowed to
// int.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// A script number that must lie in [min, max]: false for anything else.
bool inRange(const json& v, double min, double max, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return out >= min && out <= max;
}
// Takes only numbers written as integers: 5 passes, 5.0 does not. Large unsigned values are
// compared unsigned first, because 18446744073709551615 read as long long would become -1 and
// could pass a range that includes it. That comparison needs max to be zero or more, as it is for
// the callers here.
bool wholeInRange(const json& v, long long min, long long max, long long& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned() &&
        v.get<unsigned long long>() > static_cast<unsigned long long>(max))
        return false;
    out = v.get<long long>();
    return out >= min && out <= max;
}
// A script text, empty when the key is missing or holds no text (the action then says what it
// needs); reading it never throws.
std::string textOf(const json& a, const char* key) {
    auto it = a.find(key);
    return it != a.end() && it->is_string() ? it->get<std::string>() : std::string();
}
std::string rangeText(double min, double max) {
    auto text = [](double d) {
        // Whole limits print without a fraction, 10000000 rather than 10000000.0. The bound of
        // 1e15 keeps the cast within long long, so a limit such as 1e30 is printed as a double.
        json j =
            d == std::floor(d) && std::fabs(d) < 1e15 ? json(static_cast<long long>(d)) : json(d);
        return j.dump();
    };
    return "from " + text(min) + " to " + text(max);
}
}  // namespace

// --- the actions, one each ---

// Logs a line that names something the scene lacks; the script goes on.
bool HeadlessRunner::missing(const std::string& what) {
    m_engine->log().error("script: " + what);
    return true;
}

bool HeadlessRunner::doFrames(const json& a, std::string& error) {
    auto n = a.find("n");
    long long count = 0;
    if (n == a.end() || !wholeInRange(*n, 0, kMaxFrames, count)) {
        error = "\"frames\" needs a whole number \"n\" " + rangeText(0, kMaxFrames);
        return false;
    }
    // The cast cannot overflow, since kMaxFrames fits in an int; zero frames is a valid request.
    frames(static_cast<int>(count));
    return true;
}

bool HeadlessRunner::doWait(const json& a, std::string& error) {
    double seconds = 0;
    // The same limit in seconds, so the frame count below fits in an int too: at 60 frames a
    // second about 166,666 seconds.
    const double longest = static_cast<double>(kMaxFrames) * m_options.dt;
    auto s = a.find("seconds");
    if (s == a.end() || !inRange(*s, 0, longest, seconds)) {
        error = "\"wait\" needs \"seconds\" " + rangeText(0, longest);
        return false;
    }
    // Rounds up so that at least the asked time passes: 0.11 seconds at 60 frames a second is 6.6,
    // so 7 frames. The small subtraction keeps a rounding error in the division, such as
    // 6.0000000001, from costing a seventh frame.
    frames(static_cast<int>(std::ceil(seconds / m_options.dt - 1e-9)));
    return true;
}

// As a finger: a press and a release at the point, or at the centre of the named object's
// visible part, reaching whatever lies on top there.
bool HeadlessRunner::doTap(const json& a, std::string& error) {
    Engine& e = *m_engine;
    double x, y;
    // A point wins over "object" or "field" when both coordinates are given, and is tapped as it
    // stands, without the reach test below.
    if (number(a, "x", x) && number(a, "y", y)) {
        e.tap(static_cast<float>(x), static_cast<float>(y));
        return true;
    }
    GameObject* o = target(a, error);
    if (!error.empty()) return false;
    if (!o) return missing("tap: no such object in " + m_line);
    // Starts still waiting may change the scene, so they run before the reach is measured.
    e.runPendingStarts();
    const FingerReach reach = fingerReach(e, *o);
    // Unlike a missing object, one that is there but out of a finger's reach ends the script, with
    // the reason found by fingerReach.
    if (!reach.reaches()) {
        error = "tap: a finger cannot reach it: " + reach.why;
        return false;
    }
    e.tap(reach.at->x, reach.at->y);
    return true;
}

// One finger's press, move or release at a canvas point; "finger" tells fingers apart.
bool HeadlessRunner::doPointer(const json& a, std::string& error) {
    // The key is certain to exist: runLine checked that "do" is a string before calling this.
    const std::string act = a["do"].get<std::string>();
    double x, y, finger = 0;
    if (!number(a, "x", x) || !number(a, "y", y)) {
        error = "\"" + act + "\" needs \"x\" and \"y\"";
        return false;
    }
    // The result is ignored on purpose: without a numeric "finger" the value stays 0.
    number(a, "finger", finger);
    Engine& e = *m_engine;
    auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    auto id = static_cast<int>(finger);
    if (act == "press")
        e.pointerDown(fx, fy, id, e.time());
    else if (act == "move")
        e.pointerMove(fx, fy, id, e.time());
    else
        e.pointerUp(fx, fy, id, e.time());
    return true;
}

bool HeadlessRunner::doCall(const json& a, std::string& error) {
    auto op = a.find("op");
    if (op == a.end() || !op->is_string() ||
        op->get<std::string>().find('.') == std::string::npos) {
        error = "\"call\" needs \"op\": \"Class.Operation\"";
        return false;
    }
    auto full = op->get<std::string>();
    auto dot = full.find('.');
    auto cls = full.substr(0, dot), name = full.substr(dot + 1);
    // The operation is looked up in the registry, not in the scene, so a misspelt name ends the
    // script, while a known class with no component present is only logged further down.
    const ClassInfo* info = m_registry.find(cls);
    const OpInfo* opInfo = info ? info->op(name) : nullptr;
    if (!opInfo) {
        error = "unknown operation \"" + full + "\"";
        return false;
    }
    OpArg arg;
    if (auto v = a.find("arg"); v != a.end()) {
        long long whole = 0;
        double real = 0;
        // An integer must fit in an int and a fraction in a float: 5000000000 is refused, 2.5
        // passes. The test also fills whole, which the int case below uses.
        if (v->is_number() &&
            !(wholeInRange(*v, kIntMin, kIntMax, whole) ||
              (!v->is_number_integer() && inRange(*v, -std::numeric_limits<float>::max(),
                                                  std::numeric_limits<float>::max(), real)))) {
            error = "\"arg\" must be a number " + rangeText(kIntMin, kIntMax);
            return false;
        }
        if (v->is_number_integer())
            arg = static_cast<int>(whole);
        else if (v->is_number())
            arg = v->get<float>();
        else if (v->is_string())
            arg = v->get<std::string>();
        // An operation that takes a float gets one even when the script wrote an integer, so 5
        // arrives as 5.0.
        if (opInfo->arg == ArgKind::Float && v->is_number()) arg = v->get<float>();
    }
    m_engine->runPendingStarts();
    Component* c = m_engine->findFirst(cls);
    if (!c) return missing("call: no active " + cls);
    opInfo->call(*c, arg);
    return true;
}

// A drop-down's choice or a slider's value set as the game's code would.
bool HeadlessRunner::doSetValue(const json& a, std::string& error) {
    const std::string act = a["do"].get<std::string>();
    GameObject* o = target(a, error);
    if (!error.empty()) return false;
    double v;
    // The value is checked before a null object is reported, so a line with a bad number is
    // refused even where the object is absent.
    if (!number(a, act == "choose" ? "index" : "value", v)) {
        error = act == "choose" ? "\"choose\" needs \"index\"" : "\"slide\" needs \"value\"";
        return false;
    }
    // Both limits keep the casts below within their types: the largest int for an index, 1e30 for
    // a slider's float.
    if (double limit = act == "choose" ? static_cast<double>(kIntMax) : 1e30;
        !inRange(a.at(act == "choose" ? "index" : "value"), -limit, limit, v)) {
        error = "\"" + act + "\" needs a number " + rangeText(-limit, limit);
        return false;
    }
    if (!o) return missing(act + ": no such object in " + m_line);
    m_engine->runPendingStarts();
    if (act == "choose") {
        auto* d = o->getComponent<Dropdown>();
        if (!d) return missing("choose: " + o->name() + " has no Dropdown");
        // The cast drops a fraction, so an index of 2.7 chooses 2.
        d->setValue(static_cast<int>(v));
    } else {
        auto* s = o->getComponent<Slider>();
        if (!s) return missing("slide: " + o->name() + " has no Slider");
        s->setValue(static_cast<float>(v));
    }
    return true;
}

bool HeadlessRunner::doKey(const json& a, std::string& error) {
    // A missing or non-text "key" comes back empty from textOf and is refused here as well.
    if (textOf(a, "key") != "back") {
        error = "\"key\" knows only \"back\"";
        return false;
    }
    m_engine->pressBack();
    return true;
}

bool HeadlessRunner::doPause(const json& a, std::string&) {
    // The table sends both "pause" and "resume" here, so whatever is not "pause" resumes.
    m_engine->setPaused(a["do"].get<std::string>() == "pause");
    return true;
}

bool HeadlessRunner::doSet(const json& a, std::string& error) {
    auto& sys = m_engine->system();
    bool any = false;
    // Entries are applied as they are met, in the sorted key order of the JSON object rather than
    // the script's order; those before a refused one stay set.
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto& k = it.key();
        const auto& v = it.value();
        if (k == "do") continue;
        any = true;
        if (k == "network" && v.is_boolean())
            sys.networkReachable = v.get<bool>();
        else if (k == "language" && v.is_string())
            sys.language = v.get<std::string>();
        else if (k == "region" && v.is_string())
            sys.region = v.get<std::string>();
        else if (k == "platform" && v.is_string())
            sys.platform = v.get<std::string>();
        else if (k == "device" && v.is_string())
            sys.deviceModel = v.get<std::string>();
        else if (k == "fullScreen" && v.is_boolean())
            m_platform.setFullScreen(v.get<bool>());
        else {
            // Reached by an unknown key and equally by a known one whose value has the wrong type,
            // such as "network" with a text.
            error = "\"set\" cannot set \"" + k + "\" to that";
            return false;
        }
    }
    if (!any) {
        error = "\"set\" needs network, language, platform, device or fullScreen";
        return false;
    }
    return true;
}

bool HeadlessRunner::doStore(const json& a, std::string& error) {
    auto v = a.find("values");
    if (v == a.end() || !v->is_object()) {
        error = "\"store\" needs \"values\": {KEY: INTEGER}";
        return false;
    }
    // All values are checked before the first is written, so a refused line leaves the store
    // untouched.
    for (auto it = v->begin(); it != v->end(); ++it)
        if (long long whole = 0; !wholeInRange(it.value(), kIntMin, kIntMax, whole)) {
            error = "store value of \"" + it.key() + "\" is not an integer " +
                    rangeText(kIntMin, kIntMax);
            return false;
        }
    for (auto it = v->begin(); it != v->end(); ++it)
        m_engine->store().setInt(it.key(), it.value().get<int>());
    return true;
}

bool HeadlessRunner::doDump(const json& a, std::string& error) {
    auto what = textOf(a, "what");
    ordered_json value;
    // Tested before m_dumps, so a dump added under the name "objects" is not used.
    if (what == "objects")
        value = dumpObjects();
    else if (auto d = m_dumps.find(what); d != m_dumps.end())
        value = d->second(*m_engine);
    else {
        error = "cannot dump \"" + what + "\"";
        return false;
    }
    m_engine->trace().emit("dump", {{"what", what}, {"value", value}});
    return true;
}

ordered_json HeadlessRunner::dumpObjects() const {
    ordered_json list = ordered_json::array();
    for (auto& o : m_engine->objects()) {
        // Objects and components no longer alive can still be in the engine's lists, so both are
        // filtered out.
        if (!o->alive()) continue;
        const auto& p = o->localPosition();
        ordered_json comps = ordered_json::array();
        for (auto& c : o->components())
            if (c->alive()) comps.push_back(c->className());
        // The position is the local one, relative to the parent, and "parent" is null for an
        // object without one.
        list.push_back(
            {{"name", o->name()},
             {"parent", o->parent() ? ordered_json(o->parent()->name()) : ordered_json()},
             {"active", o->activeSelf()},
             {"x", p.x},
             {"y", p.y},
             {"z", p.z},
             {"components", comps}});
    }
    return list;
}

}  // namespace engine
