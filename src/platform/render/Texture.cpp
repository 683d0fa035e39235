#include "platform/render/Texture.h"

#include <algorithm>

namespace sawfly {

Texture::Texture(std::string n, int w, int h, Color32 fill)
    : name(std::move(n)), width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

Color32 Texture::GetPixel(int x, int y) const {
    if (pixels.empty())
        return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<size_t>(y) * width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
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
        float f = t->height > 1 ? float(y) / float(t->height - 1) : 0.f;
        Color32 c = Color32::FromColor(Color::Lerp(bottom, top, f));
        std::fill_n(t->pixels.begin() + static_cast<ptrdiff_t>(y) * t->width, t->width, c);
    }
    return t;
}

} // namespace textures
} // namespace sawfly
