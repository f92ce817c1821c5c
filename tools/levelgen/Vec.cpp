#include "Vec.h"

#include <algorithm>

namespace levelgen {

V3 eulerOf(V3 f, V3 u) {
    f = normalize(f);
    V3 r = normalize(cross(u, f));
    u = cross(f, r);
    // Rotation matrix columns r, u, f = Ry * Rx * Rz.
    double sinX = std::clamp(-f.y, -1.0, 1.0);
    double x = std::asin(sinX);
    double y = std::atan2(f.x, f.z);
    double z = std::atan2(r.y, u.y);
    auto deg = [](double a) {
        double d = std::fmod(a * 180.0 / kPi, 360.0);
        if (d < 0) d += 360.0;
        // Round away float noise so the files stay tidy and stable.
        d = std::round(d * 1e4) / 1e4;
        return d >= 360.0 ? d - 360.0 : d;
    };
    return {deg(x), deg(y), deg(z)};
}

} // namespace levelgen
