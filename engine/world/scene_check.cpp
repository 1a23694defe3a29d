// Reading a scene file and checking it whole, before anything of it is made.
#include "engine/world/scene_loader.hpp"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/file_bytes.hpp"
#include "engine/core/json_text.hpp"
#include "engine/world/engine.hpp"

namespace engine {

using nlohmann::json;

namespace {

// The names a scene file's objects may be referred to by, with the classes each carries.
struct NameTable {
    // An object without components still gets an entry with an empty list, so has() is true for it
    // while carries() is false for every class.
    std::unordered_map<std::string, std::vector<std::string>> classes;
    bool has(const std::string& name) const { return classes.count(name) > 0; }
    // Compares class names exactly, so a reference to a base class is not met by an object that
    // lists only a derived one.
    bool carries(const std::string& name, const std::string& cls) const {
        auto it = classes.find(name);
        if (it == classes.end()) return false;
        for (auto& c : it->second)
            if (c == cls) return true;
        return false;
    }
};

// Gathers every fault it can instead of stopping at the first, and hands back descriptions that
// are only usable if no error was added. collectNames() has to finish before objects() runs,
// because each reference is checked against the completed NameTable.
class Checker {
  public:
    Checker(const Registry& registry, std::string file, std::vector<std::string>& errors)
        : m_registry(registry), m_file(std::move(file)), m_errors(errors) {}

    // Empty parts are left out of the line. With object "Door" and where "size" it reads:
    // scenes/menu.json: object "Door": size: expected [width, height]. With both empty only the
    // file and the message remain.
    void error(const std::string& object, const std::string& where, const std::string& what) {
        std::string line = m_file + ": ";
        if (!object.empty()) line += "object \"" + object + "\": ";
        if (!where.empty()) line += where + ": ";
        m_errors.push_back(line + what);
    }

    // First pass: every object's name and classes, so references may point forwards.
    void collectNames(const json& objects, NameTable& names, std::unordered_set<std::string>& seen,
                      int depth = 0) {
        // Bounds the recursion, so a file nested very deeply cannot exhaust the stack in this
        // pass.
        if (depth >= kMaxObjectNesting) return;  // objects() reports it
        for (auto& o : objects) {
            // Entries that are not objects or have no text as name are passed over silently, since
            // objects() meets them again and reports them there. Reporting here too would list the
            // fault twice.
            if (!o.is_object()) continue;
            auto n = o.find("name");
            if (n == o.end() || !n->is_string()) continue;
            std::string name = n->get<std::string>();
            // insert() returns false in its second part when the name was already there. The later
            // object's classes and children are then not collected, and the recorded error already
            // makes check() fail.
            if (!seen.insert(name).second) {
                error(name, "name", "another object of this scene has the same name");
                continue;
            }
            // The entry is created before the components are looked at, so that an object with
            // none can still be the target of a plain object reference.
            auto& list = names.classes[name];
            // Collects only well-formed types and stays silent about the rest. component() reports
            // a missing type or an unknown class in the second pass.
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
                for (auto& c : *cs)
                    if (c.is_object())
                        if (auto t = c.find("type"); t != c.end() && t->is_string())
                            list.push_back(t->get<std::string>());
            if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
                collectNames(*ch, names, seen, depth + 1);
        }
    }

