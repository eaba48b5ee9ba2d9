#pragma once
// Component types: one descriptor per C++ component type, made on first use, holding what the engine needs
// without reflection: which lifecycle callbacks the type overrides (so dispatch lists hold only those
// components), a factory, and - once registered under its Lua-visible name - the serialisable fields (read and
// written as FieldValue by templates and clones) and the methods reachable by name (engine messages, CallLater,
// SendMessage).
//
//   engine::ComponentRegistry::Register<Camera>("engine.Camera")
//       .Inherits<Behaviour>()                                     // base fields and methods, registered first
//       .Field("depth", &Camera::depth)                            // data member
//       .Property("fieldOfView", &Camera::GetFieldOfView, &Camera::SetFieldOfView)
//       .Method("Render", &Camera::Render);                        // void () or void (const std::string&)
//
// Field types: bool, integers, enums (as integers), float, double, std::string, Vector2/3/4, Quaternion, Color,
// Rect (lists of numbers), Ref<T> (a reference; a scene object given for a component field means that object's
// component of the type, and the other way round), and std::vector of those.
// Registration happens on the main thread at start-up; lookups are main-thread too.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/SceneObject.h"

namespace engine {

enum class ComponentCallback : std::uint32_t {
    None = 0,
    OnCreate = 1u << 0,
    OnEnable = 1u << 1,
    OnStart = 1u << 2,
    Update = 1u << 3,
    LateUpdate = 1u << 4,
    FixedUpdate = 1u << 5,
    OnDisable = 1u << 6,
    OnDestroy = 1u << 7,
    OnApplicationPause = 1u << 8,
    OnApplicationQuit = 1u << 9,
    OnSceneLoaded = 1u << 10,
    OnPreRender = 1u << 11,
    OnWillRenderObject = 1u << 12,
    OnRenderObject = 1u << 13,
    OnPostRender = 1u << 14,
    OnRenderImage = 1u << 15,
    OnTriggerEnter = 1u << 16,
    OnTriggerStay = 1u << 17,
    OnTriggerExit = 1u << 18,
};

constexpr std::uint32_t operator|(ComponentCallback a, ComponentCallback b) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}

class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Getter = std::function<FieldValue(const Component&)>;
    using Setter = std::function<void(Component&, const FieldValue&)>;
    using Method = std::function<void(Component&, const std::string& argument)>;
    struct Field {
        std::string name;
        Getter get;
        Setter set;
    };

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    // The registered name ("engine.Camera"); empty until the type registers.
    const std::string& GetName() const { return m_name; }
    bool IsRegistered() const { return !m_name.empty(); }
    // Templates may name it, scripts may not (developer tools placed in test scenes by hand).
    bool IsTemplateOnly() const { return m_templateOnly; }
    // The C++ type's name, for messages about unregistered types.
    const std::string& GetNativeName() const { return m_nativeName; }

    std::uint32_t GetCallbacks() const { return m_callbacks; }
    bool Overrides(ComponentCallback c) const { return (m_callbacks & static_cast<std::uint32_t>(c)) != 0; }

    // True when the component is of this type or derives from it.
    bool IsInstance(const Component& c) const { return m_isInstance(c); }

    bool CanCreate() const { return static_cast<bool>(m_factory); }
    // A new, unattached component; throws std::logic_error when the type has no default constructor.
    std::unique_ptr<Component> Create() const;

    const std::vector<Field>& GetFields() const { return m_fields; }
    const Field* FindField(std::string_view name) const;
    // Throws FieldError for an unknown field or a value of the wrong kind.
    void SetField(Component& c, std::string_view name, const FieldValue& value) const;
    FieldValue GetField(const Component& c, std::string_view name) const;

    const Method* FindMethod(std::string_view name) const;
    std::vector<std::string> GetMethodNames() const;

