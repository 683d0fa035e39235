#include "content/AppIcon.h"

#include <cmath>

namespace sawfly {

namespace {

constexpr Color kSkyTop{1.f, 0.74f, 0.56f};
constexpr Color kSkyBottom{0.95f, 0.46f, 0.38f};
constexpr Color kTrackFar{0.50f, 0.86f, 0.55f};
constexpr Color kTrackNear{0.36f, 0.74f, 0.45f};
constexpr Color kDrone{0.17f, 0.18f, 0.22f};
constexpr Color kRotor{0.93f, 0.95f, 0.98f, 0.85f};
constexpr Color kBladeLight{0.92f, 0.94f, 0.96f};
constexpr Color kBladeDark{0.64f, 0.68f, 0.74f};

// A saw's rim: `teeth` hooked teeth between the two radii.
std::vector<Vec2> SawTeeth(Vec2 c, float outer, float inner, int teeth) {
    std::vector<Vec2> v;
    const float step = 2.f * 3.14159265f / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        float a = static_cast<float>(i) * step;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * inner);
        float tip = a + step * 0.7f;
        v.push_back(c + Vec2(std::cos(tip), std::sin(tip)) * outer);
    }
    return v;
}

} // namespace

VectorPicture AppIcon() {
    VectorPicture p(256);
    // Sky and the track running to the horizon.
    p.RoundedRect({8, 8}, {248, 248}, 52, {kSkyTop, kSkyBottom});
    p.Polygon({{64, 248}, {192, 248}, {150, 118}, {106, 118}}, {kTrackFar, kTrackNear});
    // The rope and the saw at its end.
    p.Line({128, 80}, {128, 150}, 7, kDrone);
    const Vec2 saw{128, 184};
    p.Polygon(SawTeeth(saw, 54, 42, 14), {kBladeLight, kBladeDark});
    p.Ring(saw, 30, 5, {kBladeDark, kBladeLight});
    p.Circle(saw, 13, kDrone);
    // The drone: body, arms, and two spinning rotors.
    p.Line({50, 62}, {206, 62}, 11, kDrone);
    p.RoundedRect({94, 46}, {162, 86}, 16, kDrone);
    p.Line({50, 62}, {50, 48}, 8, kDrone);
    p.Line({206, 62}, {206, 48}, 8, kDrone);
    p.RoundedRect({18, 38}, {82, 48}, 5, kRotor);
    p.RoundedRect({174, 38}, {238, 48}, 5, kRotor);
    p.Circle({128, 66}, 7, kSkyTop);
    return p;
}

} // namespace sawfly
