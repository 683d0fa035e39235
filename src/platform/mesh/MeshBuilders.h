#pragma once
#include "platform/mesh/Mesh.h"

#include <span>

namespace sawfly {

// Procedural meshes, centred on the origin, with normals and uvs and one sub-mesh. All but the plane are
// closed: vertices duplicated along uv seams and hard edges share bit-identical positions, so the surface
// is watertight once positions are welded. Counts below their minimum are raised to it.

// Axis-aligned box; 4 vertices per face.
Mesh MakeBox(const Vec3& size);
// Latitude-longitude sphere; segments >= 3 around Y, rings >= 2 from pole to pole.
Mesh MakeSphere(float radius, int segments, int rings);
// Capsule along Y; `height` is the total height (at least 2 * radius), `rings` the bands of each
// hemisphere (>= 1).
Mesh MakeCapsule(float radius, float height, int segments, int rings);
// Cylinder along Y with flat caps.
Mesh MakeCylinder(float radius, float height, int segments);
// Cone along Y: base at -height / 2, apex at +height / 2.
Mesh MakeCone(float radius, float height, int segments);
// Torus around Y: the ring lies in the XZ plane.
Mesh MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments);
// Flat grid in XZ facing +Y, `subdivisions` cells along each side (>= 1). Open.
Mesh MakePlane(float width, float depth, int subdivisions);
// Prism: the simple polygon `outline` (XY, either winding) extruded along Z from -depth / 2 to +depth / 2.
// The outline keeps its own coordinates; concave outlines are fine.
Mesh MakeExtrusion(std::span<const Vec2> outline, float depth);

} // namespace sawfly
