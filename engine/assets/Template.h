#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/RegisteredType.h"
#include "engine/math/Math.h"

namespace engine {

class Template;

// One component of a template object, with its field values ready to set.
struct TemplateComponent {
    std::shared_ptr<const RegisteredType> type;
    bool enabled = true;
    std::vector<FieldAssignment> fields;
};

// One object of a template. When `piece` is set the object is an instance of
// that other template: its components and children come from the piece's
// root, and the values here are the piece's root values with the overrides
// applied.
struct TemplateObject {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation = math::identity();
    Vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
    std::shared_ptr<const Template> piece;

    // Where the components and children come from.
    const TemplateObject& body() const;
};

// An inert object tree read from a template file; instantiate() copies it
// into the scene. Read-only once loaded, so it can be shared from the cache.
class Template {
public:
    Template(std::string path, TemplateObject root) : path_(std::move(path)), root_(std::move(root)) {}

    const std::string& path() const { return path_; }
    const std::string& name() const { return root_.name; }
    const TemplateObject& root() const { return root_; }

    // Assets read ahead with the template (Resources::prefetchTemplate),
    // held as long as it is, so that its instances find them in the cache.
    void holdAssets(std::vector<std::shared_ptr<const void>> assets) { heldAssets_ = std::move(assets); }

private:
    std::string path_;
    TemplateObject root_;
    std::vector<std::shared_ptr<const void>> heldAssets_;
};

} // namespace engine
