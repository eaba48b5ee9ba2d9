#pragma once
// Object identity and weak handles.
//
// Every engine object (scene objects, components, assets) derives from engine::Object. The engine owns them;
// code holds engine::Ref<T>, which reads as none once the object is destroyed - whether it was freed (scene
// objects, components) or only marked destroyed while shared owners keep its memory (unloaded assets).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; outlives the object.
struct ObjectControl {
    Object* object = nullptr;  // null once the object is freed
    bool destroyed = false;    // set by Object::MarkDestroyed or the destructor
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process lifetime, never reused.
    std::int64_t GetInstanceID() const { return m_instanceId; }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // True from the moment the object is destroyed (or marked destroyed) on.
    bool IsDestroyed() const { return m_control->destroyed; }

    // Makes every handle read as none while the memory stays alive for its current owners.
    void MarkDestroyed() { m_control->destroyed = true; }

    // The registered type name as Lua and templates see it ("engine.Camera"); overridden by bound types.
    virtual const char* TypeName() const { return "engine.Object"; }

    const std::shared_ptr<detail::ObjectControl>& Control() const { return m_control; }

private:
    std::shared_ptr<detail::ObjectControl> m_control;
    std::int64_t m_instanceId;
    std::string m_name;
};

// A weak handle: reads as none after the object is destroyed. Comparable, hashable by identity.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object) m_control = static_cast<const Object*>(object)->Control();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!m_control || m_control->destroyed || !m_control->object) return nullptr;
        return m_ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    // Identity comparison; two handles to one destroyed object still compare equal to each other.
    bool operator==(const Ref& other) const { return m_ptr == other.m_ptr && m_control == other.m_control; }
    bool operator==(std::nullptr_t) const { return IsNull(); }

    // Handle of a derived type, none if the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // The raw pointer even when destroyed; only for identity (hashing, lookup), never to dereference.
    const void* Identity() const { return m_ptr; }

private:
    std::shared_ptr<detail::ObjectControl> m_control;
    T* m_ptr = nullptr;
};

// Null for none and for destroyed objects.
template <class T>
bool IsNull(const Ref<T>& ref) {
    return ref.IsNull();
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Identity()); }
};
