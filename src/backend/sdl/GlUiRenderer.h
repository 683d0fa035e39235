#pragma once
#include "backend/sdl/GlResources.h"
#include "backend/sdl/GlShader.h"
#include "platform/math/Math.h"
#include "platform/ui/FontAtlas.h"

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

namespace sawfly {

class GameObject;
class Graphic;
class Image;
class Text;
class World;

// Draws the screen-space canvases over the cameras: root canvases by sorting order, then
// each canvas' widgets in hierarchy order (later ones on top). Images are a colour or a
// sprite (simple, or filled horizontally, vertically or radially); texts come from a
// distance-field atlas of the regular and bold faces; an Outline draws its graphic four
// more times behind it, offset. Plain colours, pictures and texts each have their own
// shader; widgets are batched, one draw call for each run of the same kind and texture.
class GlUiRenderer {
  public:
    explicit GlUiRenderer(GlResources& res) : res_(res) {}
    ~GlUiRenderer();
    bool Init(std::string& error);
    void Render(World& world, Vec2 screen);
    const FontAtlas& font() const { return font_; }

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    enum class Kind { Colour, Picture, Text };
    // `tint` multiplies every colour below: the state of the controls above.
    void Walk(GameObject& go, Vec2 screen, float scale, Color tint);
    void EmitGraphic(const Graphic& g, Vec2 screen, float scale, Vec2 offset, const Color* override);
    void EmitImage(const Image& img, const Rect& rect, const Color& color);
    void EmitText(const Text& text, const Rect& rect, float scale, const Color& color);
    void Quad(const Rect& r, const Rect& uv, const Color& c);
    void Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Rect& rect, const Rect& uv,
                  const Color& col);
    // The vertices that follow are of `kind`, with `texture` (a picture or the font): a new
    // batch when either differs from the current one.
    void Use(Kind kind, GLuint texture);
    void Flush();

    GlResources& res_;
    std::array<GlShader, 3> shaders_; // by Kind
    FontAtlas font_;
    GLuint fontTex_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    Kind batchKind_ = Kind::Colour;
    GLuint batchTexture_ = 0;
    bool fontReady_ = false;
};

} // namespace sawfly
