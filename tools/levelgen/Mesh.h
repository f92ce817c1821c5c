#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Vec.h"

namespace levelgen {

struct Colour {
    double r, g, b;
};
Colour rgb(unsigned hex);
Colour shade(Colour c, double factor);

// Geometry being built for one mesh file. Faces wind clockwise seen from
// their front side, as the left-handed engine expects; each face carries a
// flat colour through its vertices.
class Mesh {
public:
    void triangle(V3 a, V3 b, V3 c, Colour colour);
    // a-b-c-d clockwise from the front.
    void quad(V3 a, V3 b, V3 c, V3 d, Colour colour);
    // A box given by its centre, half extents and axes.
    void box(V3 centre, V3 half, V3 right, V3 up, V3 forward, Colour colour);
    bool empty() const { return indices_.empty(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    // The engine's binary mesh file (".mesh"): vertices, normals, colours,
    // one sub-mesh.
    std::string file() const;

private:
    static float written(double v, int decimals);
    // Corners that agree in position, normal and colour (to the precision
    // written) are shared, which keeps the files small.
    unsigned vertex(V3 p, V3 n, Colour c);

    struct Vertex {
        V3 p, n;
        Colour c;
    };
    std::vector<Vertex> vertices_;
    std::vector<unsigned> indices_;
    struct Key {
        long long v[9];
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, unsigned, KeyHash> index_;
};

} // namespace levelgen
