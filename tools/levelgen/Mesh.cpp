#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/render/MeshFile.h"

namespace levelgen {

Colour rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

Colour shade(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }

bool Mesh::Key::operator==(const Key& o) const {
    return std::equal(std::begin(v), std::end(v), std::begin(o.v));
}

size_t Mesh::KeyHash::operator()(const Key& k) const {
    size_t h = 1469598103934665603ull;
    for (long long x : k.v) h = (h ^ static_cast<size_t>(x)) * 1099511628211ull;
    return h;
}

void Mesh::triangle(V3 a, V3 b, V3 c, Colour colour) {
    // Clockwise from the front in a left-handed world: the front normal is
    // (b - a) x (c - a) under the usual cross product.
    V3 n = normalize(cross(b - a, c - a));
    for (V3 p : {a, b, c}) indices_.push_back(vertex(p, n, colour));
}

unsigned Mesh::vertex(V3 p, V3 n, Colour c) {
    // Quantised as the file writes them.
    auto q = [](double v, double scale) { return static_cast<long long>(std::llround(v * scale)); };
    Key key{{q(p.x, 1e3), q(p.y, 1e3), q(p.z, 1e3), q(n.x, 1e2), q(n.y, 1e2), q(n.z, 1e2), q(c.r, 1e3),
             q(c.g, 1e3), q(c.b, 1e3)}};
    auto [it, fresh] = index_.emplace(key, static_cast<unsigned>(vertices_.size()));
    if (fresh) vertices_.push_back({p, n, c});
    return it->second;
}

void Mesh::quad(V3 a, V3 b, V3 c, V3 d, Colour colour) {
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void Mesh::box(V3 c, V3 h, V3 r, V3 u, V3 f, Colour colour) {
    V3 x = r * h.x, y = u * h.y, z = f * h.z;
    auto p = [&](int sx, int sy, int sz) { return c + x * sx + y * sy + z * sz; };
    Colour top = colour, side = shade(colour, 0.85), bottom = shade(colour, 0.7);
    quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), top);
    quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), bottom);
    quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), side);
    quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), side);
    quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), side);
    quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), side);
}

// The value as the earlier JSON mesh files held it, printed to a fixed
// number of decimals, and read back as the game read those files: the
// binary files give the game the very same floats.
float Mesh::written(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v == 0 ? 0.0 : v);
    return static_cast<float>(std::strtod(buf, nullptr));
}

std::string Mesh::file() const {
    engine::MeshFileData data;
    data.vertices.reserve(vertices_.size() * 3);
    data.normals.reserve(vertices_.size() * 3);
    data.colors.reserve(vertices_.size() * 4);
    for (const Vertex& v : vertices_) {
        for (double x : {v.p.x, v.p.y, v.p.z}) data.vertices.push_back(written(x, 3));
        for (double x : {v.n.x, v.n.y, v.n.z}) data.normals.push_back(written(x, 2));
        for (double x : {v.c.r, v.c.g, v.c.b}) data.colors.push_back(written(x, 3));
        data.colors.push_back(1.0f);
    }
    data.subMeshes.emplace_back(indices_.begin(), indices_.end());
    return engine::encodeMeshFile(data);
}

} // namespace levelgen