private:
    template <class T>
    friend class ComponentTypeBuilder;
    friend class ComponentRegistry;
    ComponentType() = default;
    void AddField(Field field);

    std::string m_name;
    std::string m_nativeName;
    std::uint32_t m_callbacks = 0;
    Factory m_factory;
    bool (*m_isInstance)(const Component&) = nullptr;
    std::vector<Field> m_fields;
    std::map<std::string, Method, std::less<>> m_methods;
    bool m_templateOnly = false;
};

// Conversion of field types to and from FieldValue.
template <class V, class = void>
struct FieldTraits;

namespace detail {
// A reference given for a field of type T: the object itself, or its counterpart (component <-> scene object).
template <class T>
T* CoerceReference(Object* o) {
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            if (auto* c = so->template GetComponent<T>()) return c;
        }
    } else if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->GetSceneObject();
    }
    throw FieldError(std::string("a reference to ") + o->TypeName() + " '" + o->GetName() +
                     "' does not fit this field");
}
std::vector<float> NumbersOf(const FieldValue& v, std::size_t minCount, std::size_t maxCount, const char* what);
FieldValue ListOfNumbers(std::initializer_list<float> values);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static FieldValue To(bool v) { return v; }
    static bool From(const FieldValue& v) { return v.AsBool(); }
};
template <class V>
struct FieldTraits<V, std::enable_if_t<(std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>>> {
    static FieldValue To(V v) { return static_cast<long long>(v); }
    static V From(const FieldValue& v);
};
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static FieldValue To(V v) { return static_cast<double>(v); }
    static V From(const FieldValue& v) { return static_cast<V>(v.AsNumber()); }
};
template <>
struct FieldTraits<std::string> {
    static FieldValue To(const std::string& v) { return v; }
    static std::string From(const FieldValue& v) { return v.AsString(); }
};
template <>
struct FieldTraits<Vector2> {
    static FieldValue To(Vector2 v) { return detail::ListOfNumbers({v.x, v.y}); }
    static Vector2 From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 2, 2, "a vector of 2 numbers");
        return {n[0], n[1]};
    }
};
template <>
struct FieldTraits<Vector3> {
    static FieldValue To(Vector3 v) { return detail::ListOfNumbers({v.x, v.y, v.z}); }
    static Vector3 From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 2, 3, "a vector of 3 numbers");
        return {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
};
template <>
struct FieldTraits<Vector4> {
    static FieldValue To(Vector4 v) { return detail::ListOfNumbers({v.x, v.y, v.z, v.w}); }
    static Vector4 From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 2, 4, "a vector of 4 numbers");
        return {n[0], n[1], n.size() > 2 ? n[2] : 0.0f, n.size() > 3 ? n[3] : 0.0f};
    }
};
template <>
struct FieldTraits<Quaternion> {
    static FieldValue To(Quaternion q) { return detail::ListOfNumbers({q.x, q.y, q.z, q.w}); }
    static Quaternion From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 4, 4, "a quaternion of 4 numbers");
        return {n[0], n[1], n[2], n[3]};
    }
};
template <>
struct FieldTraits<Color> {
    static FieldValue To(Color c) { return detail::ListOfNumbers({c.r, c.g, c.b, c.a}); }
    // [r, g, b] means opaque.
    static Color From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 3, 4, "a colour of 4 numbers");
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
};
template <>
struct FieldTraits<Rect> {
    static FieldValue To(Rect r) { return detail::ListOfNumbers({r.x, r.y, r.width, r.height}); }
    static Rect From(const FieldValue& v) {
        const auto n = detail::NumbersOf(v, 4, 4, "a rectangle of 4 numbers");
        return {n[0], n[1], n[2], n[3]};
    }
};
template <class T>
struct FieldTraits<Ref<T>> {
    static FieldValue To(const Ref<T>& r) { return Ref<Object>(r.Get()); }
    static Ref<T> From(const FieldValue& v) {
        if (v.IsNull()) return {};
        return Ref<T>(detail::CoerceReference<T>(v.AsObject().Get()));
    }
};
template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldValue To(const std::vector<E>& list) {
        FieldValue::List out;
        out.reserve(list.size());
        for (const auto& e : list) out.push_back(FieldTraits<E>::To(e));
        return out;
    }
    static std::vector<E> From(const FieldValue& v) {
        std::vector<E> out;
        if (v.IsNull()) return out;
        for (const auto& e : v.AsList()) out.push_back(FieldTraits<E>::From(e));
        return out;
    }
};

