#pragma once
#include "backend/sdl/GlResources.h"
#include "backend/sdl/GlShader.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace sawfly {

class Camera;
class Light;
class RenderSystem;
class World;

// Draws what the world's cameras see: for each drawing camera, by depth, its clear or the
// sky gradient, the opaque meshes (instanced: renderers that share a mesh, sub-mesh and
// material are one draw call), then transparent meshes, sprites, lines and particles back
// to front. The first directional light lights the scene; when it casts shadows, a shadow
// map fitted around the main camera's near view darkens what lies behind casters.
class GlSceneRenderer {
  public:
    static constexpr int kShadowMapSize = 1024;
    static constexpr float kShadowDistance = 45; // metres of view covered by the shadow map

    explicit GlSceneRenderer(GlResources& res) : res_(res) {}
    ~GlSceneRenderer();
    bool Init(std::string& error);
    // Draws every camera into `target` (a framebuffer of `screen` pixels; 0: the default).
    void Render(World& world, Vec2 screen, GLuint target = 0);

  private:
    struct Item {
        const GlMesh* mesh;
        GLsizei offset, count;
        const Material* material;
        bool flip;   // mirrored transform: front faces turn the other way
        float depth; // along the camera's view, for transparent sorting
        Mat4 model;
    };
    struct Batch {
        const GlMesh* mesh;
        GLsizei offset, count;
        const Material* material;
        bool flip;
        float depth;          // of the nearest instance
        int first, instances; // into the frame's instance matrices
    };

    void CollectDrawables(RenderSystem& rs, const Camera& cam, Vec2 screen);
    void RenderShadowMap(RenderSystem& rs, Light& light, const Camera& view, Vec2 screen);
    void RenderCamera(RenderSystem& rs, Camera& cam, Vec2 screen);
    void DrawSky(const Rect& viewport);
    void DrawBatches(const std::vector<Batch>& batches, const Rect& viewport, bool transparent);
    void DrawParticles(const Camera& cam, Vec2 screen);
    void DrawLines(const Camera& cam, Vec2 screen);
    void DrawSprites(const Camera& cam, Vec2 screen);
    void DrawBatch(const Batch& batch, const Rect& viewport, GlShader& shader);
    void UseMeshShader(GlShader& shader);
    static bool Solid(const Material& m);
    void ApplyMaterial(const Material& m, const Rect& viewport);
    void UploadInstances();
    void BindInstances(const GlMesh& mesh, int first);
    static std::vector<Batch> MakeBatches(std::vector<Item>& items, std::vector<Mat4>& matrices,
                                          bool sortByKey);
    void DrawDynamic(GLenum mode, const std::vector<float>& vertices, const Material* m, const Color& tint);

    GlResources& res_;
    GlShader mesh_, meshSolid_, shadow_, sky_, particle_, unlit_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleVbo_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint target_ = 0; // this frame's framebuffer
    GLuint particleTex_ = 0;
    Material defaultMaterial_{"Default"};

    // This frame's light.
    bool shadows_ = false;
    Mat4 lightViewProj_{1};
    Vec3 lightDir_{0, -1, 0};
    Vec3 lightColor_{0};
    float shadowStrength_ = 0;

    // This camera's drawables.
    std::vector<Item> opaque_, transparent_;
    std::vector<const class ParticleSystemRenderer*> particles_;
    std::vector<const class LineRenderer*> lines_;
    std::vector<const class SpriteRenderer*> sprites_;
    std::vector<Mat4> matrices_;
    Mat4 viewProj_{1};
    const Material* applied_ = nullptr;
    GlShader* pass_ = nullptr; // the mesh shader in use
};

} // namespace sawfly