    // Second pass: appends each object before its children, so a parent's index is smaller than
    // those of its children. A with child B, followed by C, gives indices 0, 1, 2 with parents -1,
    // 0, -1. SceneBuilder::instantiate() relies on that order.
    void objects(const json& list, int parent, SceneDesc& out, const NameTable& names,
                 int depth = 0) {
        // An empty "children" list at the limit is accepted, as it adds no level. The message
        // names the parent, which is a real index here because every nested call passes the index
        // of the object just appended.
        if (depth >= kMaxObjectNesting && !list.empty()) {
            error(out.objects[parent].name, "children",
                  "objects nest deeper than " + std::to_string(kMaxObjectNesting) +
                      " levels through \"children\"");
            return;
        }
        for (auto& o : list) {
            // A bad entry is skipped, not fatal, so the entries after it are still checked in the
            // same run.
            if (!o.is_object()) {
                error("", "objects", "each entry must be an object {\"name\": ...}");
                continue;
            }
            SceneDesc::ObjectDesc desc;
            auto n = o.find("name");
            // The type test must come before get<std::string>(), which throws on a value that is
            // not text. The whole entry is dropped, and its children are not looked at.
            if (n == o.end() || !n->is_string() || n->get<std::string>().empty()) {
                error("", "name", "an object without a name (every object needs a unique name)");
                continue;
            }
            desc.name = n->get<std::string>();
            desc.parent = parent;
            // Walks the keys that are present instead of asking for the expected ones, which is
            // how a misspelt property gets reported. A property that is absent keeps the default
            // of ObjectDesc.
            for (auto it = o.begin(); it != o.end(); ++it) {
                const std::string& key = it.key();
                const json& v = it.value();
                // The branch is empty on purpose: name was read above, components and children are
                // handled after the loop, and the double-slash key is accepted with any value and
                // ignored.
                if (key == "name" || key == "children" || key == "components" || key == "//") {
                } else if (key == "active") {
                    if (v.is_boolean())
                        desc.active = v.get<bool>();
                    else
                        error(desc.name, "active", "expected true or false");
                } else if (key == "position") {
                    // vec() writes the position only when it succeeds, and [x, y] sets z to 0.
                    if (!vec(v, 2, 3, desc.transform.localPosition))
                        error(desc.name, "position", "expected [x, y] or [x, y, z]");
                } else if (key == "size") {
                    Vec3 s;
                    // Minimum and maximum are both 2, so a third number is refused. [100, 50]
                    // gives width 100 and height 50, and the z of s goes unused.
                    if (vec(v, 2, 2, s)) {
                        desc.transform.width = s.x;
                        desc.transform.height = s.y;
                    } else {
                        error(desc.name, "size", "expected [width, height]");
                    }
                } else if (key == "scale") {
                    if (v.is_number())
                        desc.transform.scale = v.get<float>();
                    else
                        error(desc.name, "scale", "expected a number");
                } else if (key == "rotation") {
                    if (v.is_number())
                        desc.transform.rotation = v.get<float>();
                    else
                        error(desc.name, "rotation", "expected a number of degrees");
                } else {
                    error(desc.name, key, "unknown object property");
                }
            }
            // Runs before desc is moved into out.objects, because component() appends to
            // desc.components.
            if (auto cs = o.find("components"); cs != o.end()) {
                if (!cs->is_array())
                    error(desc.name, "components", "expected a list");
                else
                    for (auto& c : *cs)
                        component(desc, c, names);
            }
            // The index is taken before push_back, so it is the slot desc is about to fill. After
            // the move desc.name can no longer be relied on, and the recursion may reallocate the
            // vector, so the code below goes through out.objects[index] and holds no reference to
            // the element.
            int index = static_cast<int>(out.objects.size());
            out.objects.push_back(std::move(desc));
            if (auto ch = o.find("children"); ch != o.end()) {
                if (!ch->is_array())
                    error(out.objects[index].name, "children", "expected a list of objects");
                else
                    objects(*ch, index, out, names, depth + 1);
            }
        }
    }

  private:
    // Leaves out untouched on failure, as every element is tested before the first is read. Two
    // numbers give z = 0: [3, 4] becomes (3, 4, 0).
    static bool vec(const json& v, std::size_t min, std::size_t max, Vec3& out) {
        if (!v.is_array() || v.size() < min || v.size() > max) return false;
        for (auto& e : v)
            if (!e.is_number()) return false;
        out.x = v[0].get<float>();
        out.y = v[1].get<float>();
        out.z = v.size() > 2 ? v[2].get<float>() : 0.f;
        return true;
    }