namespace detail {
[[noreturn]] void ThrowIntegerRange(long long value, const char* typeName);
}

template <class V>
V FieldTraits<V, std::enable_if_t<(std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>>>::From(
    const FieldValue& v) {
    const std::int64_t n = v.AsInt();
    using U = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
    if constexpr (std::is_unsigned_v<U>) {
        if (n < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<U>::max()))
            detail::ThrowIntegerRange(n, typeid(V).name());
    } else {
        if (n < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
            n > static_cast<std::int64_t>(std::numeric_limits<U>::max()))
            detail::ThrowIntegerRange(n, typeid(V).name());
    }
    return static_cast<V>(n);
}

// Fills a type's descriptor at registration.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

    // Object templates find the type by name; Lua's component type arguments do not.
    ComponentTypeBuilder& TemplateOnly() {
        m_type.m_templateOnly = true;
        return *this;
    }

    // Copies the fields and methods of a base type registered earlier.
    template <class Base>
    ComponentTypeBuilder& Inherits();

    template <class V>
    ComponentTypeBuilder& Field(std::string name, V T::*member) {
        m_type.AddField({std::move(name),
                         [member](const Component& c) {
                             return FieldTraits<V>::To(static_cast<const T&>(c).*member);
                         },
                         [member](Component& c, const FieldValue& v) {
                             static_cast<T&>(c).*member = FieldTraits<V>::From(v);
                         }});
        return *this;
    }

    // getter: V (T::*)() const or any callable taking const T&; setter: void (T::*)(V) or a callable (T&, V).
    template <class G, class S>
    ComponentTypeBuilder& Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        m_type.AddField({std::move(name),
                         [getter](const Component& c) {
                             return FieldTraits<V>::To(std::invoke(getter, static_cast<const T&>(c)));
                         },
                         [setter](Component& c, const FieldValue& v) {
                             std::invoke(setter, static_cast<T&>(c), FieldTraits<V>::From(v));
                         }});
        return *this;
    }

    // fn: void (T::*)(), void (T::*)(const std::string&) or a callable taking (T&) or (T&, const std::string&).
    template <class F>
    ComponentTypeBuilder& Method(std::string name, F fn) {
        ComponentType::Method m;
        if constexpr (std::is_invocable_v<F, T&, const std::string&>) {
            m = [fn](Component& c, const std::string& arg) { std::invoke(fn, static_cast<T&>(c), arg); };
        } else {
            static_assert(std::is_invocable_v<F, T&>, "a method takes no argument or one text");
            m = [fn](Component& c, const std::string&) { std::invoke(fn, static_cast<T&>(c)); };
        }
        m_type.m_methods[std::move(name)] = std::move(m);
        return *this;
    }

    ComponentType& Type() { return m_type; }

private:
    ComponentType& m_type;
};

class ComponentRegistry {
public:
    // The descriptor of T, made on first use (registered or not).
    template <class T>
    static ComponentType& TypeOf();

    // Gives T its name and starts filling its fields and methods; registering again replaces them.
    // Throws std::invalid_argument when another type holds the name.
    template <class T>
    static ComponentTypeBuilder<T> Register(std::string name) {
        ComponentType& t = TypeOf<T>();
        Add(t, std::move(name));
        return ComponentTypeBuilder<T>(t);
    }

    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> GetRegisteredTypes();

