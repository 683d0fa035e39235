#pragma once
#include "platform/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sawfly {

enum class PathType : std::uint8_t { Linear, CatmullRom };

// A path through points, walked by the fraction of its length: equal steps of the fraction
// cover equal lengths. A curved path is built with `resolution` subdivisions per segment.
class TweenPath {
  public:
    TweenPath() = default;
    TweenPath(std::vector<Vec3> points, PathType type, int resolution, bool closed);

    // The point at `fraction` (0..1) of the length; exactly the first and last point at 0 and 1.
    Vec3 PointAt(float fraction) const;
    float length() const { return length_; }
    bool closed() const { return closed_; }
    const std::vector<Vec3>& points() const { return points_; }

  private:
    Vec3 Evaluate(float param) const; // param = segment index + position within it
    const Vec3& Control(int i) const;

    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    bool closed_ = false;
    Vec3 before_{0}, after_{0}; // phantom end points of an open curve
    // Arc-length table: cumulative length at each sample and the curve parameter there.
    std::vector<float> distance_;
    std::vector<float> param_;
    float length_ = 0;
    mutable size_t hint_ = 1; // where the last PointAt found its sample
};

} // namespace sawfly
