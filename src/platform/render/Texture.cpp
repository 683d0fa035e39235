/*
 * Stores pixels in memory, either filled at construction or painted on first use, and builds plain
 * and gradient textures. Pixel reads and writes go through Paint() first, so a deferred painter
 * has run before `pixels` is touched.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace sawfly {

// The pixel count uses the clamped members, which works because width and height are declared
// before pixels.
Texture::Texture(std::string n, int w, int h, Color32 fill)
    : name(std::move(n)), width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

std::shared_ptr<Texture> Texture::Painted(std::string name, int width, int height, Color32 fill,
                                          Painter paint) {
    // Starting at 0 by 0 allocates no pixels; the real size is set afterwards.
    auto t = std::make_shared<Texture>(std::move(name), 0, 0);
    t->width = std::max(width, 0);
    t->height = std::max(height, 0);
    t->fill_ = fill;
    t->painter_ = std::move(paint);
    return t;
}

void Texture::Paint() {
    if (!painter_)
        return;
    // The painter is taken out before it runs, so its own GetPixel and SetPixel calls find none
    // and do not start it again.
    Painter paint = std::move(painter_);
    painter_ = nullptr;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill_);
    paint(*this);
    ++version;
}

Color32 Texture::GetPixel(int x, int y) const {
    const_cast<Texture*>(this)->Paint();
    // This must come before the clamps, whose upper bound would be -1 for a zero size.
    if (pixels.empty())
        return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<size_t>(y) * width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    Paint();
    // Writes outside the picture are dropped, unlike reads, which clamp.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * width + x] = c;
}

namespace textures {

TexturePtr Solid(std::string name, int width, int height, const Color& color) {
    return std::make_shared<Texture>(std::move(name), width, height, Color32::FromColor(color));
}

TexturePtr VerticalGradient(std::string name, int width, int height, const Color& bottom, const Color& top) {
    auto t = std::make_shared<Texture>(std::move(name), width, height);
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < t->height; ++y) {
        // Five rows get 0, 0.25, 0.5, 0.75 and 1; a single row takes the bottom colour and avoids
        // dividing by zero.
        float f = t->height > 1 ? float(y) / float(t->height - 1) : 0.f;
        Color32 c = Color32::FromColor(Color::Lerp(bottom, top, f));
        std::fill_n(t->pixels.begin() + static_cast<ptrdiff_t>(y) * t->width, t->width, c);
    }
    return t;
}

} // namespace textures
} // namespace sawfly
