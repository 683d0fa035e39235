/*
 * Reads the picture back from GL and writes it as a PNG. ReadFramebuffer takes the currently bound
 * read framebuffer and returns rows from the bottom up, the order WritePng expects.
 */
#include "backend/sdl/GlRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

#include <epoxy/gl.h>

namespace sawfly {

std::vector<Color32> ReadFramebuffer(int width, int height) {
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (px.empty())
        return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Written straight into the Color32 elements, which must therefore be four bytes in the order
    // r, g, b, a.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<Color32>& pixels,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    // PNG rows run from the top; ours from the bottom. Alpha is dropped.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Flips the rows: with a height of 3, output row 0 reads source row 2.
            const Color32& c = pixels[static_cast<size_t>((height - 1 - y) * width + x)];
            unsigned char* o = &rgb[static_cast<size_t>((y * width + x) * 3)];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
        }
    // The last argument is the row stride in bytes: three per pixel, without padding.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace sawfly
