#pragma once
#include "platform/mesh/Mesh.h"

#include <memory>
#include <string>

namespace sawfly::test {

// A unit cube around the origin (positions only; enough for bounds).
inline MeshPtr UnitCube(const std::string& name = "cube") {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (int i = 0; i < 8; ++i)
        m->positions.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    m->subMeshes.push_back({0, 1, 2, 1, 3, 2});
    return m;
}

} // namespace sawfly::test
