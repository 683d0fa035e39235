/*
 * Turns the widget tree into coloured, textured triangles and draws them in batches. Render picks
 * the root canvases and Walk descends from each, handing every enabled graphic to EmitGraphic,
 * which passes images and texts on to their own emitters. These call Use to name the shader kind
 * and texture, then append to vertices_ through Quad or Triangle. The vertices carry neither kind
 * nor texture, so Use has to come first; it flushes the pending batch when either changes. Init
 * must have succeeded before Render is called.
 */
#include "backend/sdl/GlUiRenderer.h"

#include "backend/sdl/GlShaderSources.h"
#include "platform/render/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sawfly {

namespace {

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0..1 are clamped first, as the
// cast would wrap them.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a ray from the rect's centre at `angle` (radians, counter-clockwise from +x)
// leaves the rect.
Vec2 RectEdge(const Rect& r, float angle) {
    Vec2 c = r.center(), d(std::cos(angle), std::sin(angle));
    // Distances along the ray to the vertical and horizontal sides; the nearer one is the exit. In
    // a 200x100 rect at 45 degrees, tx is about 141 and ty about 71, so the ray leaves through the
    // top at (50, 50) from the centre. A ray parallel to a pair of sides gets a huge distance,
    // which the minimum ignores.
    float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

// Names still 0 are skipped, so this also works after an Init that failed early. The GL context
// must be current.
GlUiRenderer::~GlUiRenderer() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (fontTex_)
        glDeleteTextures(1, &fontTex_);
}

bool GlUiRenderer::Init(std::string& error) {
    // One program per kind, so a fragment of plain colour samples nothing.
    const std::string picture = std::string(shaders::kUiPictureDefine) + shaders::kUiFragment;
    const std::string text = std::string(shaders::kUiTextDefine) + shaders::kUiFragment;
    const char* names[] = {"ui (colour)", "ui (picture)", "ui (text)"};
    // The order must follow Kind, because Flush picks the shader by the kind's value.
    const char* fragments[] = {shaders::kUiFragment, picture.c_str(), text.c_str()};
    for (size_t k = 0; k < shaders_.size(); ++k) {
        if (!shaders_[k].Build(names[k], shaders::kUiVertex, fragments[k], res_.dialect)) {
            error = shaders_[k].error();
            return false;
        }
        shaders_[k].Use();
        // Sets the program in use, hence Use() first. Unit 0 is the one Flush binds to.
        glUniform1i(shaders_[k].Uniform("uTexture"), 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Must be bound before the attribute pointers are set, since each records the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    // Text needs the fonts; without them the rest of the UI still draws.
    fontReady_ = font_.Load();
    if (!fontReady_)
        Log::Write("ui: " + font_.error() + "; texts are not drawn");
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    // The atlas has one byte per texel, and GL's default of 4 would expect padded rows whenever
    // the width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fontReady_)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_.pixels().data());
    else {
        // A single zero texel keeps fontTex_ a complete texture; EmitText returns early in this
        // case.
        const unsigned char zero = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// With no root canvas the GL state is left as it was. Otherwise blending ends off and depth
// testing on, while culling and scissoring stay off, so later passes must set what they need.
void GlUiRenderer::Render(World& world, Vec2 screen) {
    std::vector<Canvas*> roots;
    // Nested canvases are reached by Walk from their root; listing them here as well would draw
    // them twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (Canvas::RootOf(c->transform()) == c)
            roots.push_back(c);
    if (roots.empty())
        return;
    // Stable, so canvases of equal order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GlShader& sh : shaders_) {
        sh.Use();
        glUniform2f(sh.Uniform("uScreen"), screen.x, screen.y);
    }
    vertices_.clear();
    for (Canvas* c : roots)
        Walk(c->gameObject(), screen, c->GetScaleFactor(screen), Color(1, 1, 1, 1));
    // The last batch has no following Use to push it out.
    Flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Depth first, with an object's own graphics before its children, so children cover their parent.
// The tint is passed by value: a button's tint reaches its descendants but not its siblings.
void GlUiRenderer::Walk(GameObject& go, Vec2 screen, float scale, Color tint) {
    if (!go.activeInHierarchy())
        return;
    // A disabled canvas hides its whole subtree, not just its own graphics.
    for (Canvas* c : go.GetComponents<Canvas>())
        if (!c->enabled())
            return;
    if (const Button* b = go.GetComponent<Button>(); b && b->enabled())
        tint = Multiply(tint, b->CurrentTint());
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->enabled())
            continue;
        const Color drawn = Multiply(g->color, tint);
        if (Outline* o = go.GetComponent<Outline>(); o && o->enabled()) {
            Color oc = o->effectColor;
            // The outline follows the tint's alpha but keeps its own colour. With an effect alpha
            // of 0.5, a tint of 0.8 and a graphic alpha of 0.5, useGraphicAlpha gives 0.2.
            oc.a *= tint.a;
            if (o->useGraphicAlpha)
                oc.a *= g->color.a;
            const Vec2 d = o->effectDistance * scale;
            const std::array<Vec2, 4> offsets = {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y),
                                                 Vec2(-d.x, -d.y)};
            for (const Vec2& off : offsets)
                EmitGraphic(*g, screen, scale, off, &oc);
        }
        // Comes after the outline copies because there is no depth test: what is emitted later
        // lies on top.
        EmitGraphic(*g, screen, scale, Vec2(0), &drawn);
    }
    for (Transform* child : go.transform().children())
        Walk(child->gameObject(), screen, scale, tint);
}

// A graphic without a RectTransform, with no alpha, or that is neither Image nor Text adds no
// vertices. The offset is in screen pixels, already scaled by the caller.
void GlUiRenderer::EmitGraphic(const Graphic& g, Vec2 screen, float scale, Vec2 offset,
                               const Color* override) {
    const RectTransform* rt = g.gameObject().GetComponent<RectTransform>();
    if (!rt)
        return;
    Rect r = rt->GetScreenRect(screen, scale);
    r.x += offset.x;
    r.y += offset.y;
    Color c = override ? *override : g.color;
    if (c.a <= 0)
        return;
    if (auto* img = dynamic_cast<const Image*>(&g))
        EmitImage(*img, r, c);
    else if (auto* text = dynamic_cast<const Text*>(&g))
        EmitText(*text, r, scale, c);
}

void GlUiRenderer::Use(Kind kind, GLuint texture) {
    // Plain colour samples nothing, so one shared value keeps such widgets in the same batch.
    if (kind == Kind::Colour)
        texture = 0;
    // The pending vertices belong to the old kind and texture and must be drawn before those are
    // overwritten.
    if (!vertices_.empty() && (kind != batchKind_ || texture != batchTexture_))
        Flush();
    batchKind_ = kind;
    batchTexture_ = texture;
}

// Harmless on an empty batch. It binds all it needs itself, so emitters may touch other GL state
// between calls.
void GlUiRenderer::Flush() {
    if (vertices_.empty())
        return;
    shaders_[static_cast<size_t>(batchKind_)].Use();
    if (batchKind_ != Kind::Colour) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++res_.stats.drawCalls;
    ++res_.stats.uiDrawCalls;
    vertices_.clear();
}

void GlUiRenderer::Quad(const Rect& r, const Rect& uv, const Color& c) {
    const std::uint8_t R = Byte(c.r), G = Byte(c.g), B = Byte(c.b), A = Byte(c.a);
    Vertex v00{r.x, r.y, uv.x, uv.y, R, G, B, A};
    Vertex v10{r.xMax(), r.y, uv.xMax(), uv.y, R, G, B, A};
    Vertex v01{r.x, r.yMax(), uv.x, uv.yMax(), R, G, B, A};
    Vertex v11{r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), R, G, B, A};
    // Two counter-clockwise triangles that share the diagonal from v00 to v11.
    vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
}

void GlUiRenderer::Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Rect& rect, const Rect& uv,
                            const Color& col) {
    const std::uint8_t R = Byte(col.r), G = Byte(col.g), B = Byte(col.b), A = Byte(col.a);
    for (const Vec2& p : {a, b, c}) {
        // The uv comes from the point's place within the whole rect, so neighbouring triangles of
        // a fan show one continuous picture. A rect without width or height takes the uv's lower
        // edge instead of dividing by zero.
        float tx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
        float ty = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
        vertices_.push_back({p.x, p.y, uv.x + tx * uv.width, uv.y + ty * uv.height, R, G, B, A});
    }
}

