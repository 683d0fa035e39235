/*
 * Draws a world's cameras with OpenGL. Render takes the first active directional light, fills the
 * shadow map from it if it casts shadows, then runs RenderCamera for each camera. That collects
 * the visible renderers, groups mesh items into instanced batches, uploads their matrices and
 * draws opaque meshes, sky, transparent meshes, sprites, lines and particles in this order. The
 * passes share members such as the view and light matrices, the current mesh shader and the last
 * material applied. Init must succeed before the first Render, and a GL context must be current
 * for both and for the destructor.
 */
#include "backend/sdl/GlSceneRenderer.h"

#include "backend/sdl/GlShaderSources.h"
#include "backend/sdl/GlTargets.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace sawfly {

namespace {

// The mesh a renderer draws and its transform, for mesh-like renderers.
MeshPtr MeshOf(const Renderer& r) {
    // Other kinds of renderer give null, which both the shadow pass and CollectDrawables take as
    // no mesh to draw.
    if (auto* m = dynamic_cast<const MeshRenderer*>(&r))
        return m->mesh();
    if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(&r))
        return s->sharedMesh();
    return nullptr;
}

// A light's frame: +Z along the light.
Mat4 LightView(const Vec3& dir) {
    // An up vector parallel to the light would give a broken matrix, so a light within about 8
    // degrees of vertical uses +Z as up.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye stays at the origin, so this frame turns with the light but does not move with the
    // camera. The texel snapping in RenderShadowMap needs such a fixed grid.
    return glm::lookAtLH(Vec3(0), dir, up);
}

} // namespace

GlSceneRenderer::~GlSceneRenderer() {
    GLuint buffers[] = {instanceVbo_, particleQuad_, particleVbo_, dynamicVbo_};
    // GL's delete calls skip names that are 0.
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {emptyVao_, particleVao_, dynamicVao_};
    glDeleteVertexArrays(3, vaos);
    if (shadowFbo_)
        glDeleteFramebuffers(1, &shadowFbo_);
    GLuint tex[] = {shadowTex_, particleTex_};
    glDeleteTextures(2, tex);
}

