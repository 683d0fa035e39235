#pragma once
#include "platform/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// An RGBA8 picture. Row 0 is the bottom row; pixel (x, y) is pixels[y * width + x].
// A painted texture (`Painted`) knows its size at once and makes its pixels when they are
// first needed: `Paint()` (which GetPixel, SetPixel and the renderer call) runs the painter
// once. Code that reads `pixels` directly calls `Paint()` first.
struct Texture {
    using Painter = std::function<void(Texture&)>;

    Texture() = default;
    Texture(std::string name, int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    // `paint` draws into a texture filled with `fill`, when the pixels are first needed.
    static std::shared_ptr<Texture> Painted(std::string name, int width, int height, Color32 fill,
                                            Painter paint);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // Bumped by Apply after the pixels change, so renderers can re-upload.
    std::uint64_t version = 0;

    // Out-of-range coordinates are clamped.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Apply() { ++version; }
    // Makes the pixels of a painted texture if they are not made yet; main thread only.
    void Paint();
    bool painted() const { return !painter_; }

  private:
    Painter painter_;
    Color32 fill_;
};

using TexturePtr = std::shared_ptr<Texture>;

namespace textures {

// One colour everywhere.
TexturePtr Solid(std::string name, int width, int height, const Color& color);
// From `bottom` on row 0 to `top` on the last row, linear per row.
TexturePtr VerticalGradient(std::string name, int width, int height, const Color& bottom, const Color& top);

} // namespace textures
} // namespace sawfly
