#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace sawfly {

// Arc-length samples per subdivision: the walk maps length to the curve parameter linearly
// between samples, so denser samples keep the speed even where the curve bends.
constexpr int kSamplesPerStep = 4;

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, int resolution, bool closed)
    : type_(type), closed_(closed) {
    // Zero-length segments would stall the walk; drop repeated points.
    for (const Vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-6f)
            points_.push_back(p);
    if (closed_ && points_.size() > 1 && glm::distance(points_.back(), points_.front()) > 1e-6f)
        points_.push_back(points_.front());
    if (points_.size() < 2) {
        if (points_.empty())
            points_.push_back(Vec3(0));
        distance_ = {0};
        param_ = {0};
        return;
    }
    size_t n = points_.size();
    before_ = points_[0] + (points_[0] - points_[1]);
    after_ = points_[n - 1] + (points_[n - 1] - points_[n - 2]);

    int steps = type_ == PathType::Linear ? 1 : std::max(1, resolution) * kSamplesPerStep;
    int segments = static_cast<int>(n) - 1;
    distance_.reserve(static_cast<size_t>(segments * steps + 1));
    param_.reserve(distance_.capacity());
    distance_.push_back(0);
    param_.push_back(0);
    Vec3 prev = points_[0];
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= steps; ++k) {
            float param = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(steps);
            Vec3 p = Evaluate(param);
            length_ += glm::distance(prev, p);
            prev = p;
            distance_.push_back(length_);
            param_.push_back(param);
        }
}

const Vec3& TweenPath::Control(int i) const {
    int n = static_cast<int>(points_.size());
    if (closed_) {
        // The last point repeats the first: wrap over the n - 1 distinct ones.
        int m = n - 1;
        return points_[static_cast<size_t>(((i % m) + m) % m)];
    }
    if (i < 0)
        return before_;
    if (i >= n)
        return after_;
    return points_[static_cast<size_t>(i)];
}

Vec3 TweenPath::Evaluate(float param) const {
    int segments = static_cast<int>(points_.size()) - 1;
    int s = std::clamp(static_cast<int>(param), 0, segments - 1);
    float u = param - static_cast<float>(s);
    const Vec3& p1 = points_[static_cast<size_t>(s)];
    const Vec3& p2 = points_[static_cast<size_t>(s + 1)];
    if (type_ == PathType::Linear)
        return glm::mix(p1, p2, u);
    const Vec3& p0 = Control(s - 1);
    const Vec3& p3 = Control(s + 2);
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vec3 TweenPath::PointAt(float fraction) const {
    if (length_ <= 0 || fraction <= 0)
        return points_.front();
    if (fraction >= 1)
        return points_.back();
    float d = fraction * length_;
    // The sample after `d`: a walker moves on a little each frame, so look beside the last
    // answer before searching the whole table.
    size_t i = hint_;
    const size_t n = distance_.size();
    if (i < 1 || i >= n || !(distance_[i - 1] <= d))
        i = static_cast<size_t>(std::upper_bound(distance_.begin(), distance_.end(), d) - distance_.begin());
    else
        for (int k = 0; k < 4 && i < n && distance_[i] <= d; ++k)
            ++i;
    if (i < n && i >= 1 && !(distance_[i] > d && distance_[i - 1] <= d))
        i = static_cast<size_t>(std::upper_bound(distance_.begin(), distance_.end(), d) - distance_.begin());
    i = std::clamp<size_t>(i, 1, n - 1);
    hint_ = i;
    float d0 = distance_[i - 1], d1 = distance_[i];
    float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.f;
    return Evaluate(param_[i - 1] + (param_[i] - param_[i - 1]) * f);
}

} // namespace sawfly