// Builds the shaders first and the fixed GPU objects after them, and stops at the first failure
// with `error` set. Buffers for instances, particles and dynamic vertices get only their names or
// layout here; their data comes at draw time.
bool GlSceneRenderer::Init(std::string& error) {
    struct Program {
        GlShader& shader;
        const char* name;
        const char* vs;
        const char* fs;
    };
    // The solid variant is the mesh fragment source with a define in front. The table below keeps
    // a bare pointer into this string, so it has to live until the shaders are built.
    const std::string solid = std::string(shaders::kMeshSolidDefine) + shaders::kMeshFragment;
    Program programs[] = {{mesh_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment},
                          {meshSolid_, "mesh (solid)", shaders::kMeshVertex, solid.c_str()},
                          {shadow_, "shadow", shaders::kShadowVertex, shaders::kShadowFragment},
                          {sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
                          {particle_, "particle", shaders::kParticleVertex, shaders::kParticleFragment},
                          {unlit_, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment}};
    for (Program& p : programs)
        if (!p.shader.Build(p.name, p.vs, p.fs, res_.dialect)) {
            error = p.shader.error();
            return false;
        }
    for (GlShader* s : {&mesh_, &meshSolid_}) {
        s->Use();
        // A sampler uniform stays with its program, so the units are set once: 0 for the main
        // texture, 1 for the shadow map. ApplyMaterial and DrawBatches bind to the same units, and
        // the numbers must change together.
        glUniform1i(s->Uniform("uMainTex"), 0);
        glUniform1i(s->Uniform("uShadowMap"), 1);
    }
    particle_.Use();
    glUniform1i(particle_.Uniform("uMainTex"), 0);
    unlit_.Use();
    glUniform1i(unlit_.Uniform("uMainTex"), 0);

    glGenBuffers(1, &instanceVbo_);
    // For draws that read no attributes, such as the sky: a core profile still wants a vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao_);

    // Particles: a unit quad and per-instance centre+size and colour.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // The corners are in triangle strip order: lower left, lower right, upper left, upper right.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    // Eight floats a particle: centre and size first, colour from byte 16. The divisor of 1 steps
    // them once per instance while the quad's corners step per vertex. DrawParticles must write
    // its floats in this order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    // Lines and sprites: position, uv, colour.
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Nine floats a vertex: position at 0, uv at 3, colour at 5. DrawSprites and DrawLines write
    // this layout, and DrawDynamic divides by the same nine to count vertices.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(shaders::kColor);
    glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // A soft round dot for particles without a texture.
    const int n = 32;
    std::vector<unsigned char> dot(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres mapped to -1..1: x = 0 gives about -0.97 and x = 16 about 0.03.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            unsigned char* p = &dot[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The factor 1.6 leaves a solid core: alpha is full while a is at least 0.625, within
            // 0.375 of the centre, then fades to 0 at the rim. An a of 0.5 gives 0.8 * 255 = 204.
            p[3] = static_cast<unsigned char>(std::lround(std::min(1.f, a * 1.6f) * 255));
        }
    particleTex_ = MakeLinearTexture(GL_RGBA8, n, n, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());

    // The shadow map: a depth texture compared on lookup.
    shadowTex_ = MakeLinearTexture(GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, GL_DEPTH_COMPONENT,
                                   GL_UNSIGNED_INT);
    // These calls act on the bound texture, so they count on MakeLinearTexture leaving the new one
    // bound. With LEQUAL a lookup passes where the compared depth is no greater than the stored
    // one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // This framebuffer has no colour attachment. GL 3.3 counts it as incomplete if a draw or read
    // buffer still names one, so both are turned off before the check.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (!EndFramebufferSetup()) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

void GlSceneRenderer::Render(World& world, Vec2 screen, GLuint target) {
    // Kept because the shadow pass binds its own framebuffer and has to return to this one. The
    // caller must have bound it already: without a shadow pass nothing here does.
    target_ = target;
    RenderSystem* rs = RenderSystem::Find(world);
    if (!rs)
        return;
    std::vector<Camera*> cams = rs->DrawingCameras(screen);
    if (cams.empty())
        return;

    // The light of the frame.
    Light* light = nullptr;
    for (Light* l : rs->lights())
        if (l && l->isActiveAndEnabled() && l->type == LightType::Directional) {
            light = l;
            break;
        }
    // Reset for each frame, so a light that was removed or turned off leaves neither its shadows
    // nor its colour behind.
    shadows_ = false;
    lightColor_ = Vec3(0);
    if (light) {
        lightDir_ = glm::normalize(light->transform().forward());
        lightColor_ = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        shadowStrength_ = std::clamp(light->shadowStrength, 0.f, 1.f);
        if (light->castsShadows() && shadowStrength_ > 0) {
            // One map serves all the cameras of the frame. It is fitted to the first one tagged
            // MainCamera, or to the last in the list when none has the tag.
            Camera* view = nullptr;
            for (Camera* c : cams)
                if (c->gameObject().CompareTag("MainCamera")) {
                    view = c;
                    break;
                }
            RenderShadowMap(*rs, *light, view ? *view : *cams.back(), screen);
        }
    }
    for (Camera* c : cams)
        RenderCamera(*rs, *c, screen);
    glBindVertexArray(0);
}

// Puts the matrices of a pass into one buffer. Both branches first ask for new storage with null
// data, so the driver need not wait for earlier draws that still read the old contents. A buffer
// that is too small at least doubles: 100 KB asked to hold 110 KB becomes 200 KB, which keeps
// growth rare.
void GlSceneRenderer::UploadInstances() {
    size_t bytes = matrices_.size() * sizeof(Mat4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices_.data());
}

// Points the mesh's four matrix columns at instance `first` of the shared buffer. GL 3.3 draw
// calls take no first instance, so the start goes into the attribute pointers and is set again for
// each batch. With first = 3, column 1 starts at byte 3 * 64 + 16 = 208.
void GlSceneRenderer::BindInstances(const GlMesh& mesh, int first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            shaders::kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
            reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(Mat4) + c * sizeof(Vec4)));
}

// Joins neighbouring items with the same mesh, index range, material and winding into one
// instanced draw, and appends their matrices in the same order. A batch's `first` counts from the
// start of `matrices`, which may already hold another list. Without sortByKey the given order is
// kept, as blending needs: A A B A makes three batches, while sorting makes two.
std::vector<GlSceneRenderer::Batch>
GlSceneRenderer::MakeBatches(std::vector<Item>& items, std::vector<Mat4>& matrices, bool sortByKey) {
    if (sortByKey) {
        // Near to far inside each batch, so the depth test turns away what lies behind.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
        // Must be stable, or the near to far order from the sort above is lost among equal keys.
        // Materials and meshes are compared by address, which groups them but says nothing about
        // which group comes first; the last sort settles that.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return std::tie(a.material, a.mesh, a.offset, a.flip) <
                   std::tie(b.material, b.mesh, b.offset, b.flip);
        });
    }
    std::vector<Batch> out;
    for (const Item& it : items) {
        if (out.empty() || out.back().mesh != it.mesh || out.back().offset != it.offset ||
            out.back().material != it.material || out.back().flip != it.flip)
            out.push_back({it.mesh, it.offset, it.count, it.material, it.flip, it.depth,
                           static_cast<int>(matrices.size()), 0});
        matrices.push_back(it.model);
        ++out.back().instances;
    }
    // Batches by their nearest instance, near first.
    if (sortByKey)
        std::stable_sort(out.begin(), out.end(),
                         [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
    return out;
}

// Renders the casters' depth as the light sees them and sets shadows_, which switches shadows on
// for the camera passes. Render must have set lightDir_, normalised, before this.
void GlSceneRenderer::RenderShadowMap(RenderSystem& rs, Light& light, const Camera& view, Vec2 screen) {
    // A sphere around the near part of the view, seen along the light.
    float n = view.nearClipPlane, f = std::min(view.farClipPlane, kShadowDistance);
    // The inverse takes corners of the clip cube back to corners of the camera's view in the
    // world.
    Mat4 invVp =
        glm::inverse(glm::perspectiveLH_NO(view.fieldOfView * math::kDeg2Rad, view.aspect(screen), n, f) *
                     view.worldToCameraMatrix());
    std::array<Vec3, 8> corners;
    Vec3 center(0);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 gives (1, -1, 1), the lower right corner of the
        // far plane. Depth runs from -1 to 1, matching the _NO projection, and the division by w
        // undoes the perspective.
        Vec4 p = invVp * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[static_cast<size_t>(i)] = Vec3(p) / p.w;
        center += corners[static_cast<size_t>(i)] / 8.f;
    }
    float radius = 0;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    // Rounding up hides small float changes in the radius, which would change the texel size: 41.2
    // and 41.3 both give 42.
    radius = std::ceil(radius);
    Mat4 lightView = LightView(lightDir_);
    Vec3 lc = Vec3(lightView * Vec4(center, 1));
    // Whole texels, so the map does not shimmer as the camera moves.
    float texel = 2 * radius / kShadowMapSize;
    // With a texel of 0.04, 1.23 becomes 1.20.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float back = 60; // casters up to this far toward the light
    // Light-space z grows away from the light, so the near plane moves back by `back` to take in
    // casters that stand between the light and the sphere.
    Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                lc.z - radius - back, lc.z + radius);
    lightViewProj_ = proj * lightView;

    std::vector<Item> casters;
    for (Renderer* r : rs.renderers()) {
        if (!r || !r->isActiveAndEnabled() || !r->castShadows())
            continue;
        MeshPtr mesh = MeshOf(*r);
        if (!mesh)
            continue;
        Bounds b;
        if (!r->GetWorldBounds(b))
            continue;
        Vec3 p = Vec3(lightView * Vec4(b.center, 1));
        float e = glm::length(b.extents);
        // Each caster is tested as a sphere around its bounds. There is no test on the side toward
        // the light, because a caster there can still throw its shadow into the view.
        if (p.x + e < lc.x - radius || p.x - e > lc.x + radius || p.y + e < lc.y - radius ||
            p.y - e > lc.y + radius || p.z - e > lc.z + radius)
            continue;
        const GlMesh* gm = res_.meshes.Get(mesh);
        if (!gm)
            continue;
        Mat4 model = r->transform().localToWorldMatrix();
        for (size_t i = 0; i < gm->subMeshes.size(); ++i) {
            const Material* m = r->SubMeshMaterial(i, &defaultMaterial_);
            if (!m || !m->castsShadows() || gm->subMeshes[i].count == 0)
                continue;
            // Material, flip and depth are left neutral, since this pass draws depth with one
            // shader and no culling. Instances of the same index range then share a draw whatever
            // their materials.
            casters.push_back(
                {gm, gm->subMeshes[i].offset, gm->subMeshes[i].count, nullptr, false, 0, model});
        }
    }
    // The matrix list and instance buffer are shared with the camera passes, so the draws below
    // must be issued before RenderCamera fills them again.
    matrices_.clear();
    std::vector<Batch> batches = MakeBatches(casters, matrices_, true);
    UploadInstances();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Scissoring off and depth writes on before the clear, which obeys both.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, so that a lit surface does not shadow
    // itself through rounding.
    glPolygonOffset(2.f, 4.f);
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    for (const Batch& b : batches) {
        BindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(b.offset) * 4),
                                b.instances);
        ++res_.stats.drawCalls;
        ++res_.stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The viewport is left at the map's size; RenderCamera sets its own.
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    shadows_ = true;
    (void)light;
}

