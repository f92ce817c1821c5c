#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Vec.h"

namespace levelgen {

using Json = nlohmann::ordered_json;

// Builds one object of a template file, in the engine's template format.
class Node {
public:
    explicit Node(std::string name) { json_["name"] = std::move(name); }

    Node& tag(const std::string& t);
    Node& active(bool a);
    Node& position(V3 p);
    Node& rotation(V3 eulerDegrees);
    Node& scale(V3 s);
    Node& component(const std::string& type, Json fields = Json::object());
    Node& child(const Node& n);
    // A child that is an instance of another template.
    Node& piece(const std::string& templatePath, const std::string& name, V3 position,
                V3 rotation = {0, 0, 0});

    const Json& json() const { return json_; }

private:
    Json json_;
};

Json vec(V3 v);
Json colour(unsigned rgb);

} // namespace levelgen
