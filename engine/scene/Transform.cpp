/*
 * Stores an object's local position, rotation and scale, and works out world values by walking up
 * the parent chain. No world value is cached, so a change to a parent shows in its descendants on
 * the next read. World setters convert their input into the parent's space and hand it to the
 * local setters, and the move, turn and look-at helpers end in those same setters. Re-parenting
 * and sibling order edit one list, either the parent's children or the scene's roots, and that
 * list must agree with the parent pointer.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/runtime/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Compares the squared length, so vectors shorter than about 1e-6 count as zero. Callers use it to
// skip directions and axes that define no rotation.
bool IsZero(Vector3 v) {
    return v.sqrMagnitude() < 1e-12f;
}
// Gives 0 for a zero divisor, so an axis flattened to scale 0 yields 0 instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    LocalPositionChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    m_localRotation = Quaternion::Normalize(q);
}

void Transform::SetLocalScale(Vector3 s) {
    m_localScale = s;
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    // Rotation goes first because only the position setter calls LocalPositionChanged, and the
    // hook then runs with both values in place.
    SetLocalRotation(q);
    SetLocalPosition(p);
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    // The parent's matrix stands on the left, so a point passes through the local pose first and
    // the root's last.
    return m_parent ? m_parent->GetLocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::GetWorldToLocalMatrix() const {
    return GetLocalToWorldMatrix().inverse();
}

Vector3 Transform::GetPosition() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::GetRotation() const {
    Quaternion q = m_localRotation;
    // Each ancestor multiplies from the left, giving root * ... * parent * local. Quaternion
    // products do not commute, so the order matters.
    for (const Transform* t = m_parent; t; t = t->m_parent) q = t->m_localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::GetLossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent) s = Vector3::Scale(s, t->m_localScale);
    return s;
}

void Transform::SetForward(Vector3 forward) {
    if (IsZero(forward)) return;
    SetRotation(Quaternion::LookRotation(forward));
}

void Transform::SetRight(Vector3 right) {
    if (IsZero(right)) return;
    // Starts from the fixed world axis, not from the current rotation, so any earlier roll about
    // the object's right axis is lost.
    SetRotation(Quaternion::FromToRotation(Vector3::right, right));
}

void Transform::SetUp(Vector3 up) {
    if (IsZero(up)) return;
    SetRotation(Quaternion::FromToRotation(Vector3::up, up));
}

// Self space applies rotation but no scale: a step of (0, 0, 2) moves the object 2 world units
// along its forward axis even when its scale is 5.
void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(GetPosition() + translation);
    else
        SetPosition(GetPosition() + TransformDirection(translation));
}

void Transform::Translate(Vector3 translation, const Transform* relativeTo) {
    SetPosition(GetPosition() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * GetRotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    if (IsZero(axis)) return;
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * GetRotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    if (IsZero(axis)) return;
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the pivot and adds the pivot back: an object at (3, 0, 0) turned 180
    // degrees about y around (1, 0, 0) has offset 2, which becomes -2, and lands at (-1, 0, 0).
    SetPosition(point + q * (GetPosition() - point));
    SetRotation(q * GetRotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 dir = worldPosition - GetPosition();
    if (IsZero(dir)) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
    LookAt(target.GetPosition(), worldUp);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return GetLocalToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return GetRotation() * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return GetLocalToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Walk down from the root so each step divides by one local scale only.
    Vector3 local = m_parent ? m_parent->InverseTransformPoint(p) : p;
    // Undoes position, then rotation, then scale, the reverse of how the matrix applies them. For
    // an unrotated root at (10, 0, 0) with scale 2, world x 14 becomes 4 and then 2.
    local = Quaternion::Inverse(m_localRotation) * (local - m_localPosition);
    return {SafeDivide(local.x, m_localScale.x), SafeDivide(local.y, m_localScale.y),
            SafeDivide(local.z, m_localScale.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(GetRotation()) * d;
}

// Works like the point version but subtracts no positions, since a vector has no place.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 local = m_parent ? m_parent->InverseTransformVector(v) : v;
    local = Quaternion::Inverse(m_localRotation) * local;
    return {SafeDivide(local.x, m_localScale.x), SafeDivide(local.y, m_localScale.y),
            SafeDivide(local.z, m_localScale.z)};
}

// Returns the live list that holds this transform, so callers change the real order in place. The
// choice depends on m_parent, so the old list must be fetched before that pointer changes.
std::vector<Transform*>& Transform::SiblingList() const {
    if (m_parent) return m_parent->m_children;
    Scene* scene = GetSceneObject()->m_scene;
    if (!scene) throw std::logic_error("a root object without a scene");
    return scene->m_roots;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf also matches the transform itself. A cycle here would make the walks up the parent
    // chain endless.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot parent '" + GetSceneObject()->GetName() + "' under itself or its child");
    SceneObject* self = GetSceneObject();
    // World values and the scene are read while the old parent is still linked; later reads would
    // go through the new chain.
    const Vector3 worldPos = GetPosition();
    const Quaternion worldRot = GetRotation();
    const Vector3 worldScale = GetLossyScale();
    Scene* scene = self->GetScene();

    auto& oldList = SiblingList();
    // Relies on this transform being in the list, since erase needs an iterator to a real element.
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        // A child holds no scene pointer of its own; SiblingList reads that pointer for roots
        // only.
        self->m_scene = nullptr;
    } else {
        self->m_scene = scene;
        scene->m_roots.push_back(this);
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::one;
        // Scales are divided axis by axis: world scale 6 under a parent of scale 2 gives local 3,
        // and a parent scale of 0 gives 0.
        m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                        SafeDivide(worldScale.z, parentScale.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Called once the links and the pose are final, so an override sees the new parent.
    ParentChanged(worldPositionStays);
    // Moving under an inactive parent (or out of one) changes what is active.
    Player::Current().ActivationChanged(*self, self->m_activeInHierarchy);
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range (" +
                                std::to_string(GetChildCount()) + " children)");
    return m_children[static_cast<std::size_t>(index)];
}

// Takes one name per pass and goes down a level each time. The first matching sibling wins and
// there is no backtracking: if two children are named "A" and only the second holds "B", "A/B"
// gives null. Children waiting to be destroyed are skipped.
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // An empty name comes from a leading or doubled slash, as in "/A" or "A//B".
        if (name.empty()) return nullptr;
        const Transform* next = nullptr;
        for (const Transform* c : at->m_children) {
            if (!c->GetSceneObject()->IsPendingDestroy() && c->GetSceneObject()->GetName() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Transform*>(next);
        at = next;
    }
    return nullptr;  // a trailing "/"
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal: of four siblings three remain in the list, so index 9 becomes 3,
    // the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from m_children during the loop.
    const std::vector<Transform*> children = m_children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
