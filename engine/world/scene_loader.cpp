// Making a checked scene: its objects, their fields and references, then their wake-up.
#include "engine/world/scene_loader.hpp"

#include <unordered_map>

#include "engine/world/engine.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Turns a checked value into what the field holds; references are looked up by name.
class Resolver {
  public:
    Resolver(Engine& engine, std::unordered_map<std::string, GameObject*> local)
        : m_engine(engine), m_local(std::move(local)) {}

    // Returns null for a JSON null and for whatever findAnyObject() does not find. The scene's own
    // objects are searched first, so they win over a survivor of the same name.
    GameObject* object(const json& v) const {
        if (!v.is_string()) return nullptr;
        auto name = v.get<std::string>();
        if (auto it = m_local.find(name); it != m_local.end()) return it->second;
        return m_engine.findAnyObject(name);  // one that survived an earlier scene
    }

    // Relies on Checker::binding() having accepted v: the key "op" must exist, because reading a
    // missing key of a const json is undefined, and the text must contain a dot.
    Binding binding(const json& v, GameObject& self) const {
        Binding b;
        if (!v.is_object()) return b;
        std::string full = v["op"].get<std::string>();
        auto dot = full.find('.');
        std::string cls = full.substr(0, dot), opName = full.substr(dot + 1);
        GameObject* target = &self;
        if (auto t = v.find("target"); t != v.end()) target = object(*t);
        // The check worked with names, this works with live objects. If the target or its
        // component cannot be found now, the binding stays empty.
        if (!target) return b;
        Component* c = target->getComponent(cls);
        if (!c) return b;
        b.target = c->ref();
        b.op = c->classInfo().op(opName);
        // Without "arg" the constant is left as it was constructed. The operation's kind picks the
        // type, so 2 given to a Float operation is stored as a float.
        if (auto a = v.find("arg"); a != v.end()) {
            if (b.op->arg == ArgKind::Int)
                b.constant = a->get<int>();
            else if (b.op->arg == ArgKind::Float)
                b.constant = a->get<float>();
            else if (b.op->arg == ArgKind::String)
                b.constant = a->get<std::string>();
        }
        return b;
    }

    // Expects a value that Checker::value() accepted for the same field. A wrong type would make
    // get throw.
    FieldValue value(const FieldInfo& f, const json& v, GameObject& self) const {
        switch (f.kind) {
            case FieldKind::Bool:
                return v.get<bool>();
            case FieldKind::Int:
                return v.get<int>();
            case FieldKind::Float:
                return v.get<float>();
            case FieldKind::String:
                return v.get<std::string>();
            case FieldKind::Picture:
                return Picture{v.is_string() ? v.get<std::string>() : ""};
            case FieldKind::Clip:
                return AudioClip{v.is_string() ? v.get<std::string>() : ""};
            case FieldKind::Color:
                // A color of three numbers gets 1 as its fourth: [1, 0, 0] becomes (1, 0, 0, 1).
                return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                             v.size() > 3 ? v[3].get<float>() : 1.f};
            case FieldKind::Vec3:
                return Vec3{v[0].get<float>(), v[1].get<float>(),
                            v.size() > 2 ? v[2].get<float>() : 0.f};
            case FieldKind::Object: {
                auto* o = object(v);
                return o ? o->ref() : Ref<GameObject>();
            }
            // The file names only the object. Which of its components is meant follows from the
            // field's refClass.
            case FieldKind::ComponentRef: {
                auto* o = object(v);
                Component* c = o ? o->getComponent(f.refClass) : nullptr;
                return c ? c->ref() : Ref<Component>();
            }
            case FieldKind::ObjectList: {
                std::vector<Ref<GameObject>> list;
                for (auto& e : v) {
                    auto* o = object(e);
                    // A name that is not found still takes a place as an empty Ref, so the entries
                    // after it keep their index.
                    list.push_back(o ? o->ref() : Ref<GameObject>());
                }
                return list;
            }
            case FieldKind::PictureList: {
                std::vector<Picture> list;
                for (auto& e : v)
                    list.push_back(Picture{e.get<std::string>()});
                return list;
            }
            case FieldKind::ClipList: {
                std::vector<AudioClip> list;
                for (auto& e : v)
                    list.push_back(AudioClip{e.get<std::string>()});
                return list;
            }
            case FieldKind::Binding:
                return binding(v, self);
            case FieldKind::BindingList: {
                std::vector<Binding> list;
                if (v.is_object())
                    list.push_back(binding(v, self));
                else
                    for (auto& e : v)
                        list.push_back(binding(e, self));
                return list;
            }
        }
        return false;
    }

  private:
    Engine& m_engine;
    // Pointers without ownership; the engine owns the objects once they are adopted.
    std::unordered_map<std::string, GameObject*> m_local;
};

}  // namespace
std::vector<KnownObject> SceneBuilder::survivors(const Engine& engine) {
    std::vector<KnownObject> out;
    for (auto& o : engine.objects()) {
        if (!o->alive()) continue;
        GameObject* root = o.get();
        // Whether an object survives is decided by its topmost parent, so a child's own setting is
        // not consulted.
        while (root->parent())
            root = root->parent();
        if (!root->survivesSceneChange()) continue;
        KnownObject k{o->name(), {}};
        // Components no longer alive are left out, so a new scene cannot pass the check by
        // referring to one.
        for (auto& c : o->components())
            if (c->alive()) k.classes.push_back(c->className());
        out.push_back(std::move(k));
    }
    return out;
}

