/*
 * Fills the component registry with the engine's own component types. SceneBuild asks that
 * registry for a component by the type name stored in the data, so this has to run before a scene
 * or template that uses these types is instantiated. Types outside this list must be registered
 * elsewhere.
 */
#include "platform/loading/PlatformComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animation.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sawfly {

// One line per engine component type; each module adds its own.
void RegisterPlatformComponents() {
    [[maybe_unused]] auto& r = ComponentRegistry::Get();
    // The type is the only argument, so a new component needs its header above and a line here;
    // while a type is unregistered, a build that names it fails with "unknown component type".
    r.Register<MeshFilter>();
    r.Register<MeshRenderer>();
    r.Register<SkinnedMeshRenderer>();
    r.Register<Animator>();
    r.Register<Animation>();
    r.Register<Camera>();
    r.Register<Light>();
    r.Register<LineRenderer>();
    r.Register<ParticleSystem>();
    r.Register<ParticleSystemRenderer>();
    r.Register<SpriteRenderer>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<MeshCollider>();
    r.Register<Rigidbody>();
    r.Register<Canvas>();
    // Plain Transform has no line: an object comes with one, and SceneBuild::MakeObject writes the
    // stored pose straight to it.
    r.Register<RectTransform>();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Slider>();
    r.Register<Button>();
    r.Register<Outline>();
    r.Register<Sliceable>();
    r.Register<AudioSource>();
}

} // namespace sawfly
