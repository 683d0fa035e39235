/*
 * Registers the render component types with the shared ComponentRegistry, one Register call per
 * type, with the type given only as a template argument.
 */
#include "platform/io/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace sawfly {

// One line per engine component type; each module adds its own.
void RegisterPlatformComponents() {
    // The attribute keeps the compiler from warning if the list below is ever empty. A new type
    // needs its header included above as well as a line here.
    [[maybe_unused]] auto& r = ComponentRegistry::Get();
    r.Register<MeshFilter>();
    r.Register<MeshRenderer>();
    r.Register<SkinnedMeshRenderer>();
    r.Register<Animator>();
    r.Register<Camera>();
    r.Register<Light>();
    r.Register<LineRenderer>();
    r.Register<ParticleSystem>();
    r.Register<ParticleSystemRenderer>();
    r.Register<SpriteRenderer>();
}

} // namespace sawfly