    // Without a known class there is nothing to check the fields against, so the first three
    // faults end this component at once. After that each bad key is reported and the loop goes on.
    void component(SceneDesc::ObjectDesc& obj, const json& c, const NameTable& names) {
        if (!c.is_object()) {
            error(obj.name, "components", "each component must be {\"type\": ...}");
            return;
        }
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) {
            error(obj.name, "components", "a component without a \"type\"");
            return;
        }
        std::string type = t->get<std::string>();
        const ClassInfo* cls = m_registry.find(type);
        if (!cls) {
            error(obj.name, type, "unknown component class \"" + type + "\"");
            return;
        }
        // The description keeps the ClassInfo pointer, and instantiate() later creates the
        // component through it, so the class information has to outlive the SceneDesc.
        SceneDesc::ComponentDesc desc{cls, true, {}};
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "//") continue;
            // Handled before the field lookup, so a class that had a field of its own called
            // "enabled" could not have it set from a scene file. The same holds for "type".
            if (key == "enabled") {
                if (it.value().is_boolean())
                    desc.enabled = it.value().get<bool>();
                else
                    error(obj.name, type + ".enabled", "expected true or false");
                continue;
            }
            const FieldInfo* f = cls->field(key);
            if (!f) {
                error(obj.name, type + "." + key, "unknown field of " + type);
                continue;
            }
            // Only values that passed are stored. Resolver in scene_loader.cpp reads them without
            // testing their types again, so nothing may be added to desc.fields by another way.
            if (value(obj.name, type + "." + key, *f, it.value(), names))
                desc.fields.push_back({f, it.value()});
        }
        obj.components.push_back(std::move(desc));
    }

    // An empty cls accepts any object of that name. Otherwise the object must also carry a
    // component of exactly that class.
    bool objectName(const std::string& obj, const std::string& where, const json& v,
                    const NameTable& names, const std::string& cls) {
        // null is a valid way to say "no reference". Resolver::object() turns it into a null
        // pointer and the field gets an empty Ref.
        if (v.is_null()) return true;
        if (!v.is_string()) {
            error(obj, where, "expected an object name");
            return false;
        }
        std::string target = v.get<std::string>();
        if (!names.has(target)) {
            error(obj, where, "no object named \"" + target + "\"");
            return false;
        }
        if (!cls.empty() && !names.carries(target, cls)) {
            error(obj, where, "object \"" + target + "\" has no " + cls);
            return false;
        }
        return true;
    }

    // Stops at its first fault, because each step needs the one before: the operation's text gives
    // the class, the class gives the OpInfo, and these decide which target and which "arg" are
    // acceptable.
    bool binding(const std::string& obj, const std::string& where, const FieldInfo& f,
                 const json& v, const NameTable& names) {
        // A null binding is accepted and later becomes a default-constructed Binding.
        if (v.is_null()) return true;
        if (!v.is_object()) {
            error(obj, where, "expected {\"target\": OBJECT, \"op\": \"Class.Operation\"}");
            return false;
        }
        auto op = v.find("op");
        if (op == v.end() || !op->is_string()) {
            error(obj, where, "a binding without \"op\": \"Class.Operation\"");
            return false;
        }
        std::string full = op->get<std::string>();
        auto dot = full.find('.');
        // Both halves must be non-empty: ".Open" fails with dot 0, and "Door." fails since 4 + 1
        // equals its size of 5. Only the first dot splits, so "A.b.c" gives class "A" and
        // operation "b.c".
        if (dot == std::string::npos || dot == 0 || dot + 1 == full.size()) {
            error(obj, where, "operation \"" + full + "\" is not written as Class.Operation");
            return false;
        }
        std::string cls = full.substr(0, dot), opName = full.substr(dot + 1);
        const ClassInfo* info = m_registry.find(cls);
        if (!info) {
            error(obj, where, "operation \"" + full + "\": unknown class \"" + cls + "\"");
            return false;
        }
        const OpInfo* opInfo = info->op(opName);
        if (!opInfo) {
            error(obj, where, "unknown operation \"" + full + "\"");
            return false;
        }
        // Without "target" the binding acts on the object that holds it. That object goes through
        // the same two tests below, so it must itself carry the operation's class.
        std::string target = obj;
        if (auto t = v.find("target"); t != v.end()) {
            // A null "target" is an error here, although null in place of the whole binding is
            // not.
            if (!t->is_string()) {
                error(obj, where, "\"target\" must be an object name");
                return false;
            }
            target = t->get<std::string>();
        }
        if (!names.has(target)) {
            error(obj, where, "operation \"" + full + "\": no object named \"" + target + "\"");
            return false;
        }
        if (!names.carries(target, cls)) {
            error(obj, where,
                  "operation \"" + full + "\": object \"" + target + "\" has no " + cls);
            return false;
        }
        auto arg = v.find("arg");
        bool hasArg = arg != v.end();
        if (hasArg) {
            // A Float operation takes 2 as well as 2.5, while an Int operation refuses 2.5. An
            // operation of ArgKind::None matches none of the three cases, so any "arg" given to it
            // is refused, even null.
            bool fits = (opInfo->arg == ArgKind::Int && arg->is_number_integer()) ||
                        (opInfo->arg == ArgKind::Float && arg->is_number()) ||
                        (opInfo->arg == ArgKind::String && arg->is_string());
            if (!fits) {
                error(obj, where, "operation \"" + full + "\" does not take that \"arg\"");
                return false;
            }
        } else if (opInfo->arg != ArgKind::None && f.provides == ArgKind::None) {
            // A missing "arg" is a fault only if the operation wants one and the field provides
            // none itself.
            error(obj, where, "operation \"" + full + "\" needs an \"arg\"");
            return false;
        }
        // Other keys are refused, including the double-slash key that objects and components let
        // through.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "op" && it.key() != "target" && it.key() != "arg") {
                error(obj, where, "unknown binding property \"" + it.key() + "\"");
                return false;
            }
        return true;
    }

    // An empty list passes, but null does not, neither as the list nor as an entry.
    bool stringList(const std::string& obj, const std::string& where, const json& v) {
        if (!v.is_array()) {
            error(obj, where, "expected a list");
            return false;
        }
        for (auto& e : v)
            if (!e.is_string()) {
                error(obj, where, "expected a list of texts");
                return false;
            }
        return true;
    }

    // The shapes let through here are the ones Resolver::value() reads with unchecked get calls
    // and indexing. A change to one switch, or a new FieldKind, needs the matching change in the
    // other.
    bool value(const std::string& obj, const std::string& where, const FieldInfo& f, const json& v,
               const NameTable& names) {
        // Reports and passes the result on, so that a case can test and return in one statement.
        // Cases that call objectName(), binding() or stringList() leave the report to those, which
        // avoids a second line for the same fault.
        auto expect = [&](bool ok) {
            if (!ok) error(obj, where, std::string("expected ") + fieldKindName(f.kind));
            return ok;
        };
        switch (f.kind) {
            case FieldKind::Bool:
                return expect(v.is_boolean());
            case FieldKind::Int:
                return expect(v.is_number_integer());
            case FieldKind::Float:
                return expect(v.is_number());
            case FieldKind::String:
                return expect(v.is_string());
            // null means no picture or clip, and is turned into an empty name when the field is
            // set.
            case FieldKind::Picture:
            case FieldKind::Clip:
                return expect(v.is_string() || v.is_null());
            case FieldKind::Color:
            case FieldKind::Vec3: {
                Vec3 tmp;
                bool ok = f.kind == FieldKind::Vec3
                              ? vec(v, 2, 3, tmp)
                              : (v.is_array() && (v.size() == 3 || v.size() == 4));
                // For Vec3 the elements were already tested by vec(), which takes at most three. A
                // Color may have four, so its elements are tested here.
                if (ok && f.kind == FieldKind::Color)
                    for (auto& e : v)
                        ok = ok && e.is_number();
                return expect(ok);
            }
            case FieldKind::Object:
                return objectName(obj, where, v, names, "");
            case FieldKind::ComponentRef:
                return objectName(obj, where, v, names, f.refClass);
            // stringList() goes first, so a null entry is refused inside a list although
            // objectName() alone would accept it.
            case FieldKind::ObjectList: {
                if (!stringList(obj, where, v)) return false;
                bool ok = true;
                // The call stands before "&& ok" so that it runs for every entry. The other way
                // round, the first bad name would short-circuit the rest and hide their errors.
                for (auto& e : v)
                    ok = objectName(obj, where, e, names, "") && ok;
                return ok;
            }
            case FieldKind::PictureList:
            case FieldKind::ClipList:
                return stringList(obj, where, v);
            case FieldKind::Binding:
                return binding(obj, where, f, v, names);
            // A single binding may stand without its brackets and counts as a list of one. In a
            // list null entries pass through binding(), but null in place of the list is refused.
            case FieldKind::BindingList: {
                if (v.is_object()) return binding(obj, where, f, v, names);
                if (!v.is_array()) return expect(false);
                bool ok = true;
                for (auto& e : v)
                    ok = binding(obj, where, f, e, names) && ok;
                return ok;
            }
        }
        return false;
    }

    const Registry& m_registry;
    std::string m_file;
    // The caller's list, held by reference, so it must outlive the Checker. It may already hold
    // errors from elsewhere.
    std::vector<std::string>& m_errors;
};

}  // namespace

