#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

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

std::string Mesh::json() const {
    // Written by hand rather than through a JSON library: these files are
    // large, and fixed precision keeps them small and byte-stable.
    std::string out;
    out.reserve(vertices_.size() * 90 + indices_.size() * 7);
    char buf[96];
    auto t = [](double v) { return v == 0 ? 0.0 : v; };
    auto list = [&](const char* key, auto&& item, size_t count, bool last) {
        out += "\"";
        out += key;
        out += "\":[";
        for (size_t i = 0; i < count; ++i) {
            if (i) out += ',';
            item(i);
        }
        out += last ? "]" : "],\n";
    };
    out += "{";
    list(
        "vertices",
        [&](size_t i) {
            const V3& p = vertices_[i].p;
            std::snprintf(buf, sizeof buf, "[%.3f,%.3f,%.3f]", t(p.x), t(p.y), t(p.z));
            out += buf;
        },
        vertices_.size(), false);
    list(
        "normals",
        [&](size_t i) {
            const V3& n = vertices_[i].n;
            std::snprintf(buf, sizeof buf, "[%.2f,%.2f,%.2f]", t(n.x), t(n.y), t(n.z));
            out += buf;
        },
        vertices_.size(), false);
    list(
        "colors",
        [&](size_t i) {
            const Colour& c = vertices_[i].c;
            std::snprintf(buf, sizeof buf, "[%.3f,%.3f,%.3f,1]", c.r, c.g, c.b);
            out += buf;
        },
        vertices_.size(), false);
    out += "\"subMeshes\":[[";
    for (size_t i = 0; i < indices_.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(indices_[i]);
    }
    out += "]]}\n";
    return out;
}

} // namespace levelgen
