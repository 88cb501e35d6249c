/*
 * Keeps the parent and child links of the object tree and turns local placement into world
 * placement and back. Only local position, rotation and scale are stored as truth; the world
 * matrix is a cache. Setters change the local values and mark the whole subtree dirty, and
 * localToWorldMatrix rebuilds on the next read. World setters first convert their argument into
 * the parent's space, then go through the local setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{
Transform::~Transform()
{
    // The owning object detaches children before destruction; this only guards the parent link.
    DetachFromParent();
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one name per level: "A/B" takes child A, then looks for B below it. The first sibling with
// a matching name wins and there is no backtracking, so a second A that does hold B is not tried.
// An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    while (!path.empty())
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part)
            {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Depth first: a child's whole subtree is searched before its next sibling. This transform's own
// name is not tested.
Transform* Transform::FindDeep(std::string_view name) const
{
    for (Transform* c : children_)
    {
        if (c->gameObject()->name == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself, which lets SetParent refuse itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent()
{
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    ++hierarchyVersion;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // World values are read before the links change, because the getters go through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    ++hierarchyVersion;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays)
    {
        if (newParent)
        {
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(newParent->rotation()) * wr).Normalized();
            Vector3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
            // parent's scale is 0 no local value can restore the world scale, so the world number
            // is kept.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        }
        else
        {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values stay the same, since the cached matrices of the subtree
    // were built on the old parent.
    MarkDirty();
    if (gameObject_) gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const
{
    if (!parent_) return gameObject_ ? gameObject_->RootIndex() : 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parent_)
    {
        if (gameObject_) gameObject_->SetRootIndex(index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after removal, so index is the final position: moving A to 2 in [A, B, C] leaves [B,
    // C], and inserting at 2 gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    // Under a parent, the oversized index is clamped to the end of the list.
    SetSiblingIndex(1 << 30);
}

void Transform::SetLocalPosition(Vector3 p)
{
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q)
{
    // Quaternion::Inverse only negates x, y and z, which is a true inverse for unit length alone,
    // so rotations are normalized on the way in.
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s)
{
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty()
{
    ++version_;
    dirty_ = true;
    // Each descendant's world matrix contains this one's, so all of them become stale together.
    for (Transform* c : children_)
        c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    if (dirty_)
    {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Points are column vectors, so the parent's matrix goes on the left. The recursion
        // refreshes any dirty ancestor first.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const
{
    const Matrix4x4& m = localToWorldMatrix();
    // Column 3 of the matrix holds the translation.
    return {m(0, 3), m(1, 3), m(2, 3)};
}

Quaternion Transform::rotation() const
{
    Quaternion q = localRotation_;
    // Composed from the local rotations instead of the matrix, so scale cannot distort the result;
    // each parent multiplies from the left.
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores the rotations between levels, so it is only
// approximate below a rotated, unevenly scaled parent.
Vector3 Transform::lossyScale() const
{
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p)
{
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q)
{
    // rotation() puts the parent on the left again, and parent * (inverse parent * q) gives q.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q)
{
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const
{
    // Inverse of T*R*S applied through the chain, robust for non-uniform scales on the leaf.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Undoes translation, then rotation, then scale, the reverse of how they are applied. Without
    // rotation, x = 5 at local position 1 and scale 2 gives (5 - 1) / 2 = 2. A zero scale gives 0
    // on that axis instead of dividing by zero.
    Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

// As for a point but without the translation, so the result depends on rotation and scale, not on
// position.
Vector3 Transform::InverseTransformVector(Vector3 v) const
{
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 d = Quaternion::Inverse(localRotation_) * local;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space relativeTo)
{
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo)
{
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; on the left, about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned, then the orientation by the same q. Half a turn about Y
    // around the origin takes (2,0,0) to (-2,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
} // namespace engine
