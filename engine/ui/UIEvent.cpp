/*
 * Finds the method of a persistent call by name at the moment it is invoked, and converts such
 * calls to and from the list form used in templates. From checks the list's shape and the kind of
 * target, but not that the method exists; an unknown name surfaces only when InvokePersistentCall
 * logs it.
 */
#include "engine/ui/UIEvent.h"

#include "engine/base/Debug.h"

namespace engine {

namespace detail {
void InvokePersistentCall(const PersistentCall& call, const std::string& text) {
    Object* target = call.target.Get();
    if (!target) return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        if (object->IsPendingDestroy()) return;
        // The first component in list order whose type has the method takes the call; later ones
        // with the same method are not called.
        for (Component* c : object->GetAllComponents()) {
            if (const ComponentType::Method* m = c->GetType().FindMethod(call.method)) {
                (*m)(*c, text);
                return;
            }
        }
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->IsPendingDestroy()) return;
        if (const ComponentType::Method* m = component->GetType().FindMethod(call.method)) {
            (*m)(*component, text);
            return;
        }
    }
    Debug::LogError(std::string("UIEvent: ") + target->TypeName() + " '" + target->GetName() + "' has no method '" +
                    call.method + "'");
}
}  // namespace detail

FieldValue FieldTraits<PersistentCall>::To(const PersistentCall& c) {
    FieldValue::List list{FieldValue(Ref<Object>(c.target.Get())), FieldValue(c.method)};
    // Left out when empty: the call is then written as two elements and reads back with the
    // default empty argument.
    if (!c.argument.empty()) list.emplace_back(c.argument);
    return list;
}

PersistentCall FieldTraits<PersistentCall>::From(const FieldValue& v) {
    const FieldValue::List& list = v.AsList();
    if (list.size() < 2 || list.size() > 3)
        throw FieldError("a persistent call is [target, method] or [target, method, argument], got " + v.Describe());
    PersistentCall c;
    // A null target is accepted; the call loads and does nothing when invoked.
    if (!list[0].IsNull()) {
        c.target = list[0].AsObject();
        Object* o = c.target.Get();
        if (o && !dynamic_cast<Component*>(o) && !dynamic_cast<SceneObject*>(o))
            throw FieldError(std::string("a persistent call targets a scene object or a component, not ") +
                             o->TypeName());
    }
    c.method = list[1].AsString();
    if (c.method.empty()) throw FieldError("a persistent call needs a method name");
    if (list.size() == 3) c.argument = list[2].AsString();
    return c;
}

}  // namespace engine