// Takes a description that passed check(). The phases must keep their order: fields need every
// object to exist, and awake() needs the fields to be set.
void SceneBuilder::instantiate(Engine& engine, const SceneDesc& scene) {
    std::vector<GameObject*> made;
    std::unordered_map<std::string, GameObject*> local;
    // Phase one: every object and component exists.
    for (auto& d : scene.objects) {
        auto object = std::make_unique<GameObject>(engine, d.name);
        object->m_active = d.active;
        object->m_transform = d.transform;
        // made has the same indices as scene.objects, and parents come before their children, so
        // made[d.parent] is already filled. The link is set on both sides.
        if (d.parent >= 0) {
            object->m_parent = made[d.parent];
            made[d.parent]->m_children.push_back(object.get());
        }
        // Appended in the order of d.components, because phase two finds each component by the
        // same index k.
        for (auto& cd : d.components) {
            auto c = cd.cls->create();
            c->m_object = object.get();
            c->m_engine = &engine;
            c->m_class = cd.cls;
            c->m_enabled = cd.enabled;
            object->m_components.push_back(std::move(c));
        }
        // The raw pointers must be stored before adopt(), since the move leaves object empty.
        made.push_back(object.get());
        local[d.name] = object.get();
        engine.adopt(std::move(object));
    }
    // Phase two: fields, with references between the objects.
    Resolver resolver(engine, local);
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        auto& d = scene.objects[i];
        for (std::size_t k = 0; k < d.components.size(); ++k)
            for (auto& f : d.components[k].fields)
                f.info->set(*made[i]->m_components[k], resolver.value(*f.info, f.value, *made[i]));
    }
    // Phase three: wake-up, then the scene starts before the next frame.
    std::vector<Component*> woken;
    // Copied out first, because a loop running over m_components itself would break if an awake()
    // added a component to it.
    for (auto* o : made)
        for (auto& c : o->m_components)
            woken.push_back(c.get());
    // An awake() may end the life of a component further on, hence the test before each call.
    // Neither m_enabled nor m_active is looked at here.
    for (Component* c : woken)
        if (c->alive()) c->awake();
    // A loop of its own, so that nothing is queued for its start until every awake() has run, and
    // components that died meanwhile are left out.
    for (Component* c : woken)
        if (c->alive()) engine.m_pendingStart.push_back(c);
}

}  // namespace engine
