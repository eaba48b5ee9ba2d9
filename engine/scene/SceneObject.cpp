/*
 * Creates, finds, clones and destroys scene objects and their components. New objects come from
 * Player::NewObject, which puts them in the player's table and among the active scene's roots;
 * components enter through Attach, which starts their lifecycle at once or parks them in the open
 * creation batch. Cloning builds a whole tree inside such a batch, copies the fields, and then
 * lets the batch run the callbacks. Destruction either marks and queues its target or has the
 * player remove it immediately. Callbacks may destroy what is being worked on, so code that
 * continues after them holds Refs and checks them again.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

// Defined in this source file alone, so code elsewhere cannot make one. That keeps the constructor
// closed to others although it is public, as std::make_unique needs it to be.
struct SceneObject::Key {
    explicit Key() = default;
};

// Wires the transform by hand, because Attach treats a transform as a request about the existing
// one. It has to be the first component pushed: MakeRectTransform replaces slot 0. It is marked as
// created here without an OnCreate call.
SceneObject::SceneObject(const Key&, std::string name, bool rectTransform) {
    SetName(std::move(name));
    std::unique_ptr<Transform> t(rectTransform ? new RectTransform() : new Transform());
    t->m_object = this;
    t->m_type = rectTransform ? &ComponentRegistry::TypeOf<RectTransform>() : &ComponentRegistry::TypeOf<Transform>();
    t->m_callbacks = t->m_type->GetCallbacks();
    t->m_created = true;
    t->SetName(GetName());
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* Player::NewObject(std::string name, bool rect) {
    auto owned = std::make_unique<SceneObject>(SceneObject::Key{}, std::move(name), rect);
    SceneObject* o = owned.get();
    // Read before the push, so it is the slot the object is about to take.
    o->m_playerIndex = static_cast<std::int32_t>(m_objects.size());
    m_objects.push_back(std::move(owned));
    Register(*o->m_transform);
    // A new object starts as a root; callers wanting a parent move it afterwards, as Cloner::Node
    // does.
    o->m_scene = m_activeScene.get();
    m_activeScene->m_roots.push_back(o->m_transform);
    return o;
}

SceneObject* SceneObject::Create(std::string name) {
    return Player::Current().NewObject(std::move(name), false);
}

SceneObject* SceneObject::CreateUI(std::string name) {
    return Player::Current().NewObject(std::move(name), true);
}

RectTransform* SceneObject::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(m_transform);
}

// Swaps the transform in place and returns the present one if it is already a RectTransform.
// Pointers to the old plain Transform no longer refer to this object's transform afterwards.
RectTransform* SceneObject::MakeRectTransform() {
    if (RectTransform* r = GetRectTransform()) return r;
    if (m_pendingDestroy) throw std::logic_error("'" + GetName() + "' is being destroyed");
    Player& p = Player::Current();
    Player::DispatchScope scope(p);
    Transform* old = m_transform;
    auto owned = std::make_unique<RectTransform>();
    RectTransform* r = owned.get();
    r->m_object = this;
    r->m_type = &ComponentRegistry::TypeOf<RectTransform>();
    r->m_created = true;
    r->SetName(GetName());
    r->m_localPosition = old->m_localPosition;
    r->m_localRotation = old->m_localRotation;
    r->m_localScale = old->m_localScale;
    r->m_parent = old->m_parent;
    r->m_children = std::move(old->m_children);
    old->m_children.clear();
    // The children still point at the old transform, so their parent links are redirected to the
    // new one.
    for (Transform* c : r->m_children) c->m_parent = r;
    // Overwriting the slot, rather than erasing and appending, is what keeps the sibling index.
    for (Transform*& slot : old->SiblingList())
        if (slot == old) slot = r;
    // The old transform has to outlive the swap, as Unlist and MarkDestroyed still use it. It then
    // moves to m_detachedComponents instead of being freed here, so a caller further up the stack
    // that is still using it does not lose its memory at this point.
    std::unique_ptr<Component> oldOwned = std::move(m_components[0]);
    m_components[0] = std::move(owned);
    m_transform = r;
    p.Register(*r);
    p.Unlist(*old);
    old->MarkDestroyed();
    --p.m_componentCount;
    p.m_detachedComponents.push_back(std::move(oldOwned));
    // The kept local position gives the anchored position.
    static_cast<Transform*>(r)->LocalPositionChanged();
    return r;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Only m_activeSelf has changed so far, so the second argument is the hierarchy state from
    // before the call.
    Player::Current().ActivationChanged(*this, m_activeInHierarchy);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
    m_layer = layer;
}

// Asks the root because a child's own m_scene can be out of date: KeepAcrossLoads, for one,
// updates the root's alone.
Scene* SceneObject::GetScene() const {
    return m_transform->GetRoot()->GetSceneObject()->m_scene;
}

// The common entry for components added by type, by name or by a clone. It takes ownership, links
// the component to this object and registers it with the player before any callback can run. An
// object that is destroyed or about to be throws instead.
Component* SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Player& p = Player::Current();
    if (m_freed || IsDestroyed()) throw std::logic_error("cannot add a component to a destroyed object");
    if (m_pendingDestroy)
        throw std::logic_error("cannot add " + type.GetNativeName() + " to '" + GetName() + "': it is being destroyed");
    // The instance passed in is dropped here in either case; the caller gets the object's own
    // transform back.
    if (dynamic_cast<Transform*>(component.get())) {
        // An object has exactly one transform; asking for a RectTransform turns it into a UI node.
        if (dynamic_cast<RectTransform*>(component.get())) return MakeRectTransform();
        return m_transform;
    }
    Component* c = component.get();
    c->m_object = this;
    c->m_type = &type;
    c->m_callbacks = type.GetCallbacks();
    c->SetName(GetName());
    m_components.push_back(std::move(component));
    p.Register(*c);
    // With a batch open no callback runs yet; CreationBatch::Finish picks the component up from
    // this list.
    if (p.m_batchDepth > 0) {
        p.m_batch.emplace_back(c);
        return c;
    }
    // OnCreate or OnEnable may remove the component again, and then the Ref gives null instead of
    // a dangling pointer.
    Ref<Component> alive(c);
    p.StartLifecycle(*c);
    return alive.Get();
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    if (!type.CanCreate())
        throw std::invalid_argument("component type " + (type.IsRegistered() ? type.GetName() : type.GetNativeName()) +
                                    " cannot be added by type");
    return Attach(type.Create(), type);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) throw std::invalid_argument("unknown component type '" + std::string(typeName) + "'");
    return AddComponent(*type);
}

void SceneObject::RemoveComponent(Component* component) {
    if (!component) return;
    if (component->GetSceneObject() != this)
        throw std::invalid_argument("RemoveComponent: the component is not on '" + GetName() + "'");
    // Checked here so that the error is std::invalid_argument; DestroyNow would throw a plain
    // std::logic_error.
    if (component == m_transform)
        throw std::invalid_argument("RemoveComponent: the transform of '" + GetName() + "' cannot be removed");
    DestroyNow(component);
}

// Returns the first match in the order of addition. A component pending destruction counts as
// gone, so a replacement added in the same frame is the one found.
Component* SceneObject::GetComponent(const ComponentType& type) const {
    for (const auto& c : m_components)
        if (!c->m_pendingDestroy && type.IsInstance(*c)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

std::vector<Component*> SceneObject::GetComponents(const ComponentType& type) const {
    std::vector<Component*> out;
    for (const auto& c : m_components)
        if (!c->m_pendingDestroy && type.IsInstance(*c)) out.push_back(c.get());
    return out;
}

std::vector<Component*> SceneObject::GetAllComponents() const {
    std::vector<Component*> out;
    out.reserve(m_components.size());
    for (const auto& c : m_components)
        if (!c->m_pendingDestroy) out.push_back(c.get());
    return out;
}

namespace {
// Depth first in child order; stops when visit returns true.
template <class F>
bool Walk(const SceneObject& o, bool includeInactive, F&& visit) {
    // Cuts off the whole subtree, not just this node. For an inactive node nothing is lost, as its
    // descendants are inactive in the hierarchy too.
    if (o.IsPendingDestroy() || (!includeInactive && !o.IsActiveInHierarchy())) return false;
    if (visit(o)) return true;
    for (Transform* t : o.GetTransform()->GetChildren())
        if (Walk(*t->GetSceneObject(), includeInactive, visit)) return true;
    return false;
}
}  // namespace

Component* SceneObject::GetComponentInChildren(const ComponentType& type, bool includeInactive) const {
    Component* found = nullptr;
    // The assignment doubles as the stop signal: the first non-null result ends the walk.
    Walk(*this, includeInactive, [&](const SceneObject& o) { return (found = o.GetComponent(type)) != nullptr; });
    return found;
}

std::vector<Component*> SceneObject::GetComponentsInChildren(const ComponentType& type, bool includeInactive) const {
    std::vector<Component*> out;
    Walk(*this, includeInactive, [&](const SceneObject& o) {
        for (Component* c : o.GetComponents(type)) out.push_back(c);
        return false;
    });
    return out;
}

Component* SceneObject::GetComponentInParent(const ComponentType& type, bool includeInactive) const {
    for (const Transform* t = m_transform; t; t = t->GetParent()) {
        const SceneObject* o = t->GetSceneObject();
        // Skips this object but goes on upwards, unlike Walk: an inactive object can still have
        // active ancestors.
        if (o->m_pendingDestroy || (!includeInactive && !o->m_activeInHierarchy)) continue;
        if (Component* c = o->GetComponent(type)) return c;
    }
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponentsInParent(const ComponentType& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (const Transform* t = m_transform; t; t = t->GetParent()) {
        const SceneObject* o = t->GetSceneObject();
        if (o->m_pendingDestroy || (!includeInactive && !o->m_activeInHierarchy)) continue;
        for (Component* c : o->GetComponents(type)) out.push_back(c);
    }
    return out;
}

// Active and enabled states are not checked, so components on inactive objects get the call too.
// An exception from a method leaves this function, and the remaining components are not called.
bool SceneObject::SendMessage(std::string_view method, const std::string& argument) {
    // A called method may add or remove components, which would invalidate iteration over
    // m_components. The copy avoids that; components added meanwhile are not called, and removed
    // ones read as null.
    std::vector<Ref<Component>> comps;
    for (const auto& c : m_components) comps.emplace_back(c.get());
    bool any = false;
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || c->m_pendingDestroy) continue;
        if (const ComponentType::Method* h = c->m_type->FindMethod(method)) {
            any = true;
            (*h)(*c, argument);
        }
    }
    return any;
}

namespace {
// Visits the active scene's roots before the persistent ones. A true result from f ends the visit
// across both scenes, not just the current one.
template <class F>
void ForEachRoot(F&& f) {
    Player& p = Player::Current();
    for (Scene* scene : {&p.GetActiveScene(), &p.GetPersistentScene()}) {
        for (SceneObject* root : scene->GetRootGameObjects())
            if (f(*root)) return;
    }
}
}  // namespace

// Splits the argument at its first slash: "/A/B/C" sets rooted, with first "A" and rest "B/C".
// "A/" leaves rest empty and so finds A itself, while "/" and "//A" leave first empty and give
// null.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    if (first.empty()) return nullptr;
    SceneObject* found = nullptr;
    auto match = [&](const SceneObject& o) {
        if (o.GetName() != first) return false;
        if (rest.empty()) {
            found = const_cast<SceneObject*>(&o);
            return true;
        }
        // An object with the right name but without an active object at the rest of the path is no
        // match, so the search goes on to the next object of that name.
        Transform* t = o.GetTransform()->Find(rest);
        if (t && t->GetSceneObject()->IsActiveInHierarchy()) {
            found = t->GetSceneObject();
            return true;
        }
        return false;
    };
    ForEachRoot([&](SceneObject& root) {
        // Tests the roots alone. The active check that Walk would make is needed here; roots
        // pending destruction were already left out by GetRootGameObjects.
        if (rooted) return root.IsActiveInHierarchy() && match(root);
        return Walk(root, false, match);
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    ForEachRoot([&](SceneObject& root) {
        return Walk(root, false, [&](const SceneObject& o) {
            if (o.CompareTag(tag)) found = const_cast<SceneObject*>(&o);
            return found != nullptr;
        });
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachRoot([&](SceneObject& root) {
        Walk(root, false, [&](const SceneObject& o) {
            if (o.CompareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
            return false;
        });
        // False keeps ForEachRoot going, so matches from both scenes are gathered.
        return false;
    });
    return out;
}

// Scans the player's global component list instead of the scene trees, so hierarchy position plays
// no part in which match comes first. Slots in that list can be null, hence the check before use.
Component* SceneObject::FindObjectOfType(const ComponentType& type, bool includeInactive) {
    for (Component* c : Player::Current().m_lists[Component::kAll]) {
        if (c && !c->m_pendingDestroy && (includeInactive || c->m_object->m_activeInHierarchy) && type.IsInstance(*c))
            return c;
    }
    return nullptr;
}

std::vector<Component*> SceneObject::FindObjectsOfType(const ComponentType& type, bool includeInactive) {
    std::vector<Component*> out;
    for (Component* c : Player::Current().m_lists[Component::kAll]) {
        if (c && !c->m_pendingDestroy && (includeInactive || c->m_object->m_activeInHierarchy) && type.IsInstance(*c))
            out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Destroying

void Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    auto* so = dynamic_cast<SceneObject*>(object);
    auto* c = so ? nullptr : dynamic_cast<Component*>(object);
    if (c && dynamic_cast<Transform*>(c))
        throw std::logic_error("a transform cannot be destroyed; destroy its object '" + c->GetName() + "'");
    if (c && !c->GetSceneObject()) return;  // never attached
    Player* p = Player::TryCurrent();
    // An object that is neither a scene object nor a component needs no frame end to wait for, so
    // it can be marked even without a player. Scene objects and components cannot, and throw
    // below.
    if (!so && !c && !p) {
        object->MarkDestroyed();
        return;
    }
    if (!p) throw std::logic_error("no engine::Player exists");
    p->RequestDestroy(*object, delay);
}

void Player::RequestDestroy(Object& object, float delay) {
    // Stores the due time on the player's clock: a delay of 2 at time 10 is due at 12. The Ref
    // allows for the object being destroyed by other means before then. Zero and negative delays
    // fall through to the queue for this frame.
    if (delay > 0) {
        m_delayedDestroys.push_back({Ref<Object>(&object), m_time + delay});
        return;
    }
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        // A second request stops here, so an object enters the queue once.
        if (so->m_pendingDestroy) return;
        // Marking happens now although removal waits, so lookups stop returning the object
        // straight away.
        MarkPending(*so);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->m_pendingDestroy) return;
        MarkPending(*c);
    } else {
        object.MarkDestroyed();
        return;
    }
    m_pendingDestroys.emplace_back(&object);
}

// Does not turn away an object that Destroy has already queued. A component that was never
// attached is ignored, and an object of another kind is just marked destroyed.
void DestroyNow(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        Player::Current().DestroyObjectNow(*so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw std::logic_error("a transform cannot be destroyed; destroy its object '" + c->GetName() + "'");
        if (c->GetSceneObject()) Player::Current().DestroyComponentNow(*c);
    } else {
        object->MarkDestroyed();
    }
}

void DontDestroyOnLoad(Object* object) {
    if (!object || object->IsDestroyed()) return;
    SceneObject* so = dynamic_cast<SceneObject*>(object);
    // A component stands for the object it is on; anything without a scene object is ignored.
    if (!so) {
        if (auto* c = dynamic_cast<Component*>(object)) so = c->GetSceneObject();
    }
    if (so) Player::Current().KeepAcrossLoads(*so);
}

// Moves the whole tree, whichever node was passed, because the scene is recorded at the root. A
// root that is already persistent or has no scene is left as it is.
void Player::KeepAcrossLoads(SceneObject& o) {
    SceneObject* root = o.GetTransform()->GetRoot()->GetSceneObject();
    Scene* kept = m_persistentScene.get();
    if (root->m_scene == kept || !root->m_scene) return;
    auto& roots = root->m_scene->m_roots;
    // The m_roots entry and m_scene have to change together: this search relies on the root being
    // listed in the scene that m_scene names.
    roots.erase(std::find(roots.begin(), roots.end(), root->GetTransform()));
    root->m_scene = kept;
    kept->m_roots.push_back(root->GetTransform());
}

// ---------------------------------------------------------------------------------------------------------------
// Creation batches and clones

CreationBatch::CreationBatch() : m_player(&Player::Current()) {
    // While the depth is above zero, Attach holds components back instead of starting them.
    ++m_player->m_batchDepth;
}

CreationBatch::~CreationBatch() {
    Finish();
}

void CreationBatch::Finish() {
    // Finish may be called explicitly and again by the destructor; without this flag the depth
    // would drop twice for one batch.
    if (m_finished) return;
    m_finished = true;
    Player& p = *m_player;
    // An inner batch ends here, leaving its components in the shared list for the outermost one.
    if (--p.m_batchDepth > 0) return;
    // Taken out of the player before any callback runs, since OnCreate may itself add components
    // or open another batch. The depth is zero by now, so components added directly from a
    // callback start their lifecycle at once.
    std::vector<Ref<Component>> batch = std::move(p.m_batch);
    p.m_batch.clear();
    Player::DispatchScope scope(p);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c || c->m_pendingDestroy) continue;
        c->m_created = true;
        if (c->m_callbacks & static_cast<std::uint32_t>(ComponentCallback::OnCreate))
            detail::Guarded([c] { c->OnCreate(); });
    }
    // A second pass, so that OnEnable runs after the OnCreate round over the batch is finished.
    // CanEnable is asked only now because an OnCreate may have changed what should be enabled.
    for (auto& r : batch) {
        Component* c = r.Get();
        if (c && Player::CanEnable(*c)) p.NotifyEnabled(*c);
    }
}

namespace detail {

// Copies an object tree in two phases: Node builds the objects and components, then CopyFields
// fills them in. The split is needed because a field may refer to an object that is cloned later;
// the map from originals to copies is complete only after the first phase.
struct Cloner {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // Clones one object and recurses into its children, parent before child. Children keep their
    // names; the "(Clone)" suffix comes from the caller and reaches the top object alone.
    SceneObject* Node(const SceneObject& src, Transform* parent, std::string name) {
        Player& p = Player::Current();
        SceneObject* dst = p.NewObject(std::move(name), src.GetRectTransform() != nullptr);
        dst->m_layer = src.m_layer;
        dst->m_tag = src.m_tag;
        Transform* st = src.GetTransform();
        Transform* dt = dst->GetTransform();
        if (parent) dt->SetParent(parent, false);
        dst->m_activeSelf = src.m_activeSelf;
        const SceneObject* parentObj = parent ? parent->GetSceneObject() : nullptr;
        // Written directly rather than through SetActive, so no activation change is announced
        // while the tree is half built. An object active itself under an inactive parent gets
        // false.
        dst->m_activeInHierarchy = (parentObj ? parentObj->m_activeInHierarchy : true) && src.m_activeSelf;
        dt->m_localRotation = st->m_localRotation;
        dt->m_localScale = st->m_localScale;
        if (const RectTransform* sr = src.GetRectTransform()) {
            RectTransform* dr = dst->GetRectTransform();
            // The parent was set above, so these setters place the node against the cloned
            // parent's rectangle. The anchored position comes last and settles x, y and z with the
            // other values in place.
            dr->SetAnchorMin(sr->GetAnchorMin());
            dr->SetAnchorMax(sr->GetAnchorMax());
            dr->SetPivot(sr->GetPivot());
            dr->SetSizeDelta(sr->GetSizeDelta());
            dr->SetAnchoredPosition3D(sr->GetAnchoredPosition3D());
        } else {
            dt->m_localPosition = st->m_localPosition;
        }
        map[&src] = dst;
        // The transform gets its own entry, so fields that refer to a transform rather than its
        // object are redirected too.
        map[st] = dt;
        for (const auto& c : src.m_components) {
            if (c.get() == st || c->IsPendingDestroy()) continue;
            const ComponentType& type = c->GetType();
            // The clone goes on without this component. References to it find no entry in the map
            // and keep pointing at the original.
            if (!type.CanCreate()) {
                Debug::LogError("Instantiate: " + type.GetNativeName() + " on '" + src.GetName() +
                                "' cannot be copied");
                continue;
            }
            Component* nc = dst->Attach(type.Create(), type);
            // Set while the batch is still open, so a disabled original gives a copy that is
            // already disabled when Finish decides on OnEnable.
            nc->m_enabled = c->m_enabled;
            map[c.get()] = nc;
            pairs.emplace_back(c.get(), nc);
        }
        const std::vector<Transform*> children = st->GetChildren();
        for (Transform* child : children) {
            const SceneObject* co = child->GetSceneObject();
            if (!co->IsPendingDestroy()) Node(*co, dt, co->GetName());
        }
        return dst;
    }

    // Redirects references into the original tree to their copies. Null references and those to
    // objects outside the tree stay as they are, and lists are handled element by element, nested
    // ones included.
    FieldValue Remap(const FieldValue& v) const {
        if (v.GetKind() == FieldValue::Kind::Object) {
            const Object* o = v.AsObject().Get();
            auto it = o ? map.find(o) : map.end();
            return it == map.end() ? v : FieldValue(Ref<Object>(it->second));
        }
        if (v.GetKind() == FieldValue::Kind::List) {
            FieldValue::List out;
            for (const FieldValue& e : v.AsList()) out.push_back(Remap(e));
            return out;
        }
        return v;
    }

    void CopyFields() const {
        for (const auto& [src, dst] : pairs) {
            const ComponentType& type = src->GetType();
            for (const auto& f : type.GetFields()) {
                // Guarded per field, so one that fails is logged and the others are still copied.
                try {
                    f.set(*dst, Remap(f.get(*src)));
                } catch (const std::exception& e) {
                    Debug::LogError("Instantiate: field '" + f.name + "' of " + type.GetName() + " on '" +
                                    src->GetName() + "': " + e.what());
                }
            }
        }
    }

    // Order matters here: build, parent, pose, copy fields, then run callbacks. The copied values
    // are therefore in place when OnCreate runs.
    static SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation, const Component* wanted,
                              Component** counterpart) {
        Player& p = Player::Current();
        Player::DispatchScope scope(p);
        CreationBatch batch;
        Cloner cloner;
        // Built without a parent at first. If the parent lies inside the original, attaching the
        // clone early would make the walk come across the clone itself.
        SceneObject* root = cloner.Node(original, nullptr, original.GetName() + "(Clone)");
        Transform* rt = root->GetTransform();
        const Transform* ot = original.GetTransform();
        if (!parent) {
            // The original may sit under a parent that the clone lacks, so its world pose is taken
            // over instead of the local one.
            rt->SetPositionAndRotation(ot->GetPosition(), ot->GetRotation());
        } else if (worldPositionStays) {
            rt->SetPositionAndRotation(ot->GetPosition(), ot->GetRotation());
            rt->SetParent(parent, true);
        } else {
            rt->SetParent(parent, false);
        }
        // Applied after parenting, so an explicit pose is a world pose whatever the parent's is.
        if (position) rt->SetPosition(*position);
        if (rotation) rt->SetRotation(*rotation);
        cloner.CopyFields();
        // The callbacks run by Finish may destroy the clone or the wanted component; these Refs
        // then give null to the caller.
        Ref<SceneObject> alive(root);
        Ref<Component> found;
        if (wanted) {
            // No entry means the component was pending destruction or could not be copied, and the
            // counterpart stays null.
            auto it = cloner.map.find(wanted);
            if (it != cloner.map.end()) found = Ref<Component>(static_cast<Component*>(it->second));
        }
        batch.Finish();
        if (counterpart) *counterpart = found.Get();
        return alive.Get();
    }
};

}  // namespace detail

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    return detail::Cloner::Clone(original, parent, worldPositionStays, nullptr, nullptr, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return detail::Cloner::Clone(original, parent, false, &position, &rotation, nullptr, nullptr);
}

// Clones the whole object the component is on, children included. A transform works as well, since
// Node maps it along with its object.
Component* Instantiate(const Component& original, Transform* parent, bool worldPositionStays) {
    if (!original.GetSceneObject()) throw std::invalid_argument("Instantiate: the component is not on an object");
    Component* out = nullptr;
    detail::Cloner::Clone(*original.GetSceneObject(), parent, worldPositionStays, nullptr, nullptr, &original, &out);
    return out;
}

}  // namespace engine
