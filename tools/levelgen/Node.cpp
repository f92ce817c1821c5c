/*
 * Assembles template objects as ordered JSON through chained calls. Setters overwrite their key,
 * while component, child and piece append to arrays, so the order of those calls is the order in
 * the output.
 */
#include "Node.h"

namespace levelgen {

namespace {
double tidy(double v) {
    double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0.0 : r; // no "-0"
}
} // namespace

Json vec(V3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

Json colour(unsigned rgb) {
    char buf[8];
    // The mask limits the value to six digits, which with "#" and the terminator exactly fill the
    // buffer.
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

Node& Node::tag(const std::string& t) {
    json_["tag"] = t;
    return *this;
}
Node& Node::active(bool a) {
    json_["active"] = a;
    return *this;
}
Node& Node::position(V3 p) {
    json_["position"] = vec(p);
    return *this;
}
Node& Node::rotation(V3 e) {
    json_["rotation"] = vec(e);
    return *this;
}
Node& Node::scale(V3 s) {
    json_["scale"] = vec(s);
    return *this;
}
Node& Node::component(const std::string& type, Json fields) {
    Json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    json_["components"].push_back(std::move(c));
    return *this;
}
Node& Node::child(const Node& n) {
    // Copies the child as it stands: finish it before adding it, since later changes don't reach
    // the parent.
    json_["children"].push_back(n.json());
    return *this;
}
Node& Node::piece(const std::string& path, const std::string& name, V3 p, V3 r) {
    Json c = {{"template", path}, {"name", name}, {"position", vec(p)}};
    if (r.x != 0 || r.y != 0 || r.z != 0) c["rotation"] = vec(r);
    json_["children"].push_back(std::move(c));
    return *this;
}

} // namespace levelgen
