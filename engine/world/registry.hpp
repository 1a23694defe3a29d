#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/drawing/draw.hpp"

namespace engine {

// What a bindable operation takes: nothing, or one number or text.
enum class ArgKind { None, Int, Float, String };
using OpArg = std::variant<std::monostate, int, float, std::string>;

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
    // It asks for a change of scene: a tap bound to it acts only when a change may start now
    // (Engine::setSceneChangeGate), and then with all its bindings.
    bool changesScene = false;
};

// A scene's connection of an event (a tap, a changed choice or value) to an operation of a
// component, resolved once when the scene loads. Calling it on a destroyed component does
// nothing.
struct Binding {
    Ref<Component> target;
    const OpInfo* op = nullptr;
    OpArg constant;  // the argument the scene gives, for a button

    bool bound() const { return op != nullptr; }
    void invoke() const;
    void invokeWith(int value) const;
    void invokeWith(float value) const;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Color,
    Vec3,
    Object,
    ObjectList,
    ComponentRef,
    Picture,
    PictureList,
    Clip,
    ClipList,
    Binding,
    BindingList,
};

const char* fieldKindName(FieldKind kind);

using FieldValue =
    std::variant<bool, int, float, std::string, Color, Vec3, Ref<GameObject>,
                 std::vector<Ref<GameObject>>, Ref<Component>, Picture, std::vector<Picture>,
                 AudioClip, std::vector<AudioClip>, Binding, std::vector<Binding>>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::string refClass;              // ComponentRef: the class the object must carry
    ArgKind provides = ArgKind::None;  // Binding: what the event hands to the operation
    std::function<void(Component&, FieldValue&&)> set;
    std::function<GameObject*(const Component&)> object;  // Object and ComponentRef fields
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, OpInfo> ops;
    std::vector<std::string> opOrder;  // declaration order, for reports

    const FieldInfo* field(std::string_view fieldName) const;
    const OpInfo* op(std::string_view opName) const;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// How a component class declares, in one place at the end of its source file, the fields a
// scene may set and the operations a scene may bind or the engine may call by name.
template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    ClassBuilder& op(std::string name, void (T::*fn)()) {
        return add(std::move(name), ArgKind::None,
                   [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    ClassBuilder& op(std::string name, void (T::*fn)(int)) {
        return add(std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    ClassBuilder& op(std::string name, void (T::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
        });
    }
    // One behaviour registered under many names (a numbered family over a table).
    ClassBuilder& op(std::string name, std::function<void(T&)> fn) {
        return add(std::move(name), ArgKind::None,
                   [fn = std::move(fn)](Component& c, const OpArg&) { fn(static_cast<T&>(c)); });
    }

    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        return fieldWith<M>(std::move(name), [member](T& t) -> M& { return t.*member; });
    }
    // A field that the widget's drawing shows: setting it marks the kept draw lists.
    template <class M>
    ClassBuilder& field(std::string name, Drawn<M> T::*member) {
        return fieldWith<M>(std::move(name), [member](T& t) -> M& { return (t.*member).edit(); });
    }
    // One entry of an array member under its own name (Waku1 .. Waku10).
    template <class M, std::size_t N>
    ClassBuilder& field(std::string name, std::array<M, N> T::*member, std::size_t index) {
        return fieldWith<M>(std::move(name),
                            [member, index](T& t) -> M& { return (t.*member)[index]; });
    }

    // The operation declared last asks for a change of scene (OpInfo::changesScene).
    ClassBuilder& changesScene() {
        if (!m_info.opOrder.empty()) m_info.ops[m_info.opOrder.back()].changesScene = true;
        return *this;
    }

    // A binding whose event hands a value to the operation (a slider's value, a choice).
    ClassBuilder& binding(std::string name, Binding T::*member, ArgKind provides) {
        field(std::move(name), member);
        m_info.fields.back().provides = provides;
        return *this;
    }

  private:
    template <class M, class Get>
    ClassBuilder& fieldWith(std::string name, Get get) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (std::is_same_v<M, bool>)
            f.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<M, int>)
            f.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>)
            f.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>)
            f.kind = FieldKind::String;
        else if constexpr (std::is_same_v<M, Color>)
            f.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<M, Vec3>)
            f.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, Ref<GameObject>>)
            f.kind = FieldKind::Object;
        else if constexpr (std::is_same_v<M, std::vector<Ref<GameObject>>>)
            f.kind = FieldKind::ObjectList;
        else if constexpr (std::is_same_v<M, Picture>)
            f.kind = FieldKind::Picture;
        else if constexpr (std::is_same_v<M, std::vector<Picture>>)
            f.kind = FieldKind::PictureList;
        else if constexpr (std::is_same_v<M, AudioClip>)
            f.kind = FieldKind::Clip;
        else if constexpr (std::is_same_v<M, std::vector<AudioClip>>)
            f.kind = FieldKind::ClipList;
        else if constexpr (std::is_same_v<M, Binding>)
            f.kind = FieldKind::Binding;
        else if constexpr (std::is_same_v<M, std::vector<Binding>>)
            f.kind = FieldKind::BindingList;
        else if constexpr (IsRef<M>::value) {
            f.kind = FieldKind::ComponentRef;
            f.refClass = IsRef<M>::Target::kClassName;
        } else {
            static_assert(sizeof(M) == 0, "unsupported field type");
        }
        f.set = [get](Component& c, FieldValue&& v) {
            M& slot = get(static_cast<T&>(c));
            if constexpr (IsRef<M>::value && !std::is_same_v<M, Ref<GameObject>>) {
                slot = std::get<Ref<Component>>(v).template as<typename IsRef<M>::Target>();
            } else {
                slot = std::get<M>(std::move(v));
            }
        };
        if constexpr (IsRef<M>::value) {
            f.object = [get](const Component& c) -> GameObject* {
                auto* target = get(const_cast<T&>(static_cast<const T&>(c))).get();
                if constexpr (std::is_same_v<M, Ref<GameObject>>)
                    return target;
                else
                    return target ? &target->gameObject() : nullptr;
            };
        }
        m_info.fields.push_back(std::move(f));
        return *this;
    }
    ClassBuilder& add(std::string name, ArgKind arg,
                      std::function<void(Component&, const OpArg&)> call) {
        // A second operation under a name would silently replace the first, and with it the
        // first's mark of changing the scene: a mistake in the game's code, refused at start.
        if (m_info.ops.count(name))
            throw std::logic_error("operation \"" + m_info.name + "." + name +
                                   "\" is registered twice");
        m_info.opOrder.push_back(name);
        m_info.ops[name] = OpInfo{name, arg, std::move(call)};
        return *this;
    }
    ClassInfo& m_info;
};

// Every component class the scenes may name. The game registers its classes at start-up; the
// engine registers its widgets.
class Registry final {
  public:
    Registry();

    template <class T>
    void add() {
        auto info = std::make_unique<ClassInfo>();
        info->name = T::kClassName;
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        ClassBuilder<T> builder(*info);
        T::describe(builder);
        m_classes[info->name] = std::move(info);
    }

    const ClassInfo* find(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;

  private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> m_classes;
};

}  // namespace engine
