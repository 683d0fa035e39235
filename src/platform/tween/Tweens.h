#pragma once
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

class Graphic;
class Image;
class Transform;
class TweenManager;
class World;

// Starts tweens and controls them by target. A tween of a transform or widget runs on the
// manager of the target's world; any other on the current world's. The start value is
// taken when the tween first updates after its delay (unless From() is used). Tweens made
// in the same frame run in the order made, so a later one wins on a shared property.
//
//   Tweens::LocalRotate(tr, {0, 0, 15}, 0.2f).SetEase(Ease::Linear).OnComplete([] { ... });
//   Tweens::Pause(transform());
struct Tweens {
    // The ease every new tween starts with.
    static inline Ease defaultEase = Ease::OutQuad;

    // Installs a tween manager on a world; keep it for the world's life.
    static std::unique_ptr<TweenManager> Install(World& world);

    static Tween Move(Transform& t, const Vec3& to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMove(Transform& t, const Vec3& to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    // Hops to `to`: `numJumps` arcs rising `jumpPower` above the straight line.
    static Tween Jump(Transform& t, const Vec3& to, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform& t, const Vec3& to, float jumpPower, int numJumps, float duration);
    // To Euler angles in degrees, the shortest way.
    static Tween Rotate(Transform& t, const Vec3& eulerAngles, float duration);
    static Tween LocalRotate(Transform& t, const Vec3& eulerAngles, float duration);
    static Tween Scale(Transform& t, const Vec3& to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    // Through `points` from where the target stands, at constant speed along the length.
    static Tween Path(Transform& t, std::vector<Vec3> points, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration,
                           PathType type = PathType::Linear, int resolution = 10);

    // UI images and text labels.
    static Tween Fade(Graphic& g, float alpha, float duration);
    static Tween Color(Graphic& g, const sawfly::Color& to, float duration);
    static Tween FillAmount(Image& image, float to, float duration);
    // A colour property of a material.
    static Tween Fade(const MaterialPtr& m, float alpha, float duration,
                      const std::string& property = "_Color");
    static Tween Color(const MaterialPtr& m, const sawfly::Color& to, float duration,
                       const std::string& property = "_Color");

    // Any value, through a getter and a setter.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to,
                    float duration);

    // Control by target (a transform, widget, material, or what SetTarget named), over every
    // world's tweens. Each returns the number of tweens it acted on.
    static int Kill(const TweenTarget& target, bool complete = false);
    static int Pause(const TweenTarget& target);
    static int Play(const TweenTarget& target);
    static bool IsTweening(const TweenTarget& target, bool alsoPlaying = false);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    static int TotalActive();
};

} // namespace sawfly
