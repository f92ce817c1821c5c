/*
 * Turns a list of stretches into a smooth centre line and builds the path, wall and pipe meshes
 * along it. A distance s is first placed on the great ring, then moved sideways and up by the
 * eased sum of the stretch deltas, and frameAt gives the resulting point its axes. The mesh
 * builders walk the stretches with a running start distance, sample frames at both ends of short
 * steps and join the two cross-sections with quads. Nothing is cached, so a frame query sums the
 * stretches anew.
 */
#include "Track.h"

#include <algorithm>

namespace levelgen {
namespace {

// The clamp lets callers pass positions outside a stretch: before it the result is 0, past it 1,
// and halfway it is 0.5.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * t * (t * (t * 6 - 15) + 10); // flat at both ends: no kinks between stretches
}

constexpr double kStep = 2.0; // sampling of the centre line, units
constexpr double kThickness = 0.6;
constexpr double kWallHeight = 1.1; // holds a ball thrown out of a sprint pipe
constexpr double kWallWidth = 0.35;
// A change of width eases in over this much of the next stretch, so walls
// bend outward or inward instead of ending in a step across the track.
constexpr double kWidthEase = 6.0;

} // namespace

Track::Track(double ringRadius, double ringStart, std::vector<Stretch> stretches)
    : radius_(ringRadius), ringStart_(ringStart), stretches_(std::move(stretches)) {
    for (const Stretch& st : stretches_) length_ += st.length;
}

// Arc length over radius gives the angle, so s is true distance along the ring. A quarter of the
// way round the point is (R, 0, R) and the heading is +X. The forward pointer may be null.
V3 Track::ringPoint(double s, V3* forward) const {
    // The ring's centre is at (R, 0, 0): the chain starts at the origin
    // heading +Z and turns right, all the way round.
    double a = (ringStart_ + s) / radius_;
    if (forward) *forward = {std::sin(a), 0, std::cos(a)};
    return {radius_ - radius_ * std::cos(a), 0, radius_ * std::sin(a)};
}

// Passed stretches add their whole delta, the current one an eased share. With a first stretch 10
// long and lateral 4, s = 5 gives 2 and s = 10 or more keeps the 4.
void Track::offsets(double s, double& lateral, double& height) const {
    lateral = 0;
    height = 0;
    double at = 0;
    for (const Stretch& st : stretches_) {
        double t = st.length > 0 ? (s - at) / st.length : 1.0;
        if (t <= 0) break;
        double k = smooth(t);
        lateral += st.lateral * k;
        height += st.height * k;
        at += st.length;
    }
}

// A boundary belongs to the stretch that begins there. Distances past the end fall to the last
// stretch, negative ones to the first. The list must not be empty.
const Stretch& Track::stretchAt(double s, double* start) const {
    double at = 0;
    for (const Stretch& st : stretches_) {
        if (s < at + st.length || &st == &stretches_.back()) {
            if (start) *start = at;
            return st;
        }
        at += st.length;
    }
    return stretches_.back();
}

Frame Track::frameAt(double s) const {
    auto point = [&](double d) {
        V3 f;
        V3 p = ringPoint(d, &f);
        V3 r = {f.z, 0, -f.x};
        double lateral, height;
        offsets(d, lateral, height);
        return p + r * lateral + V3{0, height, 0};
    };
    Frame fr;
    fr.s = s;
    fr.position = point(s);
    // The heading is the chord over half a unit of the bent line, so it includes slopes and bends.
    // At the level's ends one sample lies outside the track, which works because the ring runs on
    // and the offsets hold still there.
    fr.forward = normalize(point(s + 0.25) - point(s - 0.25));
    // Crossing with world up keeps right horizontal: the track pitches and turns but does not
    // bank.
    fr.right = normalize(cross({0, 1, 0}, fr.forward));
    fr.up = cross(fr.forward, fr.right);
    return fr;
}

double Track::widthAt(double s) const {
    double start = 0;
    const Stretch& st = stretchAt(s, &start);
    if (&st == &stretches_.front() || s - start >= kWidthEase) return st.width;
    // Stepping back by address relies on stretchAt returning a reference into the vector, and on
    // the front stretch having been handled above. Going from width 5 to 4, the track is 4.5 wide
    // 3 units in.
    const Stretch& before = *(&st - 1);
    return before.width + (st.width - before.width) * smooth((s - start) / kWidthEase);
}

