#pragma once

#include <cstddef>
#include <vector>

#include "Track.h"

namespace levelgen {

// Where one of a mode's kinds of stretch (its Feature) lies in a level.
template <class Feature> struct FeaturePlacement {
    Feature kind;
    std::size_t firstStretch;
    std::size_t stretchCount;
    double start = 0, length = 0;
};

// A level's layout before it is built: its stretches, and the features on them.
template <class Feature> struct LevelPlan {
    std::vector<Stretch> stretches;
    std::vector<FeaturePlacement<Feature>> features;
    double length() const {
        double l = 0;
        for (const auto& s : stretches) l += s.length;
        return l;
    }
};

} // namespace levelgen
