#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sawfly {

class GameObject;
class Scene;
class Transform;

// Hears of every change to the world pose of the transform it watches: called when the
// transform (or an ancestor) changes while its matrix is clean, that is, once between two
// reads of its matrix. A transform keeps its watchers in a list through `nextWatcher_`.
class TransformWatcher {
  public:
    virtual void OnWatchedMove(Transform& t) = 0;

  protected:
    ~TransformWatcher() = default;

  private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

// Position, rotation and scale of a scene object relative to its parent.
class Transform : public Object {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    // Moves this transform among its siblings (or its scene's roots).
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Searches direct children by name, or a path "a/b" through the hierarchy.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Reparents; keeps the world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkDirty();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkDirty();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkDirty();
    }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::FromEuler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p) {
        if (parent_) {
            SetPositionUnderParent(p);
            return;
        }
        localPosition_ = p;
        MarkDirty();
    }
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::FromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);

    const Mat4& localToWorldMatrix() const;
    // Moves when this transform's world pose may have changed (itself or an ancestor moved)
    // since its matrix was last read; equal counts mean the same matrix.
    std::uint32_t changeCount() const { return changes_; }
    // A watcher watches one transform at a time and is taken off before it goes.
    void Watch(TransformWatcher& w) {
        w.nextWatcher_ = watchers_;
        watchers_ = &w;
    }
    void Unwatch(TransformWatcher& w) {
        for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
            if (*at == &w) {
                *at = w.nextWatcher_;
                w.nextWatcher_ = nullptr;
                return;
            }
    }
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
    Vec3 InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

  private:
    friend class GameObject;
    friend class World;
    // A dirty node has dirty descendants already.
    void MarkDirty() {
        if (!dirty_)
            MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void SetPositionUnderParent(const Vec3& p);
    // Hierarchy edits; the world follows with the activation hooks.
    // Under `parent`, or a root of `scene` when there is none.
    void AttachTo(Transform* parent, Scene* scene);
    // Out of the parent's children or the scene's roots.
    void Detach();
    // A root moved, with its subtree, into another scene.
    void MoveToScene(Scene* scene);
    void SetSceneOfSubtree(Scene* scene);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    // What a move reads and writes shares the first cache line.
    mutable bool dirty_ = true;
    // The world rotation and the inverse matrix as last worked out; they hold while the
    // transform is clean (no change to it or an ancestor since its matrix was read).
    mutable bool rotationKnown_ = false;
    mutable bool inverseKnown_ = false;
    std::uint32_t changes_ = 0;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    TransformWatcher* watchers_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable std::unique_ptr<Mat4> inverse_; // made for the transforms that are asked
};

} // namespace sawfly
