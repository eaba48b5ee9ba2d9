/*
 * Fills the per-type descriptors and keeps the process-wide index from names to them. A descriptor
 * passes through Init once, when TypeOf first makes it; Register then sends it through Add, which
 * claims the name and resets the fields and methods before the builder adds to them. The name
 * index has its own mutex, but the descriptors it points to are read without it, so registration
 * must not overlap their use. Field access goes by name through FindField to type-erased
 * accessors, which turn lists into vectors and colours with the helpers in detail.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The pointers are not owned: the descriptors are statics inside TypeOf. std::less<> lets a
// string_view be looked up without building a string.
struct Names {
    std::mutex mutex;
    std::map<std::string, ComponentType*, std::less<>> byName;
};

// Built on the first call, so a registration made during static initialisation still finds a
// constructed map.
Names& TheNames() {
    static Names names;
    return names;
}

// __cxa_demangle allocates its result with malloc, hence std::free. If it fails, the mangled name
// is returned as it came.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !out) return name;
    std::string s(out);
    std::free(out);
    return s;
}

}  // namespace

std::unique_ptr<Component> ComponentType::Create() const {
    // TypeOf leaves the factory empty for abstract types and for those without an accessible
    // default constructor. The message falls back to the native name while the type is
    // unregistered.
    if (!m_factory)
        throw std::logic_error("component type " + (IsRegistered() ? m_name : m_nativeName) +
                               " cannot be made without arguments");
    return m_factory();
}

// The pointer goes into m_fields, so adding a field or registering the type again can invalidate
// it.
const ComponentType::Field* ComponentType::FindField(std::string_view name) const {
    for (const Field& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The accessors downcast with static_cast, so the component must be an instance of this type;
// nothing here checks that. A builder field converts the value before assigning, so a FieldError
// leaves the member as it was.
void ComponentType::SetField(Component& c, std::string_view name, const FieldValue& value) const {
    const Field* f = FindField(name);
    if (!f) throw FieldError("unknown field '" + std::string(name) + "' of " + m_name);
    f->set(c, value);
}

FieldValue ComponentType::GetField(const Component& c, std::string_view name) const {
    const Field* f = FindField(name);
    if (!f) throw FieldError("unknown field '" + std::string(name) + "' of " + m_name);
    return f->get(c);
}

const ComponentType::Method* ComponentType::FindMethod(std::string_view name) const {
    auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentType::GetMethodNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : m_methods) out.push_back(name);
    return out;
}

// A field with a known name is replaced in place and keeps its position. A type can therefore
// redefine a field after Inherits without listing it twice.
void ComponentType::AddField(Field field) {
    for (Field& f : m_fields) {
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    }
    m_fields.push_back(std::move(field));
}

namespace detail {

// The bounds let callers accept short forms: Vector3 passes 2 and 3, so [1, 2] yields two floats
// and the caller sets z to 0, while [1] throws. Errors describe the whole list, even when one
// element is at fault.
std::vector<float> NumbersOf(const FieldValue& v, std::size_t minCount, std::size_t maxCount, const char* what) {
    if (v.GetKind() != FieldValue::Kind::List) throw FieldError(std::string("expected ") + what + ", got " + v.Describe());
    const auto& list = v.AsList();
    if (list.size() < minCount || list.size() > maxCount)
        throw FieldError(std::string("expected ") + what + ", got " + v.Describe());
    std::vector<float> out;
    out.reserve(list.size());
    for (const FieldValue& e : list) {
        if (!e.IsNumeric()) throw FieldError(std::string("expected ") + what + ", got " + v.Describe());
        out.push_back(static_cast<float>(e.AsNumber()));
    }
    return out;
}

// Widening float to double is exact, so reading the list back through NumbersOf gives the same
// floats.
FieldValue ListOfNumbers(std::initializer_list<float> values) {
    FieldValue::List out;
    out.reserve(values.size());
    for (float f : values) out.emplace_back(static_cast<double>(f));
    return out;
}

// Storing 300 in an unsigned char field ends here, and demangling makes the message name the type
// readably.
void ThrowIntegerRange(long long value, const char* typeName) {
    throw FieldError(Format("{0} is out of range for {1}", value, Demangle(typeName)));
}

}  // namespace detail

void ComponentRegistry::Init(ComponentType& type, std::string nativeName, std::uint32_t callbacks,
                             ComponentType::Factory factory, bool (*isInstance)(const Component&), bool isBehaviour) {
    type.m_nativeName = Demangle(nativeName.c_str());
    type.m_callbacks = callbacks;
    type.m_factory = std::move(factory);
    type.m_isInstance = isInstance;
    // Behaviours get this field even if they never register. The setter's downcast holds because
    // isBehaviour comes from is_base_of.
    if (isBehaviour) {
        type.AddField({"enabled", [](const Component& c) { return FieldValue(c.IsEnabled()); },
                       [](Component& c, const FieldValue& v) { static_cast<Behaviour&>(c).SetEnabled(v.AsBool()); }});
    }
}

void ComponentRegistry::Add(ComponentType& type, std::string name) {
    if (name.empty()) throw std::invalid_argument("a component type needs a name");
    Names& names = TheNames();
    // Held to the end, so the check for a taken name and the insertion act as one step. Both
    // throws come before any change, leaving type and index untouched.
    std::lock_guard lock(names.mutex);
    auto it = names.byName.find(name);
    if (it != names.byName.end() && it->second != &type)
        throw std::invalid_argument("component type name '" + name + "' is taken by " + it->second->m_nativeName);
    // Renaming from "a" to "b" drops "a", so a type is never found under its old name.
    if (type.IsRegistered() && type.m_name != name) names.byName.erase(type.m_name);
    // Registering again starts from the fields every type of its kind has.
    const bool behaviour = type.FindField("enabled") != nullptr;
    // Has to follow the search for "enabled", because clearing removes the field it looks for.
    type.m_fields.clear();
    type.m_methods.clear();
    if (behaviour) {
        type.AddField({"enabled", [](const Component& c) { return FieldValue(c.IsEnabled()); },
                       [](Component& c, const FieldValue& v) { static_cast<Behaviour&>(c).SetEnabled(v.AsBool()); }});
    }
    type.m_name = name;
    names.byName[std::move(name)] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Names& names = TheNames();
    std::lock_guard lock(names.mutex);
    auto it = names.byName.find(name);
    return it == names.byName.end() ? nullptr : it->second;
}

// A snapshot in name order, as the map is sorted.
std::vector<const ComponentType*> ComponentRegistry::GetRegisteredTypes() {
    Names& names = TheNames();
    std::lock_guard lock(names.mutex);
    std::vector<const ComponentType*> out;
    for (const auto& [name, t] : names.byName) out.push_back(t);
    return out;
}

void ComponentRegistry::RegisterSceneTypes() {
    // Later calls do nothing; registering again would discard fields added since. If the lambda
    // throws, the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        Register<Component>("engine.Component");
        Register<Behaviour>("engine.Behaviour");
        Register<Transform>("engine.Transform")
            .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
            .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
            .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale);
        // Inherits copies the base's fields as they stand now, so Transform has to be registered
        // first.
        Register<RectTransform>("engine.RectTransform")
            .Inherits<Transform>()
            .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin)
            .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax)
            .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot)
            .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition)
            .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta)
            .Property("offsetMin", &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin)
            .Property("offsetMax", &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax);
    });
}

}  // namespace engine
