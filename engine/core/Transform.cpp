/*
 * Keeps each object's local pose and its links in the hierarchy, and derives world values from the
 * parent chain. Setters for world values first convert to the parent's space, so only local values
 * are stored; they then call Invalidate, which marks the whole subtree dirty. The world matrix is
 * rebuilt on the next read and cached until then. Links are held on both sides, parent_ and the
 * parent's children_, while objects without a parent are listed in their scene's roots.
 * SetParentRaw edits only these links, and SetParent adds the checks, the pose conversion and the
 * notifications.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/World.h"

#include <algorithm>

namespace engine {

Transform::Transform() = default;

Transform::~Transform() = default;

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = gameObject().scene()->roots_;
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    // A root that is not in the scene's list reports 0, the same as the first root.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Generic because children are stored as Transform pointers but scene roots as GameObject
    // pointers.
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end())
            return;
        list.erase(it);
        // Clamped after the erase, so the index counts places in the list without this item.
        // Moving A to 2 in [A, B, C] leaves [B, C], and inserting at 2 gives [B, C, A].
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_ != nullptr)
        move(parent_->children_, this);
    else
        move(gameObject().scene()->roots_, &gameObject());
}

void Transform::SetAsLastSibling() {
    // Any number beyond the sibling count would do, as SetSiblingIndex clamps it to the end.
    SetSiblingIndex(1 << 30);
}

// Walks down one name per path part. Empty parts are skipped, so "/a//b" equals "a/b" and an empty
// path returns this transform. Only the first child with a matching name is followed, without
// going back to later ones of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t != nullptr && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : t->children_)
                if (c->gameObject().name() == part) {
                    next = c;
                    break;
                }
            t = next;
        }
        // For the last part this moves start past the end of the path, which ends the loop.
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

// Does not test this transform itself, and recurses once per level of the hierarchy.
Transform* Transform::FindDeep(std::string_view name) const {
    // Direct children first, then each child's descendants in order.
    for (Transform* c : children_)
        if (c->gameObject().name() == name)
            return c;
    for (Transform* c : children_)
        if (Transform* found = c->FindDeep(name))
            return found;
    return nullptr;
}

// Counts a transform as its own child, which is how SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

// Must follow every change of the local pose or the parent. The walk does not stop at transforms
// that are already dirty, because their version and changed flag must still move. The scene edit
// counter goes up once per call, however large the subtree is.
void Transform::Invalidate() {
    if (auto* w = detail::CurrentWorld())
        ++w->sceneEdits;
    // Leaves take this short path to avoid allocating the stack below.
    if (children_.empty()) {
        worldDirty_ = true;
        hasChanged_ = true;
        ++version_;
        return;
    }
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->worldDirty_ = true;
        t->hasChanged_ = true;
        ++t->version_;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized here because repeated products, as in Rotate, slowly drift away from unit length.
    localRotation_ = q.Normalized();
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
}

Vector3 Transform::localEulerAngles() const {
    return localRotation_.EulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& euler) {
    SetLocalRotation(Quaternion::Euler(euler));
}

// Refreshes dirty ancestors first through the recursion, so a clean matrix rests on clean parents.
// The returned reference points at the cache, so its contents change when the matrix is next
// rebuilt; copy it to keep a value.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The parent goes on the left: a point is first taken through the local pose, then through
        // the parent's.
        world_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().Inverse();
}

Vector3 Transform::position() const {
    // Uses only the parent's matrix, so reading a position does not rebuild this transform's own.
    return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_)
                              : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

// Multiplies rotations up the chain instead of extracting them from the matrix, which keeps scale
// out of the result. Nothing is cached, so the cost grows with depth.
Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves world = parent * local for local. The inverse must stand on the left, as quaternion
    // products do not commute.
    localRotation_ = (parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
    Invalidate();
}

Vector3 Transform::eulerAngles() const {
    return rotation().EulerAngles();
}

void Transform::SetEulerAngles(const Vector3& euler) {
    SetRotation(Quaternion::Euler(euler));
}

Vector3 Transform::lossyScale() const {
    // Multiplies scales per axis and ignores rotations in between: a local (3, 1, 1) under a
    // parent of (2, 1, 1) gives (6, 1, 1).
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Same conversions as SetPosition and SetRotation, but with a single Invalidate, so the subtree is
// walked once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_ != nullptr) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
    }
    Invalidate();
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::Forward();
}

void Transform::SetForward(const Vector3& direction) {
    // A zero vector has no direction, so the rotation is left as it was.
    if (direction.SqrMagnitude() > 0.f)
        SetRotation(Quaternion::LookRotation(direction));
}

Vector3 Transform::right() const {
    return rotation() * Vector3::Right();
}

Vector3 Transform::up() const {
    return rotation() * Vector3::Up();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // Nothing happens when the point coincides with this transform's position.
    if (dir.SqrMagnitude() > 0.f)
        SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

// A turn in own axes is multiplied on the right of the local rotation; a turn in world axes goes
// on the left of the world rotation.
void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space space) {
    // Own-space moves use the rotation but not the scale, so a delta of (0, 0, 1) moves one world
    // unit even at a scale of 5.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Changes links only: it does not check for cycles, convert the pose or invalidate, so callers
// must do so. A negative index appends, and a too large one is cut to the end.
void Transform::SetParentRaw(Transform* parent, int index) {
    GameObject& go = gameObject();
    // Must run before parent_ is overwritten, since the old value tells which list holds this
    // object.
    if (parent_ != nullptr)
        std::erase(parent_->children_, this);
    else
        go.scene()->RemoveRoot(&go);
    parent_ = parent;
    if (parent != nullptr) {
        auto& list = parent->children_;
        const int at =
            index < 0 ? static_cast<int>(list.size()) : std::min(index, static_cast<int>(list.size()));
        list.insert(list.begin() + at, this);
    } else {
        go.scene()->AddRoot(&go, index);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again keeps the sibling place and triggers nothing.
    if (parent == parent_)
        return;
    GameObject& go = gameObject();
    // Without this check the links could form a loop, and the walks up the parent chain would not
    // end.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + go.name() + "' under its own descendant '" +
                       parent->gameObject().name() + "'",
                   this);
        return;
    }
    if (parent != nullptr && parent->gameObject().isTemplate() != go.isTemplate()) {
        Log::Error("Cannot parent '" + go.name() + "' across the template holder", this);
        return;
    }
    // The active state and world pose depend on the parent chain, so they are taken before the
    // links change.
    const bool wasActive = go.activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    SetParentRaw(parent, -1);
    // Done after the relink, because SetParentRaw takes a former root out of the scene the object
    // still belongs to.
    if (parent != nullptr && parent->gameObject().scene() != go.scene()) {
        if (auto* w = detail::CurrentWorld())
            w->MoveToScene(go, *parent->gameObject().scene());
    }
    if (worldPositionStays) {
        if (parent != nullptr) {
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = (Quaternion::Inverse(parent->rotation()) * worldRot).Normalized();
            const Vector3 ps = parent->lossyScale();
            // Divides out the parent's scale per axis: a world scale of 6 under a parent of 2
            // becomes 3. An axis where the parent has 0 gets 0, which avoids a division by zero.
            localScale_ = {ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                           ps.z != 0.f ? worldScale.z / ps.z : 0.f};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose is kept, because a new parent changes the world pose.
    Invalidate();
    // Comes last, when links, scene and pose are final, and passes on the active state from before
    // the move.
    if (auto* w = detail::CurrentWorld())
        w->OnActiveChanged(go, wasActive);
}

} // namespace engine
