#pragma once
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace sawfly {

// A flat picture of filled shapes in a square of `size` units, x right and y down (as in
// SVG), painted in the order they were added. The same shapes give an SVG document and
// antialiased pixels at any size, so a scalable icon and its PNG sizes match.
//
// A fill is one colour, or a vertical gradient from `top` to `bottom` over the shape's own
// bounding box.
class VectorPicture {
  public:
    struct Fill {
        Color top, bottom;
        Fill(Color c) : top(c), bottom(c) {} // a colour is a plain fill
        Fill(Color t, Color b) : top(t), bottom(b) {}
    };

    explicit VectorPicture(float size) : size_(size) {}

    VectorPicture& Circle(Vec2 centre, float radius, Fill fill);
    // A circle's outline of the given width, centred on the radius.
    VectorPicture& Ring(Vec2 centre, float radius, float width, Fill fill);
    VectorPicture& RoundedRect(Vec2 min, Vec2 max, float cornerRadius, Fill fill);
    // A closed polygon; any winding, self-crossings by the even-odd rule.
    VectorPicture& Polygon(std::vector<Vec2> points, Fill fill);
    // A straight stroke with round ends.
    VectorPicture& Line(Vec2 a, Vec2 b, float width, Fill fill);

    float size() const { return size_; }

    // A standalone SVG document, `size` units square.
    std::string ToSvg() const;
    // `pixels` x `pixels`, rows from the top, straight (not premultiplied) alpha, edges
    // antialiased over one pixel. Transparent where nothing was painted.
    std::vector<Color32> Rasterize(int pixels) const;

  private:
    enum class Kind { Circle, Ring, RoundedRect, Polygon, Line };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points; // circle/ring: centre; rect: min, max; line: a, b
        float radius = 0;         // circle, ring, rect corners
        float width = 0;          // ring, line
        Fill fill;
    };
    // Signed distance in units from p to the shape's edge, negative inside.
    static float Distance(const Shape& s, Vec2 p);
    static void Bounds(const Shape& s, Vec2& min, Vec2& max);
    VectorPicture& Add(Shape s);

    float size_;
    std::vector<Shape> shapes_;
};

} // namespace sawfly
