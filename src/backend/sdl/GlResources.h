#pragma once
#include "backend/sdl/GlMeshCache.h"
#include "backend/sdl/GlShader.h"
#include "backend/sdl/GlTextureCache.h"
#include "backend/sdl/RenderStats.h"

namespace sawfly {

// What the scene and UI renderers share: the GPU caches, the dialect shaders are built
// in, and the frame's counters.
struct GlResources {
    GlslDialect dialect = GlslDialect::Core330;
    GlMeshCache meshes;
    GlTextureCache textures;
    RenderStats stats;
};

} // namespace sawfly