// Refills the lists for one camera. Particles, lines and sprites are kept as pointers and get
// their vertices when drawn, while a mesh renderer becomes one Item per sub-mesh, with its matrix,
// depth and winding. Fetching the GPU copy here means new or changed meshes are uploaded before
// the first draw.
void GlSceneRenderer::CollectDrawables(RenderSystem& rs, const Camera& cam, Vec2 screen) {
    opaque_.clear();
    transparent_.clear();
    particles_.clear();
    lines_.clear();
    sprites_.clear();
    const Mat4 toCam = cam.worldToCameraMatrix();
    for (Renderer* r : rs.VisibleTo(cam)) {
        if (!r || !r->isActiveAndEnabled())
            continue;
        if (auto* p = dynamic_cast<const ParticleSystemRenderer*>(r)) {
            particles_.push_back(p);
            continue;
        }
        if (auto* l = dynamic_cast<const LineRenderer*>(r)) {
            lines_.push_back(l);
            continue;
        }
        if (auto* s = dynamic_cast<const SpriteRenderer*>(r)) {
            sprites_.push_back(s);
            continue;
        }
        // Such a renderer is drawn by the shadow pass alone.
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly)
            continue;
        MeshPtr mesh = MeshOf(*r);
        const GlMesh* gm = res_.meshes.Get(mesh);
        if (!gm)
            continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1, 1) gives
        // -1. Mirroring reverses the triangles' winding, which DrawBatch makes up for.
        const bool flip = glm::determinant(Mat3(model)) < 0;
        Bounds b;
        r->GetWorldBounds(b);
        // Distance along the view axis to the middle of the bounds. The sub-meshes of one renderer
        // share it, so the stable sort of the transparent list keeps them in their own order.
        const float depth = (toCam * Vec4(b.center, 1)).z;
        for (size_t i = 0; i < gm->subMeshes.size(); ++i) {
            const Material* m = r->SubMeshMaterial(i, &defaultMaterial_);
            if (!m || gm->subMeshes[i].count == 0)
                continue;
            Item item{gm, gm->subMeshes[i].offset, gm->subMeshes[i].count, m, flip, depth, model};
            (m->transparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    (void)screen;
}

// Sends a material's values to the shader in pass_ and sets culling for it. A repeat of the last
// material is skipped, so a material must not change between the batches of a pass.
void GlSceneRenderer::ApplyMaterial(const Material& m, const Rect& vp) {
    if (applied_ == &m)
        return;
    applied_ = &m;
    GlShader& sh = *pass_;
    Color c = m.color();
    glUniform4f(sh.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform1f(sh.Uniform("uLit"), m.lit ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_.textures.Get(m.mainTexture()));
    float size = m.GetFloat("_CutoutSize");
    Vec4 pos = m.GetVector("_CutoutPos");
    glUniform4f(sh.Uniform("uCutout"), pos.x, pos.y, size, m.GetFloat("_FalloffSize"));
    glUniform4f(sh.Uniform("uViewport"), vp.x, vp.y, vp.width, vp.height);
    // A stored 0 draws both sides. The count test tells that 0 apart from a missing entry, for
    // which culling stays on.
    if (m.floats.count("_Cull") && m.GetFloat("_Cull") == 0)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Makes a mesh shader current and sends the values that hold for the whole pass: camera, light,
// ambient colour and shadow strength. It does nothing when the shader is already in pass_.
void GlSceneRenderer::UseMeshShader(GlShader& sh) {
    if (pass_ == &sh)
        return;
    pass_ = &sh;
    // Uniforms belong to one program, so the last material has to be sent again to the new one.
    applied_ = nullptr;
    sh.Use();
    glUniformMatrix4fv(sh.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniformMatrix4fv(sh.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform3fv(sh.Uniform("uLightDir"), 1, glm::value_ptr(lightDir_));
    glUniform3fv(sh.Uniform("uLightColor"), 1, glm::value_ptr(lightColor_));
    Color amb = RenderSettings::Get().ambientLight;
    glUniform3f(sh.Uniform("uAmbient"), amb.r, amb.g, amb.b);
    // Without a shadow pass this frame the map may hold an older picture, so the strength goes out
    // as 0.
    glUniform1f(sh.Uniform("uShadowStrength"), shadows_ ? shadowStrength_ : 0.f);
}

// Picks the materials drawn with meshSolid_ in the first opaque round.
bool GlSceneRenderer::Solid(const Material& m) {
    return !m.transparent() && !m.mainTexture();
}

void GlSceneRenderer::DrawBatches(const std::vector<Batch>& batches, const Rect& vp, bool transparent) {
    if (batches.empty())
        return;
    // Forces UseMeshShader to start over: another program, such as the sky's, may have been used
    // since the last pass, and the camera's matrix may be a new one.
    pass_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes are tested against the depth of the opaque ones but write none, so
        // one blended layer does not cut out another.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Opaque: the solid materials first (their depth test comes before shading), then the
    // textured ones, each near to far. Transparent: back to front, as sorted.
    for (int round = 0; round < (transparent ? 1 : 2); ++round)
        for (const Batch& b : batches) {
            // Round 0 takes the solid batches and round 1 the others, so an opaque batch is drawn
            // exactly once.
            if (!transparent && Solid(*b.material) != (round == 0))
                continue;
            DrawBatch(b, vp, !transparent && round == 0 ? meshSolid_ : mesh_);
        }
    // A mirrored last batch would otherwise leave the winding reversed for later draws.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::DrawBatch(const Batch& b, const Rect& vp, GlShader& shader) {
    {
        // Has to come before ApplyMaterial, which writes its uniforms to the shader in pass_.
        UseMeshShader(shader);
        ApplyMaterial(*b.material, vp);
        // Our front faces wind clockwise on screen; a mirrored transform turns them.
        glFrontFace(b.flip ? GL_CCW : GL_CW);
        BindInstances(*b.mesh, b.first);
        // Offsets count indices but GL wants bytes, at 4 bytes an index: offset 36 starts at byte
        // 144.
        glDrawElementsInstanced(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(b.offset) * 4),
                                b.instances);
        ++res_.stats.drawCalls;
        res_.stats.instances += b.instances;
    }
}

void GlSceneRenderer::DrawSky(const Rect& vp) {
    // Used without a null test, so a caller must check first that a skybox is set, as RenderCamera
    // does.
    const MaterialPtr& sky = RenderSettings::Get().skybox;
    sky_.Use();
    Color top = sky->GetColor("_Top"), bottom = sky->GetColor("_Bottom");
    glUniform4f(sky_.Uniform("uTop"), top.r, top.g, top.b, top.a);
    glUniform4f(sky_.Uniform("uBottom"), bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(sky_.Uniform("uViewport"), vp.x, vp.y, vp.width, vp.height);
    // Drawn after the opaque meshes, at the far plane: only where nothing else is.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is the far plane's own value, which GL_LESS would turn away.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++res_.stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Draws one camera into its part of the target. Opaque meshes go first to fill the depth buffer,
// the sky takes the pixels left over, and the blended kinds follow because they need the finished
// picture behind them.
void GlSceneRenderer::RenderCamera(RenderSystem& rs, Camera& cam, Vec2 screen) {
    ++res_.stats.cameras;
    Rect pr = cam.pixelRect(screen);
    Rect vp(std::round(pr.x), std::round(pr.y), std::round(pr.width), std::round(pr.height));
    if (vp.width < 1 || vp.height < 1)
        return;
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera that covers a
    // corner of the screen would wipe the pictures of the others.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const bool sky = cam.clearFlags == CameraClearFlags::Skybox && RenderSettings::Get().skybox;
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
        // The skybox case clears to the colour as well, which is what shows when no skybox
        // material is set.
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    // Set before any drawing, since the mesh, sprite, line and particle passes read it from the
    // member.
    viewProj_ = cam.viewProjectionMatrix(screen);
    CollectDrawables(rs, cam, screen);
    // Far to near, because blending needs what lies behind to be there first.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    matrices_.clear();
    std::vector<Batch> opaque = MakeBatches(opaque_, matrices_, true);
    // Appends to the same matrices: after 10 opaque ones the first transparent batch has first =
    // 10, and one upload serves both lists.
    std::vector<Batch> transparent = MakeBatches(transparent_, matrices_, false);
    UploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawBatches(opaque, vp, false);
    if (sky)
        DrawSky(vp);
    DrawBatches(transparent, vp, true);
    // Sprites, lines and particles are flat and show from both sides.
    glDisable(GL_CULL_FACE);
    DrawSprites(cam, screen);
    DrawLines(cam, screen);
    DrawParticles(cam, screen);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Draws vertices of nine floats each with the unlit shader, so 36 floats make 4 vertices. The
// colour is the material's times `tint`, or `tint` alone without a material. Blending and depth
// writes are the caller's to set.
void GlSceneRenderer::DrawDynamic(GLenum mode, const std::vector<float>& v, const Material* m,
                                  const Color& tint) {
    if (v.empty())
        return;
    unlit_.Use();
    glUniformMatrix4fv(unlit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    Color c = m ? m->color() : Color(1, 1, 1, 1);
    glUniform4f(unlit_.Uniform("uColor"), c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_.textures.Get(m ? m->mainTexture() : nullptr));
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size() / 9));
    ++res_.stats.drawCalls;
}

void GlSceneRenderer::DrawSprites(const Camera&, Vec2) {
    if (sprites_.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const SpriteRenderer* s : sprites_) {
        SpritePtr sp = s->sprite();
        if (!sp)
            continue;
        Vec2 size = sp->worldSize();
        // The lower left corner measured from the pivot: size (2, 1) with pivot (0.5, 0.5) gives
        // (-1, -0.5).
        Vec2 lo = -sp->pivot * size;
        Rect uv = sp->uvRect();
        float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
        // Flipping swaps texture coordinates and leaves the corners alone, so the sprite stays in
        // place around its pivot.
        if (s->flipX)
            std::swap(u0, u1);
        if (s->flipY)
            std::swap(v0, v1);
        const Mat4& m = s->transform().localToWorldMatrix();
        auto vert = [&](std::vector<float>& out, float x, float y, float u, float v) {
            Vec3 p = Vec3(m * Vec4(lo.x + x * size.x, lo.y + y * size.y, 0, 1));
            out.insert(out.end(), {p.x, p.y, p.z, u, v, 1, 1, 1, 1});
        };
        std::vector<float> v;
        vert(v, 0, 0, u0, v0);
        vert(v, 1, 0, u1, v0);
        vert(v, 0, 1, u0, v1);
        vert(v, 1, 1, u1, v1);
        MaterialPtr mat = s->sharedMaterial();
        // The sprite's texture, tinted by the material's colour and the renderer's.
        unlit_.Use();
        Color c = mat ? mat->color() : Color(1, 1, 1, 1);
        glUniformMatrix4fv(unlit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
        glUniform4f(unlit_.Uniform("uColor"), c.r * s->color.r, c.g * s->color.g, c.b * s->color.b,
                    c.a * s->color.a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, res_.textures.Get(sp->texture));
        glBindVertexArray(dynamicVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++res_.stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Turns each line into a ribbon that faces the camera, with two vertices per point, one on either
// side. Depth writes stay on here, unlike for sprites and particles.
void GlSceneRenderer::DrawLines(const Camera& cam, Vec2) {
    if (lines_.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Vec3 eye = cam.transform().position();
    for (const LineRenderer* l : lines_) {
        std::vector<Vec3> pts = l->WorldPositions();
        // The first point again at the end closes the strip.
        if (l->loop && pts.size() > 2)
            pts.push_back(pts.front());
        if (pts.size() < 2)
            continue;
        std::vector<float> v;
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            // The direction runs from the previous point to the next, which evens out corners. An
            // end point stands in for its missing neighbour: point 0 uses the way from 0 to 1.
            Vec3 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < n ? i + 1 : i];
            Vec3 tangent = b - a;
            // Points that coincide have no direction, and normalising a zero vector would give
            // NaN.
            if (glm::length(tangent) < 1e-6f)
                tangent = Vec3(1, 0, 0);
            // Square to both the line and the ray from the eye, which turns the ribbon's flat side
            // to the camera. A line that points straight at the eye has no such side and takes +Y.
            Vec3 side = glm::cross(glm::normalize(tangent), pts[i] - eye);
            side = glm::length(side) < 1e-6f ? Vec3(0, 1, 0) : glm::normalize(side);
            // Counts points, not length: five points give 0, 0.25, 0.5, 0.75 and 1. At least two
            // points are left here, so n - 1 is not 0.
            float t = float(i) / float(n - 1);
            Vec3 off = side * (l->WidthAt(t) * 0.5f);
            Color c = Color::Lerp(l->startColor, l->endColor, t);
            Vec3 p0 = pts[i] - off, p1 = pts[i] + off;
            v.insert(v.end(), {p0.x, p0.y, p0.z, t, 0, c.r, c.g, c.b, c.a});
            v.insert(v.end(), {p1.x, p1.y, p1.z, t, 1, c.r, c.g, c.b, c.a});
        }
        MaterialPtr m = l->sharedMaterial();
        DrawDynamic(GL_TRIANGLE_STRIP, v, m.get(), Color(1, 1, 1, 1));
    }
}

// Draws each system as instanced quads, one instance per particle, spread along the camera's right
// and up axes so that they face it. The systems go out in list order, and their particles are not
// sorted by depth.
void GlSceneRenderer::DrawParticles(const Camera& cam, Vec2) {
    if (particles_.empty())
        return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    particle_.Use();
    glUniformMatrix4fv(particle_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    Vec3 right = cam.transform().right(), up = cam.transform().up();
    glUniform3fv(particle_.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particle_.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    std::vector<float> data;
    for (const ParticleSystemRenderer* r : particles_) {
        const ParticleSystem* ps = r->particleSystem();
        if (!ps || ps->particleCount() == 0)
            continue;
        const Mat4 toWorld = ps->simulationToWorld();
        data.clear();
        for (const Particle& p : ps->particles()) {
            // Only the position is taken to world space; the size goes out as stored.
            Vec3 w = Vec3(toWorld * Vec4(p.position, 1));
            data.insert(data.end(), {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
        MaterialPtr m = r->sharedMaterial();
        Color c = m ? m->color() : Color(1, 1, 1, 1);
        glUniform4f(particle_.Uniform("uColor"), c.r, c.g, c.b, c.a);
        TexturePtr tex = m ? m->mainTexture() : nullptr;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? res_.textures.Get(tex) : particleTex_);
        // Additive particles add their light to the picture and so brighten where they overlap;
        // the others cover what is behind by their alpha. Set for each system, since neighbours in
        // the list may differ.
        if (m && m->additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, ps->particleCount());
        ++res_.stats.drawCalls;
    }
    // Depth writes go back on, because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
}

} // namespace sawfly