void GlUiRenderer::EmitImage(const Image& img, const Rect& full, const Color& color) {
    SpritePtr sprite = img.sprite();
    Rect rect = full;
    Rect uv(0, 0, 1, 1);
    Kind kind = Kind::Colour;
    GLuint texture = 0;
    if (sprite && sprite->texture) {
        uv = sprite->uvRect();
        kind = Kind::Picture;
        texture = res_.textures.Get(sprite->texture);
        // Shrinks the longer side and centres the result: a square sprite in a 200x100 rect
        // becomes 100 wide and moves right by 50. The uv is unchanged.
        if (img.preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
            float aspect = sprite->rect.width / sprite->rect.height;
            if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
                float w = rect.height * aspect;
                rect.x += (rect.width - w) * 0.5f;
                rect.width = w;
            } else {
                float h = rect.width / aspect;
                rect.y += (rect.height - h) * 0.5f;
                rect.height = h;
            }
        }
    }
    // Everything but a radial fill is a single quad. The uv is cut in the same proportion as the
    // rect, so a partial fill uncovers the picture rather than squeezing it: 50 of 200 pixels
    // shown take a quarter of the uv width.
    if (img.type != ImageType::Filled || img.fillMethod != FillMethod::Radial360) {
        Rect shown = img.FilledRect(rect);
        if (shown.width <= 0 || shown.height <= 0)
            return;
        Rect part = uv;
        if (rect.width > 0) {
            part.x = uv.x + (shown.x - rect.x) / rect.width * uv.width;
            part.width = shown.width / rect.width * uv.width;
        }
        if (rect.height > 0) {
            part.y = uv.y + (shown.y - rect.y) / rect.height * uv.height;
            part.height = shown.height / rect.height * uv.height;
        }
        Use(kind, texture);
        Quad(shown, part, color);
        return;
    }
    // Radial: a fan from the centre over `fillAmount` of a turn, from the origin side.
    const float amount = img.fillAmount();
    if (amount <= 0)
        return;
    constexpr float kTurn = 2 * math::kPi;
    const float starts[] = {-math::kPi / 2, 0, math::kPi / 2, math::kPi}; // bottom, right, top, left
    const float start = starts[std::clamp(img.fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y upwards, so clockwise is negative.
    const float dir = img.fillClockwise ? -1.f : 1.f;
    const float sweep = amount * kTurn;
    // Angles of the fan: the ends and every corner crossed, in sweep order.
    std::vector<float> steps = {0, sweep};
    const Vec2 c = rect.center();
    for (const Vec2& corner : {Vec2(rect.x, rect.y), Vec2(rect.xMax(), rect.y),
                               Vec2(rect.xMax(), rect.yMax()), Vec2(rect.x, rect.yMax())}) {
        float a = std::atan2(corner.y - c.y, corner.x - c.x);
        // How far along the sweep the corner lies, in 0 to one turn; the two added turns keep
        // fmod's argument positive. In a square filled counter-clockwise from the bottom, the top
        // right corner gives 45 + 90 = 135 degrees, so it joins the fan once the amount exceeds
        // 0.375.
        float along = std::fmod((a - start) * dir + 2 * kTurn, kTurn);
        // A triangle spanning a corner would cut it off, so each corner crossed becomes a step.
        // The strict comparisons leave out corners that coincide with either end.
        if (along > 0 && along < sweep)
            steps.push_back(along);
    }
    std::sort(steps.begin(), steps.end());
    Use(kind, texture);
    // One triangle per pair of neighbouring steps: a full turn of a square from the bottom has six
    // steps and so five triangles.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vec2 p0 = RectEdge(rect, start + dir * steps[i]);
        Vec2 p1 = RectEdge(rect, start + dir * steps[i + 1]);
        Triangle(c, p0, p1, rect, uv, color);
    }
}

void GlUiRenderer::EmitText(const Text& text, const Rect& rect, float scale, const Color& color) {
    if (!fontReady_ || text.text.empty())
        return;
    const float size = font_.DrawnSize(text, scale, rect);
    // One call covers all the glyphs, since both faces share the atlas texture.
    Use(Kind::Text, fontTex_);
    for (const GlyphQuad& q : font_.Layout(text.text, size, text.bold, rect, text.alignment))
        Quad(q.screen, q.uv, color);
}

} // namespace sawfly
