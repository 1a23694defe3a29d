/*
 * Runs the operations that scene events are bound to, and finds component classes, their fields
 * and operations by name. A plain invoke passes the constant the scene gave, while invokeWith
 * sends the event's value through one template that fits it to the operation's argument kind.
 * Lookups return pointers into the registry's own class records, or null for an unknown name, so
 * callers must check them and not outlive the registry.
 */
#include "engine/world/registry.hpp"

#include "engine/world/widgets.hpp"

namespace engine {

namespace {
template <class V>
void call(const Binding& b, V value) {
    auto* target = b.target.get();
    if (!target || !b.op) return;
    switch (b.op->arg) {
        case ArgKind::None:
            b.op->call(*target, OpArg{});
            break;
        case ArgKind::Int:
            // A float is cut toward zero here: 2.7 arrives as 2.
            b.op->call(*target, OpArg{static_cast<int>(value)});
            break;
        case ArgKind::Float:
            b.op->call(*target, OpArg{static_cast<float>(value)});
            break;
        case ArgKind::String:
            // The event's number is not turned into text; the scene's constant goes instead.
            b.op->call(*target, b.constant);
            break;
    }
}
}  // namespace

void Binding::invoke() const {
    auto* component = target.get();
    if (!component || !op) return;
    op->call(*component, constant);
}
void Binding::invokeWith(int value) const {
    call(*this, value);
}
void Binding::invokeWith(float value) const {
    call(*this, value);
}

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "boolean";
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "number";
        case FieldKind::String:
            return "text";
        case FieldKind::Color:
            return "colour [r, g, b, a]";
        case FieldKind::Vec3:
            return "position [x, y, z]";
        case FieldKind::Object:
            return "object name";
        case FieldKind::ObjectList:
            return "list of object names";
        case FieldKind::ComponentRef:
            return "object name";
        case FieldKind::Picture:
            return "picture path";
        case FieldKind::PictureList:
            return "list of picture paths";
        case FieldKind::Clip:
            return "sound path";
        case FieldKind::ClipList:
            return "list of sound paths";
        case FieldKind::Binding:
            return "binding {\"target\", \"op\"}";
        case FieldKind::BindingList:
            return "list of bindings";
    }
    // With no default case above, compilers can warn when a new kind lacks a name.
    return "?";
}

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    // The first match wins, since duplicate field names are not refused as duplicate operations
    // are.
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view opName) const {
    auto it = ops.find(std::string(opName));
    return it == ops.end() ? nullptr : &it->second;
}

Registry::Registry() {
    // Widgets go in first, so a class added later under the same name replaces the widget's
    // record.
    registerWidgets(*this);
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = m_classes.find(std::string(name));
    return it == m_classes.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    // The map is unordered: sort the result where order matters.
    for (auto& [name, info] : m_classes)
        out.push_back(info.get());
    return out;
}

}  // namespace engine
