/*
 * Checks that a vector picture paints the same drawing at several pixel sizes and can be written
 * as SVG text. Shapes are placed in the picture's own units, whose extent is the constructor's
 * number, and later shapes paint over earlier ones. The results are sampled pixel by pixel or
 * searched for expected pieces of text.
 */
#include "platform/render/VectorPicture.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace sawfly;

namespace {

// Pixels lie row by row from the top, so in a 10 pixel picture (5, 8) is element 85. Both x and y
// must be from 0 to size - 1.
Color32 At(const std::vector<Color32>& px, int size, int x, int y) {
    return px[static_cast<size_t>(y * size + x)];
}

} // namespace

TEST(VectorPicture, ShapesPaintInOrderOverATransparentSquareAtAnySize) {
    VectorPicture p(100);
    p.RoundedRect({0, 0}, {100, 100}, 0, Color(1, 0, 0));
    p.Circle({50, 50}, 20, Color(0, 0, 1));
    p.Line({0, 85}, {100, 85}, 10, Color(0, 1, 0, 0.5f));
    // At size 10 a pixel covers 10 units and the line's row is 10 * 85 / 100 = 8, which spans 80
    // to 90, just the line's width around 85.
    for (int size : {10, 100, 300}) {
        std::vector<Color32> px = p.Rasterize(size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
        EXPECT_EQ(At(px, size, size / 2, size / 2), Color32(0, 0, 255)) << size;
        EXPECT_EQ(At(px, size, 0, 0), Color32(255, 0, 0)) << size;
        // Half a green over red, y down: the line's row is near the bottom.
        Color32 line = At(px, size, size / 2, size * 85 / 100);
        // Half of 255 is 127.5 for both channels, so the tolerance leaves room for rounding. Alpha
        // stays full because the red below is opaque.
        EXPECT_NEAR(line.r, 128, 2) << size;
        EXPECT_NEAR(line.g, 128, 2) << size;
        EXPECT_EQ(line.a, 255) << size;
    }
    // Nothing painted stays transparent, and an edge is partly covered.
    VectorPicture dot(10);
    dot.Circle({5, 5}, 2, Color(1, 1, 1));
    std::vector<Color32> px = dot.Rasterize(10);
    EXPECT_EQ(At(px, 10, 0, 0).a, 0);
    EXPECT_EQ(At(px, 10, 5, 5).a, 255);
    std::uint8_t edge = At(px, 10, 6, 5).a; // centre 1.0 from the circle's centre, 1 pixel from its edge
    // The pixel's nearest corner (6, 5) is 1 from the circle's centre and its far corner (7, 6)
    // about 2.24, past the radius of 2, so it is only partly covered.
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST(VectorPicture, AGradientRunsFromTheShapesTopToItsBottom) {
    VectorPicture p(100);
    // The second point is the opposite corner, not a size: the shape runs from 20 to 80. Row 50
    // has its centre at 50.5, so it is 30.5 / 60 of the way down, about 130 of 255.
    p.RoundedRect({0, 20}, {100, 80}, 10, {Color(0, 0, 0), Color(1, 1, 1)});
    std::vector<Color32> px = p.Rasterize(100);
    EXPECT_LT(At(px, 100, 50, 21).r, 10);
    EXPECT_NEAR(At(px, 100, 50, 50).r, 128, 4);
    EXPECT_GT(At(px, 100, 50, 78).r, 245);
    EXPECT_EQ(At(px, 100, 50, 10).a, 0);
}

TEST(VectorPicture, TheSvgHoldsEveryShapeWithPointDecimalsWhateverTheLocale) {
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned text, so it is copied before the locale is
    // switched.
    std::string saved = had ? had : "C";
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    VectorPicture p(64);
    p.RoundedRect({0, 0}, {64, 64}, 8.5f, {Color(1, 0, 0), Color(0, 0, 1)});
    p.Circle({32, 32}, 10.25f, Color(1, 1, 1, 0.5f));
    p.Ring({32, 32}, 20, 3, Color(0, 1, 0));
    p.Polygon({{0, 0}, {10, 0}, {5, 8}}, Color(0, 0, 0));
    p.Line({1, 2}, {3, 4}, 1.5f, Color(0, 0, 0));
    std::string svg = p.ToSvg();
    // The locale belongs to the whole process, so it is put back as soon as the text exists and
    // before anything is checked.
    std::setlocale(LC_NUMERIC, saved.c_str());
    for (const char* part :
         {"viewBox=\"0 0 64 64\"", "<linearGradient id=\"g0\"", "fill=\"url(#g0)\"", "rx=\"8.5\"",
          "r=\"10.25\"", "fill-opacity=\"0.5\"", "fill=\"none\" stroke=\"#00ff00\" stroke-width=\"3\"",
          "points=\"0,0 10,0 5,8\"", "stroke-linecap=\"round\"", "stroke-width=\"1.5\""})
        EXPECT_NE(svg.find(part), std::string::npos) << part << "\n"
                                                     << svg << (german ? "" : "(no de_DE locale)");
    EXPECT_EQ(svg.find("8,5"), std::string::npos) << svg;
}
