#pragma once
#include "platform/mesh/Plane.h"

#include <optional>
#include <utility>

namespace sawfly {

class GameObject;

// The two halves of a sliced scene object.
struct SlicedPieces {
    GameObject* positive = nullptr; // the side the plane's normal points to
    GameObject* negative = nullptr;
};

// Cuts a scene object marked `Sliceable` by a plane in the object's local frame. Each half is a
// new object at the source's pose, in the source's scene, with the half mesh, the source's
// materials plus a cap in the source's main colour, a convex collider and a dynamic rigid body.
// The source is left as it was. Without a mesh, without the marker, or with a plane that misses
// the mesh, one log line is written and nothing is returned.
std::optional<SlicedPieces> SliceObject(GameObject& source, const Plane& localPlane);

} // namespace sawfly
