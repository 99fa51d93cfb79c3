#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Reference frame of Rotate and Translate.
enum class Space { World, Self };

// Position, rotation and scale of a GameObject and its place in the hierarchy.
// World values are derived from the parent chain (cached, invalidated on change).
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    // The parent, or nullptr at the root.
    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose when `worldPositionStays`, else keeps the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // The topmost ancestor (self at the root).
    Transform* root() const;
    // Number of direct children.
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index` (nullptr when out of range).
    Transform* GetChild(int index) const;
    // Index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    // Moves to `index` among its siblings (clamped).
    void SetSiblingIndex(int index);
    // Moves to the first place among its siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves to the last place among its siblings.
    void SetAsLastSibling();
    // The child at the path "a/b/c" of direct-child names (nullptr when missing).
    Transform* Find(std::string_view path) const;
    // The first descendant named `name`, depth-first, children before their descendants' siblings.
    Transform* FindDeep(std::string_view name) const;
    // True when `ancestor` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& ancestor) const;

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& euler);

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    // World scale as a vector (approximate under skewed parents, like the mobile engine).
    Vector3 lossyScale() const;
    // Sets world position and rotation in one change.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World axes of this transform.
    Vector3 forward() const;
    // Rotates so that forward points along `direction`.
    void SetForward(const Vector3& direction);
    Vector3 right() const;
    Vector3 up() const;

    // Local to world: points (position, rotation, scale), directions (rotation), vectors (rotation, scale).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    // World to local.
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Turns forward towards a world point.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());
    // Rotates by Euler degrees (Z, X, Y) in the given space.
    void Rotate(const Vector3& euler, Space space = Space::Self);
    // Rotates by `angle` degrees about `axis` in the given space.
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    // Moves by `delta` in the given space.
    void Translate(const Vector3& delta, Space space = Space::Self);

    // Matrices of the world pose.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Set on any change of this transform or an ancestor; readers clear it.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    // Bumped on every change of the world pose; lets systems cache per transform.
    uint32_t version() const { return version_; }

    // The children in order.
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class detail::World;
    friend class detail::Cloner;
    void Invalidate();
    void SetParentRaw(Transform* parent, int index);
    const Transform* WorldParentChain() const { return parent_; }

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_ = Matrix4x4::Identity();
    mutable bool worldDirty_ = true;
    bool hasChanged_ = true;
    uint32_t version_ = 0;
};

} // namespace engine
