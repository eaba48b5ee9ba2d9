#pragma once
// The pose and place in the hierarchy of a scene object. Left-handed, y up, +z forward; Euler angles in degrees,
// applied z, then x, then y. World values are computed from the parent chain on each read.

#include <string_view>
#include <vector>

#include "engine/base/Matrix4x4.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion GetLocalRotation() const { return m_localRotation; }
    // Normalised on the way in.
    void SetLocalRotation(Quaternion q);
    Vector3 GetLocalEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 GetPosition() const;
    void SetPosition(Vector3 p);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion q);
    Vector3 GetEulerAngles() const { return GetRotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // World scale as the product of local scales (exact only without rotated, non-uniformly scaled parents).
    Vector3 GetLossyScale() const;

    Vector3 GetForward() const { return GetRotation() * Vector3::forward; }
    Vector3 GetRight() const { return GetRotation() * Vector3::right; }
    Vector3 GetUp() const { return GetRotation() * Vector3::up; }
    // A zero direction changes nothing.
    void SetForward(Vector3 forward);
    void SetRight(Vector3 right);
    void SetUp(Vector3 up);

    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // In the space of relativeTo (world space when null).
    void Translate(Vector3 translation, const Transform* relativeTo);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    // Turns +z towards the point; the object's own position (a zero direction) changes nothing.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up);

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;  // rotation only
    Vector3 TransformVector(Vector3 v) const;     // rotation and scale
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    // Hierarchy.
    Transform* GetParent() const { return m_parent; }
    // worldPositionStays keeps the world pose (exact for uniform scale); otherwise the local values stay.
    // A parent that is this transform or one of its descendants throws std::invalid_argument.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot() const;
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Throws std::out_of_range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return m_children; }
    // A child by name, or a path "A/B/C" below this transform; inactive children included. Null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

protected:
    // Lets RectTransform keep its anchored position in step with the local position.
    virtual void LocalPositionChanged() {}
    // A RectTransform child recomputes its place when its parent's rectangle changes.
    virtual void ParentRectChanged() {}
    // After SetParent: a RectTransform keeps its anchored position (or, keeping the world pose, recomputes it).
    virtual void ParentChanged(bool worldPositionStays) { (void)worldPositionStays; }

private:
    friend class SceneObject;
    friend class Player;
    friend class RectTransform;
    friend struct detail::Cloner;
    std::vector<Transform*>& SiblingList() const;  // parent's children, or the scene's roots

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace engine