    // The engine's own types (Transform, RectTransform, Behaviour); the player calls it, it is idempotent.
    static void RegisterSceneTypes();

private:
    static void Add(ComponentType& type, std::string name);
    static void Init(ComponentType& type, std::string nativeName, std::uint32_t callbacks,
                     ComponentType::Factory factory, bool (*isInstance)(const Component&), bool isBehaviour);
};

namespace detail {
template <class T>
constexpr std::uint32_t DetectCallbacks() {
    using C = Component;
    std::uint32_t f = 0;
    auto flag = [](ComponentCallback c) { return static_cast<std::uint32_t>(c); };
    if constexpr (!std::is_same_v<decltype(&T::OnCreate), void (C::*)()>) f |= flag(ComponentCallback::OnCreate);
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (C::*)()>) f |= flag(ComponentCallback::OnEnable);
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (C::*)()>) f |= flag(ComponentCallback::OnStart);
    if constexpr (!std::is_same_v<decltype(&T::Update), void (C::*)()>) f |= flag(ComponentCallback::Update);
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (C::*)()>) f |= flag(ComponentCallback::LateUpdate);
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (C::*)()>)
        f |= flag(ComponentCallback::FixedUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (C::*)()>) f |= flag(ComponentCallback::OnDisable);
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (C::*)()>) f |= flag(ComponentCallback::OnDestroy);
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (C::*)(bool)>)
        f |= flag(ComponentCallback::OnApplicationPause);
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (C::*)()>)
        f |= flag(ComponentCallback::OnApplicationQuit);
    if constexpr (!std::is_same_v<decltype(&T::OnSceneLoaded), void (C::*)(const Scene&)>)
        f |= flag(ComponentCallback::OnSceneLoaded);
    if constexpr (!std::is_same_v<decltype(&T::OnPreRender), void (C::*)()>) f |= flag(ComponentCallback::OnPreRender);
    if constexpr (!std::is_same_v<decltype(&T::OnWillRenderObject), void (C::*)()>)
        f |= flag(ComponentCallback::OnWillRenderObject);
    if constexpr (!std::is_same_v<decltype(&T::OnRenderObject), void (C::*)()>)
        f |= flag(ComponentCallback::OnRenderObject);
    if constexpr (!std::is_same_v<decltype(&T::OnPostRender), void (C::*)()>) f |= flag(ComponentCallback::OnPostRender);
    if constexpr (!std::is_same_v<decltype(&T::OnRenderImage), void (C::*)(RenderTexture*, RenderTexture*)>)
        f |= flag(ComponentCallback::OnRenderImage);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (C::*)(Collider*)>)
        f |= flag(ComponentCallback::OnTriggerEnter);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (C::*)(Collider*)>)
        f |= flag(ComponentCallback::OnTriggerStay);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (C::*)(Collider*)>)
        f |= flag(ComponentCallback::OnTriggerExit);
    return f;
}
}  // namespace detail

template <class T>
ComponentType& ComponentRegistry::TypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "not a component type");
    static ComponentType* type = [] {
        static ComponentType t;
        ComponentType::Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            factory = [] { return std::unique_ptr<Component>(new T()); };
        }
        Init(t, typeid(T).name(), detail::DetectCallbacks<T>(), std::move(factory),
             [](const Component& c) {
                 if constexpr (std::is_same_v<T, Component>) {
                     (void)c;
                     return true;
                 } else {
                     return dynamic_cast<const T*>(&c) != nullptr;
                 }
             },
             std::is_base_of_v<Behaviour, T>);
        return &t;
    }();
    return *type;
}

template <class T>
template <class Base>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Inherits() {
    static_assert(std::is_base_of_v<Base, T>, "Inherits needs a base type");
    const ComponentType& base = ComponentRegistry::TypeOf<Base>();
    for (const auto& f : base.GetFields()) m_type.AddField(f);
    for (const auto& [name, m] : base.m_methods) m_type.m_methods[name] = m;
    return *this;
}

template <class T>
ComponentType& TypeOfComponent() {
    return ComponentRegistry::TypeOf<T>();
}

}  // namespace engine