void Track::buildPath(Mesh& top, Mesh& walls, Colour topColour, Colour rimColour) const {
    double at = 0;
    for (const Stretch& st : stretches_) {
        if (st.surface == Surface::Path) {
            // Rounding up keeps steps at 2 units or less: a stretch of 25 gets 13 steps.
            int steps = std::max(1, static_cast<int>(std::ceil(st.length / kStep)));
            for (int i = 0; i < steps; ++i) {
                Frame a = frameAt(at + st.length * i / steps), b = frameAt(at + st.length * (i + 1) / steps);
                // The last frame lies on the boundary, which stretchAt gives to the next stretch;
                // the tiny pull-back keeps the lookup in this one.
                auto half = [&](const Frame& f) { return widthAt(std::min(f.s, at + st.length - 1e-6)) * 0.5; };
                auto edge = [&](const Frame& f, double side, double dy) {
                    return f.position + f.right * (half(f) * side) + f.up * dy;
                };
                // Top, in two tones so the line of the track reads at speed.
                Colour stripe = (static_cast<int>((at + st.length * i / steps) / 4.0) % 2)
                                    ? topColour
                                    : shade(topColour, 0.94);
                top.quad(edge(a, -1, 0), edge(b, -1, 0), edge(b, 1, 0), edge(a, 1, 0), stripe);
                top.quad(edge(a, 1, 0), edge(b, 1, 0), edge(b, 1, -kThickness), edge(a, 1, -kThickness),
                         rimColour);
                top.quad(edge(b, -1, 0), edge(a, -1, 0), edge(a, -1, -kThickness), edge(b, -1, -kThickness),
                         rimColour);
                top.quad(edge(a, -1, -kThickness), edge(a, 1, -kThickness), edge(b, 1, -kThickness),
                         edge(b, -1, -kThickness), shade(rimColour, 0.7));
                if (st.walls) {
                    for (double side : {-1.0, 1.0}) {
                        auto wp = [&](const Frame& f, double off, double dy) {
                            return f.position + f.right * (side * (half(f) + off)) + f.up * dy;
                        };
                        // Offsets count outward from the track's edge, so walls take nothing from
                        // its width. Mirroring a side reverses the winding, hence the swapped a
                        // and b below.
                        double in = 0, out = kWallWidth;
                        Colour wc = shade(rimColour, 1.1);
                        // inner face, top, outer face (clockwise seen from outside the wall)
                        if (side > 0) {
                            walls.quad(wp(a, in, 0), wp(a, in, kWallHeight), wp(b, in, kWallHeight),
                                       wp(b, in, 0), wc);
                            walls.quad(wp(a, in, kWallHeight), wp(a, out, kWallHeight),
                                       wp(b, out, kWallHeight), wp(b, in, kWallHeight), shade(wc, 1.1));
                            walls.quad(wp(b, out, 0), wp(b, out, kWallHeight), wp(a, out, kWallHeight),
                                       wp(a, out, 0), wc);
                        } else {
                            walls.quad(wp(b, in, 0), wp(b, in, kWallHeight), wp(a, in, kWallHeight),
                                       wp(a, in, 0), wc);
                            walls.quad(wp(b, in, kWallHeight), wp(b, out, kWallHeight),
                                       wp(a, out, kWallHeight), wp(a, in, kWallHeight), shade(wc, 1.1));
                            walls.quad(wp(a, out, 0), wp(a, out, kWallHeight), wp(b, out, kWallHeight),
                                       wp(b, out, 0), wc);
                        }
                    }
                }
            }
        }
        at += st.length;
    }
}

void Track::buildPipes(Mesh& pipe, Colour colour) const {
    constexpr int kSides = 16;
    double at = 0;
    for (const Stretch& st : stretches_) {
        if (st.surface == Surface::Pipe) {
            int steps = std::max(1, static_cast<int>(std::ceil(st.length / kStep)));
            for (int i = 0; i < steps; ++i) {
                Frame a = frameAt(at + st.length * i / steps), b = frameAt(at + st.length * (i + 1) / steps);
                // The tube's floor sits where the track top would be.
                auto ring = [&](const Frame& f, int k, double r) {
                    // Side 0 is the lowest point and the angle grows towards the right. At k = 16
                    // the ring closes on its start.
                    double ang = 2 * kPi * k / kSides;
                    V3 centre = f.position + f.up * st.pipeRadius;
                    return centre + f.right * (std::sin(ang) * r) - f.up * (std::cos(ang) * r);
                };
                for (int k = 0; k < kSides; ++k) {
                    Colour c = (k % 2) ? colour : shade(colour, 0.9);
                    // Inside faces look inwards; outside faces outwards.
                    pipe.quad(ring(b, k, st.pipeRadius), ring(b, k + 1, st.pipeRadius),
                              ring(a, k + 1, st.pipeRadius), ring(a, k, st.pipeRadius), c);
                    double outer = st.pipeRadius + 0.25;
                    pipe.quad(ring(a, k, outer), ring(a, k + 1, outer), ring(b, k + 1, outer),
                              ring(b, k, outer), shade(c, 0.8));
                }
            }
        }
        at += st.length;
    }
}

} // namespace levelgen
