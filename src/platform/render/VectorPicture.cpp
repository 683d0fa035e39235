/*
 * Collects simple shapes and turns the same list into either SVG text or antialiased pixels. The
 * builder methods append shapes and return the picture, so calls can be chained. Distance gives
 * the rasterizer its edge coverage, and Bounds gives it the area to visit. Bounds also sets the
 * height a gradient runs over in both outputs, so a change to it or to a shape's geometry has to
 * keep the SVG and the pixels in step.
 */
#include "platform/render/VectorPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sawfly {

namespace {

// Projects p onto the segment and measures to the nearest point, with h running from 0 at a to 1
// at b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // A segment of zero length has no direction, so h stays 0 and the distance is to point a.
    float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return glm::length(pa - ba * h);
}

// Numbers as SVG wants them: "." for the decimal point whatever the locale, no more
// digits than a picture needs.
std::string Num(float v) {
    // Keeps three decimals, so 0.12345 is written as 0.123.
    float rounded = std::round(v * 1000.f) / 1000.f;
    if (rounded == 0)
        rounded = 0; // no "-0"
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded);
    // to_chars adds no terminating zero, so the string ends at the pointer it returns.
    return std::string(buf, r.ptr);
}

// Alpha is left out here; ToSvg writes it as a separate opacity.
std::string Hex(const Color& c) {
    static const char* digits = "0123456789abcdef";
    Color32 b = Color32::FromColor(c);
    std::string s = "#";
    for (std::uint8_t v : {b.r, b.g, b.b}) {
        // High four bits first, then the low four: 175 gives "af".
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

} // namespace

VectorPicture& VectorPicture::Add(Shape s) {
    shapes_.push_back(std::move(s));
    return *this;
}

VectorPicture& VectorPicture::Circle(Vec2 c, float r, Fill fill) {
    return Add({Kind::Circle, {c}, r, 0, fill});
}

VectorPicture& VectorPicture::Ring(Vec2 c, float r, float width, Fill fill) {
    return Add({Kind::Ring, {c}, r, width, fill});
}

VectorPicture& VectorPicture::RoundedRect(Vec2 min, Vec2 max, float cornerRadius, Fill fill) {
    // The corners may come in any order; sorting them here lets Distance, Bounds and ToSvg rely on
    // points[0] being the minimum.
    Vec2 lo = glm::min(min, max), hi = glm::max(min, max);
    // The radius is held to half the shorter side: a 10 by 4 rect asked for radius 3 gets 2.
    float r = std::clamp(cornerRadius, 0.f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    return Add({Kind::RoundedRect, {lo, hi}, r, 0, fill});
}

VectorPicture& VectorPicture::Polygon(std::vector<Vec2> points, Fill fill) {
    return Add({Kind::Polygon, std::move(points), 0, 0, fill});
}

VectorPicture& VectorPicture::Line(Vec2 a, Vec2 b, float width, Fill fill) {
    return Add({Kind::Line, {a, b}, 0, width, fill});
}

float VectorPicture::Distance(const Shape& s, Vec2 p) {
    switch (s.kind) {
    case Kind::Circle:
        return glm::length(p - s.points[0]) - s.radius;
    case Kind::Ring:
        // Distance from the middle of the stroke, less half its width. With radius 10 and width 4,
        // a point 9 from the centre gives 1 - 2 = -1, so it is inside.
        return std::fabs(glm::length(p - s.points[0]) - s.radius) - s.width * 0.5f;
    case Kind::RoundedRect: {
        Vec2 c = (s.points[0] + s.points[1]) * 0.5f;
        Vec2 half = (s.points[1] - s.points[0]) * 0.5f;
        // Symmetry folds all four corners into one, and q is measured from that corner's arc
        // centre. For a square from -5 to 5 with radius 2, the point (6, 0) gives q = (3, -3) and
        // a distance of 3 + 0 - 2 = 1.
        Vec2 q = glm::abs(p - c) - half + Vec2(s.radius);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - s.radius;
    }
    case Kind::Polygon: {
        const std::vector<Vec2>& v = s.points;
        // Fewer than three points enclose no area, so the shape is reported as far away from
        // everything.
        if (v.size() < 3)
            return 1e9f;
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is covered too.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, v[j], v[i]));
            // Counts the edges crossed by a ray going right from p, each one flipping `inside`.
            // Horizontal edges fail the first test, which keeps the division by the y difference
            // from being by zero.
            if (((v[i].y > p.y) != (v[j].y > p.y)) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    }
    case Kind::Line:
        return SegmentDistance(p, s.points[0], s.points[1]) - s.width * 0.5f;
    }
    return 1e9f;
}

void VectorPicture::Bounds(const Shape& s, Vec2& min, Vec2& max) {
    switch (s.kind) {
    case Kind::Circle:
        min = s.points[0] - Vec2(s.radius);
        max = s.points[0] + Vec2(s.radius);
        return;
    case Kind::Ring:
        // Half the stroke lies outside the radius, so the box has to include it.
        min = s.points[0] - Vec2(s.radius + s.width * 0.5f);
        max = s.points[0] + Vec2(s.radius + s.width * 0.5f);
        return;
    case Kind::RoundedRect:
        min = s.points[0];
        max = s.points[1];
        return;
    case Kind::Polygon:
    case Kind::Line: {
        // Inverted limits, so the first point replaces both.
        min = Vec2(1e9f);
        max = Vec2(-1e9f);
        for (Vec2 p : s.points) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        if (s.kind == Kind::Line) {
            min -= Vec2(s.width * 0.5f);
            max += Vec2(s.width * 0.5f);
        }
        // With no points the limits would stay inverted, so the box collapses to the origin.
        if (s.points.empty())
            min = max = Vec2(0);
        return;
    }
    }
}

// Gradient definitions and shape elements are gathered in separate strings during one pass, so the
// definitions can be written ahead of the shapes that refer to them.
std::string VectorPicture::ToSvg() const {
    std::string defs, body;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& s = shapes_[i];
        std::string paint;
        if (s.fill.top == s.fill.bottom) {
            paint = Hex(s.fill.top);
        } else {
            // In the picture's own units, so that strokes and flat shapes shade alike.
            Vec2 lo, hi;
            Bounds(s, lo, hi);
            // The shape's index keeps ids unique within the document.
            std::string id = "g" + std::to_string(i);
            defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
                    Num(lo.y) + "\" x2=\"0\" y2=\"" + Num(hi.y) + "\"><stop offset=\"0\" stop-color=\"" +
                    Hex(s.fill.top) + "\" stop-opacity=\"" + Num(s.fill.top.a) +
                    "\"/><stop offset=\"1\" stop-color=\"" + Hex(s.fill.bottom) + "\" stop-opacity=\"" +
                    Num(s.fill.bottom.a) + "\"/></linearGradient>";
            paint = "url(#" + id + ")";
        }
        const bool flat = s.fill.top == s.fill.bottom;
        auto opacity = [&](const char* attr) {
            // Gradients already carry alpha in their stops, so only a flat, translucent fill needs
            // the attribute. Strokes and fills use different attribute names, hence the parameter.
            return flat && s.fill.top.a < 1 ? std::string(" ") + attr + "=\"" + Num(s.fill.top.a) + "\"" : "";
        };
        switch (s.kind) {
        case Kind::Circle:
            body += "<circle cx=\"" + Num(s.points[0].x) + "\" cy=\"" + Num(s.points[0].y) + "\" r=\"" +
                    Num(s.radius) + "\" fill=\"" + paint + "\"" + opacity("fill-opacity") + "/>";
            break;
        case Kind::Ring:
            body += "<circle cx=\"" + Num(s.points[0].x) + "\" cy=\"" + Num(s.points[0].y) + "\" r=\"" +
                    Num(s.radius) + "\" fill=\"none\" stroke=\"" + paint + "\" stroke-width=\"" +
                    Num(s.width) + "\"" + opacity("stroke-opacity") + "/>";
            break;
        case Kind::RoundedRect:
            body += "<rect x=\"" + Num(s.points[0].x) + "\" y=\"" + Num(s.points[0].y) + "\" width=\"" +
                    Num(s.points[1].x - s.points[0].x) + "\" height=\"" + Num(s.points[1].y - s.points[0].y) +
                    "\" rx=\"" + Num(s.radius) + "\" fill=\"" + paint + "\"" + opacity("fill-opacity") + "/>";
            break;
        case Kind::Polygon: {
            std::string pts;
            for (Vec2 p : s.points)
                pts += (pts.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
            // The even-odd rule matches the flipping test in Distance, so self-crossing polygons
            // have the same holes in both outputs.
            body += "<polygon points=\"" + pts + "\" fill-rule=\"evenodd\" fill=\"" + paint + "\"" +
                    opacity("fill-opacity") + "/>";
            break;
        }
        case Kind::Line:
            // Round caps match Distance, which measures to the nearest point of the segment and so
            // rounds the ends.
            body += "<line x1=\"" + Num(s.points[0].x) + "\" y1=\"" + Num(s.points[0].y) + "\" x2=\"" +
                    Num(s.points[1].x) + "\" y2=\"" + Num(s.points[1].y) + "\" stroke=\"" + paint +
                    "\" stroke-width=\"" + Num(s.width) + "\" stroke-linecap=\"round\"" +
                    opacity("stroke-opacity") + "/>";
            break;
        }
        body += "\n";
    }
    std::string n = Num(size_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n + " " + n + "\">\n" +
           (defs.empty() ? "" : "<defs>" + defs + "</defs>\n") + body + "</svg>\n";
}

std::vector<Color32> VectorPicture::Rasterize(int pixels) const {
    if (pixels <= 0)
        return {};
    const size_t count = static_cast<size_t>(pixels) * static_cast<size_t>(pixels);
    // Blending is done in floats and converted once at the end, so rounding errors do not build up
    // over overlapping shapes.
    std::vector<Color> px(count, Color(0, 0, 0, 0));
    const float unit = size_ / static_cast<float>(pixels); // units per pixel
    for (const Shape& s : shapes_) {
        Vec2 lo, hi;
        Bounds(s, lo, hi);
        const float span = hi.y - lo.y;
        auto pixel = [&](float v) { return std::clamp(static_cast<int>(std::floor(v / unit)), 0, pixels); };
        // The box grows by one pixel on each side to keep the soft edge, and the end is exclusive.
        // With 2 units per pixel, a shape from 40 to 60 visits columns 19 to 31.
        const int x0 = pixel(lo.x - unit), x1 = pixel(hi.x + unit) + 1;
        const int y0 = pixel(lo.y - unit), y1 = pixel(hi.y + unit) + 1;
        for (int y = y0; y < std::min(y1, pixels); ++y)
            for (int x = x0; x < std::min(x1, pixels); ++x) {
                // Samples at the pixel's centre, in picture units.
                Vec2 p((static_cast<float>(x) + 0.5f) * unit, (static_cast<float>(y) + 0.5f) * unit);
                // Coverage is 0.5 when the edge passes through the centre, 1 from half a pixel
                // inside and 0 from half a pixel outside.
                float cover = std::clamp(0.5f - Distance(s, p) / unit, 0.f, 1.f);
                if (cover <= 0)
                    continue;
                // A shape without height has no gradient to run along and takes the top colour.
                float t = span > 0 ? std::clamp((p.y - lo.y) / span, 0.f, 1.f) : 0.f;
                Color c = Color::Lerp(s.fill.top, s.fill.bottom, t);
                float a = cover * c.a;
                // Besides saving work, this keeps `out`, the divisor in mix, from being zero on an
                // untouched pixel.
                if (a <= 0)
                    continue;
                Color& d = px[static_cast<size_t>(y) * static_cast<size_t>(pixels) + static_cast<size_t>(x)];
                // Paints over what is there, with colours weighted by alpha and divided back to
                // straight alpha. Alpha 0.5 over 0.5 gives 0.75, made of two thirds new colour and
                // one third old.
                float out = a + d.a * (1 - a);
                auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / out; };
                d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
            }
    }
    std::vector<Color32> result(count);
    for (size_t i = 0; i < count; ++i)
        result[i] = Color32::FromColor(px[i]);
    return result;
}

} // namespace sawfly
