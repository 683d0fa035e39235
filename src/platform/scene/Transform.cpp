/*
 * Keeps the tree of transforms and works out world poses from local values when they are asked
 * for. Setters store a local value and mark the subtree dirty; reading the matrix then rebuilds it
 * from the nearest clean ancestor down and caches it. Marking stops at a node that is already
 * dirty, so a node may be clean only while its ancestors are. Reparenting detaches, attaches,
 * updates the scene of the subtree and lets the world adjust the active state.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace sawfly {

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& c = parent_->children_;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    return owner_->scene() ? owner_->scene()->RootIndex(owner_) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveInList(parent_->children_, this, index);
    else if (owner_->scene_)
        owner_->scene_->MoveRoot(owner_, index);
}

void Transform::AttachTo(Transform* parent, Scene* scene) {
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        owner_->scene_ = parent->owner_->scene_;
    } else {
        parent_ = nullptr;
        scene->AddRoot(owner_);
        owner_->scene_ = scene;
    }
    MarkDirty();
}

void Transform::Detach() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else if (owner_->scene_) {
        owner_->scene_->RemoveRoot(owner_);
    }
}

void Transform::MoveToScene(Scene* scene) {
    Detach();
    AttachTo(nullptr, scene);
    SetSceneOfSubtree(scene);
}

void Transform::SetSceneOfSubtree(Scene* scene) {
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->owner_->scene_ = scene;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name == head) {
            if (slash == std::string::npos)
                return c;
            // For "a/b" the rest, "b", is looked up under a child named "a"; if that fails, the
            // loop goes on to a later sibling with the same name.
            if (Transform* t = c->Find(path.substr(slash + 1)))
                return t;
        }
    }
    return nullptr;
}

// Also true for the transform itself, which is how SetParent refuses to make a transform its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && newParent->IsChildOf(this))
        return; // would make a cycle
    // Read before the detach, while the old ancestors still define the world pose.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Scene* scene = newParent        ? newParent->owner_->scene_
                   : owner_->scene_ ? owner_->scene_
                                    : owner_->world().GetActiveScene();
    Detach();
    AttachTo(newParent, scene);
    SetSceneOfSubtree(scene);
    owner_->world().OnParentChanged(owner_);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3.
        // Under a scale of 0 no local value could restore the old one, so the world value is
        // stored instead of dividing by zero.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // localScale_ was written without its setter, and a watcher told by the calls above may have
    // read the matrix and so cleaned this transform.
    MarkDirty();
}

void Transform::MarkSubtreeDirty() {
    // A node is only cleaned after its ancestors, so a dirty node has dirty descendants.
    dirty_ = true;
    rotationKnown_ = inverseKnown_ = false;
    ++changes_;
    // Watchers hear before the children are marked, so at that moment a child's cached matrix may
    // still be the old one.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        w->OnWatchedMove(*this);
    for (Transform* c : children_)
        c->MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Translation * rotation * scale, put together column by column.
        const Mat3 r = glm::mat3_cast(localRotation_);
        const Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0),
                         Vec4(r[2] * localScale_.z, 0), Vec4(localPosition_, 1));
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    if (rotationKnown_ && !dirty_)
        return worldRotation_;
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    // Kept only while clean: a change to this transform or an ancestor dirties it again.
    if (!dirty_) {
        worldRotation_ = q;
        rotationKnown_ = true;
    }
    return q;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Must come before the inverse is cached: on a transform left dirty, the next MarkDirty would
    // return early and the stale inverse would stay marked as known.
    const Mat4& m = localToWorldMatrix(); // cleans this transform
    if (!inverseKnown_) {
        if (!inverse_)
            inverse_ = std::make_unique<Mat4>();
        *inverse_ = glm::inverse(m);
        inverseKnown_ = true;
    }
    return *inverse_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPositionUnderParent(const Vec3& p) {
    // Needs a parent; SetPosition handles roots itself.
    localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1));
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so local is inverse(parent) * q; normalizing keeps
    // rounding errors from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    MarkDirty();
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // A target at the transform's own position gives no direction to look in, so the rotation
    // stays.
    if (glm::length(dir) < 1e-9f)
        return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is only rotated, so the scale of the transform does not stretch the step.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
    Quat r = math::FromEuler(euler);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

} // namespace sawfly
