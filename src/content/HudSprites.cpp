/*
 * Draws the HUD's icons in code and registers each as a texture and a sprite under one name. A
 * shape is a signed distance function: min joins two shapes, max intersects them, and max with a
 * negated shape subtracts. A Picture collects paint and cut steps in call order, and Register
 * hands a copy of them to a texture callback that replays them into a pixel buffer. Y grows
 * upwards in these coordinates. RegisterHudSprites builds the whole set and does nothing on a
 * later call.
 */
#include "content/HudSprites.h"

#include "platform/render/Assets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace sawfly {

namespace {

// Shape coordinates below are plain pixel numbers for this size, so changing it alone would crop
// or shift the pictures, not scale them.
constexpr int kSize = 128;
using Sdf = std::function<float(Vec2)>; // signed distance in pixels, negative inside

float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `half` includes the rounded corners: the box is shrunk by `radius`, measured, then grown back.
// With half 62 and radius 30, the centre gives q = -32 and a result of -32 - 30 = -62, the true
// distance to the side.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    // Clamping to the end points gives the stroke round caps. `a` and `b` must differ, or this
    // divides zero by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfWidth;
}

// A closed polygon, any shape: distance to the nearest edge, negative inside.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    // `j` trails `i` by one corner and starts at the last, which closes the outline. Corners may
    // run in either direction.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i], 0));
        // Even-odd test: each edge crossed by a ray towards +X flips `inside`. Comparing with > on
        // both ends counts a shared corner once, and skips level edges, whose division would be by
        // zero.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Part of a ring of radius r and half-thickness w, within `halfAngle` radians of +X.
float Arc(Vec2 p, Vec2 c, float r, float w, float halfAngle, bool mirror = false) {
    Vec2 q = p - c;
    if (mirror)
        q.x = -q.x;
    float ring = std::fabs(glm::length(q) - r) - w;
    float ang = std::fabs(std::atan2(q.y, q.x));
    // Past the end angle the excess is turned into arc length, so the ends get a soft edge too.
    // With r 18 and halfAngle 0.8, an angle of 0.85 is 0.05 * 18 = 0.9 pixels outside.
    return ang <= halfAngle ? ring : std::max(ring, (ang - halfAngle) * r);
}

// Returns two corners per point, outer and inner in turn, starting straight up when `turn` is 0.
// Five points give ten corners, 36 degrees apart.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn + 3.14159265f / 2 + i * 3.14159265f / points;
        float r = i % 2 ? inner : outer;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

// Shapes painted one over another. The painting is kept as steps and done when the
// texture's pixels are first needed (never, in a run without a window).
struct Picture {
    using Step = std::function<void(std::vector<Color>&)>;
    std::vector<Step> steps;

    // Paints the shape over what is there, antialiased over one pixel.
    Picture& Paint(const Sdf& shape, Color c = {1, 1, 1, 1}) {
        // Shape and colour are captured by value because the step runs after the caller's
        // temporaries are gone.
        steps.push_back([shape, c](std::vector<Color>& px) {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Sampled at the pixel's centre: distance -0.5 or less is full cover, 0 is
                    // half, 0.5 or more is none.
                    float a = std::clamp(0.5f - shape(Vec2(x + 0.5f, y + 0.5f)), 0.f, 1.f) * c.a;
                    if (a <= 0)
                        continue;
                    Color& d = px[static_cast<size_t>(y * kSize + x)];
                    // Colours are stored unmultiplied by alpha, hence the division by `out`. Half
                    // cover over a clear pixel gives alpha 0.5 and the shape's own colour, not a
                    // blend with the white beneath.
                    float out = a + d.a * (1 - a);
                    auto mix = [&](float s, float t) {
                        return out > 0 ? (s * a + t * d.a * (1 - a)) / out : s;
                    };
                    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
                }
        });
        return *this;
    }
    // Clears the shape back to transparent.
    Picture& Cut(const Sdf& shape) {
        // Only alpha drops, and only for what earlier steps painted; a later Paint can fill the
        // hole again.
        steps.push_back([shape](std::vector<Color>& px) {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    float keep = std::clamp(0.5f + shape(Vec2(x + 0.5f, y + 0.5f)), 0.f, 1.f);
                    px[static_cast<size_t>(y * kSize + x)].a *= keep;
                }
        });
        return *this;
    }

    // The callback owns a copy of the steps, since the Picture is usually a temporary that dies at
    // the end of the statement. Texture and sprite share the name.
    void Register(const char* name, Vec4 border = Vec4(0)) const {
        auto tex =
            Texture::Painted(name, kSize, kSize, Color32(255, 255, 255, 0), [steps = steps](Texture& t) {
                std::vector<Color> px(kSize * kSize, Color(1, 1, 1, 0));
                for (const Step& step : steps)
                    step(px);
                for (size_t i = 0; i < px.size(); ++i)
                    t.pixels[i] = Color32::FromColor(px[i]);
            });
        tex->wrapMode = TextureWrapMode::Clamp;
        auto sprite = Sprite::Create(name, tex);
        sprite->border = border;
        Assets::Register(name, tex);
        Assets::Register(name, sprite);
    }
};