std::optional<SceneDesc> SceneBuilder::check(const Registry& registry, const json& doc,
                                             const std::string& file,
                                             const std::vector<KnownObject>& known,
                                             std::vector<std::string>& errors) {
    // errors may not be empty on entry, so success is judged by whether this call added any, not
    // by the list being empty.
    std::size_t before = errors.size();
    Checker checker(registry, file, errors);
    // These two faults return at once, since there is no list of objects to go through. Later
    // faults are gathered and decided on at the end.
    if (!doc.is_object()) {
        checker.error("", "", "a scene file holds one JSON object {\"objects\": [...]}");
        return std::nullopt;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        checker.error("", "objects", "missing the list \"objects\"");
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "//")
            checker.error("", it.key(), "unknown scene property");
    // Known objects are entered before the scene's own, so that references to both are found in
    // one table.
    NameTable names;
    for (auto& k : known)
        names.classes[k.name] = k.classes;
    // Starts empty and does not include the known names. A scene object may therefore share its
    // name with a known one, and only duplicates within the file are reported.
    std::unordered_set<std::string> seen;
    checker.collectNames(*objects, names, seen);
    SceneDesc scene;
    scene.file = file;
    // A parent of -1 marks a root object. collectNames() must have run by now, or a reference to
    // an object further down the file would be reported as missing.
    checker.objects(*objects, -1, scene, names);
    if (errors.size() != before) return std::nullopt;
    return scene;
}

