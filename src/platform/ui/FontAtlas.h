#pragma once
#include "platform/math/Math.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// One glyph to draw: where on the screen (pixels, y up), where in the atlas (0..1), and the
// box of its ink on the screen (the quad holds a margin of distance field around it).
struct GlyphQuad {
    Rect screen;
    Rect uv;
    Rect ink;
};

// A regular and a bold face baked as signed distance fields into one single-channel
// atlas (Basic Latin and Latin-1), and text laid out with them: lines broken at '\n' and,
// where a line is wider than its box, between words; aligned in the box.
class FontAtlas {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // False with `error()` set when a font file cannot be read or parsed. Without `bake`
    // only the metrics are read: text can be laid out and measured, not drawn.
    bool Load(const std::string& regularPath = kRegularPath, const std::string& boldPath = kBoldPath,
              bool bake = true);
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Uploaded as is: row 0 is GL's row 0. Glyph uv rects may have a negative height.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // `size` is the em size in pixels.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float size, bool bold, const Rect& box,
                                  TextAlignment alignment) const;
    // Width of one line of text in pixels.
    float LineWidth(std::string_view utf8, float size, bool bold) const;
    // The box of the ink of the laid-out text (empty, at the box's centre, when nothing shows).
    Rect InkBounds(std::string_view utf8, float size, bool bold, const Rect& box,
                   TextAlignment alignment) const;
    // The largest size from `size` down to `minSize` at which the text's lines fit the box
    // (each line as wide as the box at most, the lines' block as high); `minSize` when none.
    float FitSize(std::string_view utf8, float size, float minSize, bool bold, const Rect& box) const;
    // The size a label is drawn at in a box of `box` pixels, `scale` pixels per canvas unit.
    float DrawnSize(const Text& text, float scale, const Rect& box) const;

  private:
    struct Glyph {
        bool present = false;
        float advance = 0;                        // em
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;     // quad relative to the pen, em, y up
        float ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0; // ink box relative to the pen, em, y up
        bool ink = false;
        Rect uv;
    };
    struct Face {
        std::vector<std::uint8_t> file;
        std::vector<Glyph> glyphs;                  // by code point, 0..255
        float ascent = 0, descent = 0, lineGap = 0; // em
    };
    struct Lines {
        std::vector<std::vector<std::uint32_t>> lines;
        std::vector<float> widths;
    };
    bool Bake(Face& face, const std::string& path, bool bake, int& penX, int& penY, int& rowHeight);
    const Glyph& GlyphOf(const Face& f, std::uint32_t cp) const;
    Lines BreakLines(const Face& f, const std::vector<std::uint32_t>& cps, float size, float width) const;

    Face faces_[2];
    int width_ = 1024, height_ = 1024;
    std::vector<std::uint8_t> pixels_;
    std::string error_;
};

// Code points of UTF-8 text; malformed bytes read as '?'.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

} // namespace sawfly
