#pragma once

namespace sawfly::shaders {

// Attribute slots shared by the mesh shaders.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel = 4, // four slots, 4..7: the instance's model matrix by columns
};

// Meshes: a directional light with a shadow map, ambient light, vertex colours, the main
// texture, and the soft screen-space hole of walls between the camera and the player.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Put before kMeshFragment: the variant for opaque materials without a texture (no hole,
// no discard).
extern const char* const kMeshSolidDefine;
// Depth only, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky: a vertical gradient over the camera's viewport.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The scene drawn at a lower resolution, stretched over the screen.
extern const char* const kScaledSceneVertex;
extern const char* const kScaledSceneFragment;
// Camera-facing quads of particles, one instance each.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Lines and sprites: world-space positions, vertex colour and a texture, no lighting.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
// The UI in screen pixels. kUiFragment alone is plain colour; after kUiPictureDefine it is
// tinted by a picture, after kUiTextDefine it is text from a distance-field atlas.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPictureDefine;
extern const char* const kUiTextDefine;

} // namespace sawfly::shaders