// Adds exactly one error when it fails. Broken syntax is described by the parser's own text, while
// a number that is too large is traced to its object and field.
std::optional<json> SceneBuilder::parseText(std::string_view text, const std::string& file,
                                            std::vector<std::string>& errors) {
    std::string why;
    JsonFault fault;
    auto doc = parseJsonText(text, why, &fault);
    if (doc) return doc;
    if (!fault.numberTooLarge) {
        errors.push_back(file + ": not valid JSON: " + why);
        return std::nullopt;
    }
    // The innermost scene object on the way to the number: objects[i], its children[j]...
    const auto& w = fault.where;
    std::size_t at = 0;
    // Steps come in pairs, a list's key and then an index, and at ends on the first step inside
    // the innermost object. For objects[2].children[0].position[1] the six steps move at to 2,
    // then 4, where "position" stands. at stays 0 if the number is in no scene object.
    for (std::size_t i = 0; i + 2 < w.size(); i += 2) {
        const bool list = w[i].inObject && w[i].key == (i == 0 ? "objects" : "children");
        if (!list || w[i + 1].inObject || !w[i + 2].inObject) break;
        at = i + 2;
    }
    std::string object;
    // An object without a name is identified by the path of the steps leading to it, those before
    // at.
    if (at > 0)
        object = w[at].name.empty() ? jsonPathText({w.begin(), w.begin() + static_cast<long>(at)})
                                    : w[at].name;
    std::string field;
    // Needs three steps from at on: the key "components", an index, and a key inside that
    // component. The size test comes before w[at + 1] and w[at + 2] are read.
    if (at > 0 && w[at].key == "components" && at + 2 < w.size() && !w[at + 1].inObject &&
        w[at + 2].inObject) {
        // A component's field, named by its class as the checker names it: Text.fontSize.
        const auto& component = w[at + 2];
        // Without a type the index identifies the component, as in components[1].
        field = component.type.empty() ? "components[" + std::to_string(w[at + 1].index) + "]"
                                       : component.type;
        const std::string tail = jsonPathText(w, at + 2);
        // A tail that opens with an index is joined directly, any other with a dot.
        if (!tail.empty()) field += (tail.front() == '[' ? "" : ".") + tail;
    } else {
        field = jsonPathText(w, at);
    }
    // Same layout as Checker::error(), so the two have to be changed together for the messages to
    // stay alike.
    std::string line = file + ": ";
    if (!object.empty()) line += "object \"" + object + "\": ";
    if (!field.empty()) line += field + ": ";
    errors.push_back(line + "the number " + fault.number + " is too large (" + fault.position +
                     ")");
    return std::nullopt;
}

// Works from the registry and the list of known objects alone, without an Engine, and returns its
// errors instead of logging them. out.scene is set only if reading, parsing and checking all
// succeeded.
CheckedScene SceneBuilder::read(const Registry& registry, const std::filesystem::path& path,
                                const std::string& name, const std::vector<KnownObject>& known) {
    CheckedScene out;
    // Messages show the file with its folder only: data/scenes/menu.json becomes scenes/menu.json.
    std::string file = path.filename().string();
    auto parent = path.parent_path().filename().string();
    if (!parent.empty()) file = parent + "/" + file;
    std::optional<json> doc;
    {
        // The inner block lets go of the file's text before the check starts. doc is declared
        // outside it because it is still needed.
        const auto text = readFileBytes(path);
        if (!text) {
            out.errors.push_back(file + ": cannot read the scene \"" + name + "\"");
            return out;
        }
        doc = parseText(*text, file, out.errors);
        if (!doc) return out;
    }
    out.scene = check(registry, *doc, file, known, out.errors);
    // check() does not know the scene's name and fills in only the file, so the name is added
    // here.
    if (out.scene) out.scene->name = name;
    return out;
}

// Names are checked against the objects that survivors() finds at the moment of the call.
std::optional<SceneDesc> SceneBuilder::parse(Engine& engine, const std::filesystem::path& path,
                                             const std::string& name) {
    auto checked = read(engine.registry(), path, name, survivors(engine));
    for (auto& e : checked.errors)
        engine.log().error(e);
    // The move is needed because a member of a local variable is not moved implicitly on return,
    // so the whole description would be copied.
    return std::move(checked.scene);
}

}  // namespace engine
