#pragma once

#include <vector>

#include "Mesh.h"
#include "Vec.h"

namespace levelgen {

// A point on a track's centre line with its frame.
struct Frame {
    double s = 0; // distance along the level
    V3 position, forward, right, up;
};

// How the track surface looks at a stretch of its length.
enum class Surface { Path, Pipe, None };

// One stretch of a level's track. Lateral offset and height blend smoothly
// from their values at the start to start + delta over the stretch.
struct Stretch {
    double length = 20;
    double lateral = 0; // change of sideways offset from the ring line
    double height = 0;  // change of height
    double width = 5;
    Surface surface = Surface::Path;
    bool walls = false;
    double pipeRadius = 2.2;
};

// The level's centre line: a stretch of the great ring that carries the
// whole chain, bent sideways and up and down by the stretches.
class Track {
public:
    // ringStart: distance of the level's start gate along the ring.
    Track(double ringRadius, double ringStart, std::vector<Stretch> stretches);

    double length() const { return length_; }
    Frame frameAt(double s) const;
    // The stretch under s and its start distance.
    const Stretch& stretchAt(double s, double* start = nullptr) const;
    const std::vector<Stretch>& stretches() const { return stretches_; }
    // The track's width at s: the stretch's own, eased in from the one
    // before over the stretch's first metres.
    double widthAt(double s) const;

    // The pieces of the track as meshes.
    void buildPath(Mesh& top, Mesh& walls, Colour topColour, Colour rimColour) const;
    void buildPipes(Mesh& pipe, Colour colour) const;

private:
    V3 ringPoint(double s, V3* forward) const;
    void offsets(double s, double& lateral, double& height) const;

    double radius_, ringStart_;
    std::vector<Stretch> stretches_;
    double length_ = 0;
};

} // namespace levelgen