const Vec2 C{64, 64};

Sdf Speaker() {
    return [](Vec2 p) {
        float body = Box(p, {30, 64}, {12, 16}, 3);
        float cone = Polygon(p, {{34, 48}, {58, 26}, {58, 102}, {34, 80}});
        return std::min(body, cone);
    };
}

// The screen hole sits 3 pixels above centre, leaving a frame 14 pixels thick at the bottom and 8
// at the top.
Sdf Phone() {
    return [](Vec2 p) {
        float outer = Box(p, C, {22, 38}, 8);
        float inner = Box(p, C + Vec2(0, 3), {15, 27}, 3);
        return std::max(outer, -inner);
    };
}

} // namespace

// One name stands for the whole set: if kSwipe is already registered, none of the pictures is
// built.
void RegisterHudSprites() {
    // Once a run: what the run has is left as it is.
    if (Assets::FindSprite(HudSpriteNames::kSwipe))
        return;

    Picture().Paint([](Vec2 p) { return Circle(p, C, 62); }).Register(HudSpriteNames::kCircle);
    // The corners start 2 pixels in and have radius 30, so they end at 32, inside the 40-pixel
    // border.
    Picture()
        .Paint([](Vec2 p) {
            return Box(p, C, {62, 62}, 30);
        })
        .Register(HudSpriteNames::kRound, Vec4(40));
    // Subtracting 2 grows the star and rounds its tips. Five points reach farther up than down, so
    // the centre is lowered by 4: the top lands at 122, the lowest tips near 9.5.
    Picture()
        .Paint([](Vec2 p) { return Polygon(p, StarPoints(C - Vec2(0, 4), 60, 26, 5)) - 2; })
        .Register(HudSpriteNames::kStar);

    Picture()
        .Paint(Speaker())
        .Paint([](Vec2 p) {
            return Arc(p, {56, 64}, 18, 5, 0.8f);
        })
        .Paint([](Vec2 p) {
            return Arc(p, {56, 64}, 36, 5, 0.8f);
        })
        .Register(HudSpriteNames::kSoundOn);
    Picture()
        .Paint(Speaker())
        .Paint([](Vec2 p) {
            return std::min(Segment(p, {72, 46}, {104, 82}, 6), Segment(p, {72, 82}, {104, 46}, 6));
        })
        .Register(HudSpriteNames::kSoundOff);

    auto waves = [](Vec2 p) {
        return std::min({Arc(p, C, 34, 4, 0.6f), Arc(p, C, 48, 4, 0.5f), Arc(p, C, 34, 4, 0.6f, true),
                         Arc(p, C, 48, 4, 0.5f, true)});
    };
    Picture().Paint(Phone()).Paint(waves).Register(HudSpriteNames::kVibrationOn);
    // The cut must come before the stroke: it clears a band of half-width 11, and the stroke of 5
    // leaves a gap of about 6 pixels on each side.
    Picture()
        .Paint(Phone())
        .Cut([](Vec2 p) {
            return Segment(p, {22, 18}, {106, 110}, 11);
        })
        .Paint([](Vec2 p) {
            return Segment(p, {26, 22}, {102, 106}, 5);
        })
        .Register(HudSpriteNames::kVibrationOff);

    Picture()
        .Paint([](Vec2 p) {
            return std::min(Box(p, {64, 58}, {50, 34}, 10), Box(p, {64, 94}, {18, 10}, 4));
        })
        .Cut([](Vec2 p) {
            return Circle(p, {64, 58}, 24);
        })
        .Paint([](Vec2 p) {
            return Circle(p, {64, 58}, 15);
        })
        .Register(HudSpriteNames::kCamera);

    // The circles overlap slightly, and the later one lies on top. The other pictures use Paint's
    // default white.
    Picture()
        .Paint(
            [](Vec2 p) {
                return Circle(p, {42, 80}, 24);
            },
            {1.f, 0.42f, 0.38f, 1})
        .Paint(
            [](Vec2 p) {
                return Circle(p, {86, 80}, 24);
            },
            {0.24f, 0.78f, 0.72f, 1})
        .Paint(
            [](Vec2 p) {
                return Circle(p, {64, 42}, 24);
            },
            {1.f, 0.82f, 0.26f, 1})
        .Register(HudSpriteNames::kTheme);

    auto drone = [](Vec2 p) {
        float body = Box(p, {64, 70}, {24, 12}, 6);
        float arms = Box(p, {64, 78}, {44, 3}, 2);
        float rotors = std::min(Box(p, {22, 86}, {20, 4}, 4), Box(p, {106, 86}, {20, 4}, 4));
        float rope = Box(p, {64, 48}, {2, 12}, 1);
        float saw = Polygon(p, StarPoints({64, 28}, 20, 14, 10));
        return std::min({body, arms, rotors, rope, saw});
    };
    Picture().Paint(drone).Register(HudSpriteNames::kDrone);

    // The overlap of two large circles makes the almond outline, from y 38 to 90.
    Picture()
        .Paint([](Vec2 p) {
            return std::max(Circle(p, {64, 20}, 70), Circle(p, {64, 108}, 70));
        })
        .Cut([](Vec2 p) { return Circle(p, C, 24); })
        .Paint([](Vec2 p) { return Circle(p, C, 14); })
        .Register(HudSpriteNames::kEye);

    Picture()
        .Paint([](Vec2 p) {
            return std::min(Box(p, {44, 64}, {13, 44}, 5), Box(p, {84, 64}, {13, 44}, 5));
        })
        .Register(HudSpriteNames::kPause);

    Picture()
        .Paint([](Vec2 p) {
            // Subtracting the inner box leaves a wall 9 pixels thick. The terminal is joined
            // afterwards and begins at x 104, where the shell ends.
            float shell = std::max(Box(p, {58, 64}, {46, 28}, 8), -Box(p, {58, 64}, {37, 19}, 3));
            return std::min(shell, Box(p, {110, 64}, {6, 12}, 2));
        })
        .Paint([](Vec2 p) {
            return std::min(
                {Box(p, {34, 64}, {8, 14}, 2), Box(p, {56, 64}, {8, 14}, 2), Box(p, {78, 64}, {8, 14}, 2)});
        })
        .Register(HudSpriteNames::kBattery);

    Picture()
        .Paint([](Vec2 p) { return Polygon(p, StarPoints(C, 60, 44, 12, 0.13f)); })
        .Cut([](Vec2 p) { return Circle(p, C, 16); })
        .Register(HudSpriteNames::kSaw);

    Picture()
        .Paint([](Vec2 p) {
            // The horns' base corners lie inside the head circle, so no gap shows. The right side
            // mirrors the left as 128 - x.
            float head = Circle(p, {64, 68}, 52);
            float horns = std::min(Polygon(p, {{22, 96}, {8, 126}, {42, 108}}),
                                   Polygon(p, {{106, 96}, {120, 126}, {86, 108}}));
            return std::min(head, horns);
        })
        .Cut([](Vec2 p) {
            float eyes = std::min(Polygon(p, {{30, 80}, {56, 70}, {52, 58}, {34, 62}}),
                                  Polygon(p, {{98, 80}, {72, 70}, {76, 58}, {94, 62}}));
            float mouth = Box(p, {64, 34}, {22, 5}, 3);
            return std::min(eyes, mouth);
        })
        .Register(HudSpriteNames::kBoss);

    Picture()
        .Paint([](Vec2 p) {
            float up1 = std::min(Segment(p, {28, 54}, {64, 90}, 8), Segment(p, {100, 54}, {64, 90}, 8));
            float up2 = std::min(Segment(p, {28, 20}, {64, 56}, 8), Segment(p, {100, 20}, {64, 56}, 8));
            return std::min(up1, up2);
        })
        .Register(HudSpriteNames::kSwipe);
    // A pointing hand: the palm, the index finger up, three folded fingers and the thumb.
    Picture()
        .Paint([](Vec2 p) {
            float d = Box(p, {66, 40}, {24, 22}, 12);
            // Each finger starts below the palm's top edge at y 62, so the parts merge. This one
            // ends at 112 plus its cap of 10, well above the folded ones.
            d = std::min(d, Segment(p, {54, 56}, {54, 112}, 10));
            d = std::min(d, Segment(p, {72, 58}, {72, 70}, 9));
            d = std::min(d, Segment(p, {86, 54}, {86, 64}, 8));
            d = std::min(d, Segment(p, {38, 44}, {24, 70}, 8));
            return d;
        })
        .Register(HudSpriteNames::kHand);
}

} // namespace sawfly
