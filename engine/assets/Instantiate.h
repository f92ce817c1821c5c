#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

namespace engine {

class Collider;

// Copies a template into the current scene and returns the new root, named
// "<name>(Clone)". Every object and component exists and every field is
// set before the first awake runs; objects inactive in the template stay
// inactive. A null template gives null.
//
// With keepWorld false the template's root placement is taken as local
// values under `parent`; with keepWorld true it is kept as world values.
GameObject* instantiate(const std::shared_ptr<const Template>& source, Transform* parent = nullptr,
                        bool keepWorld = false);
// The root at this world position and rotation (scale from the template).
GameObject* instantiate(const std::shared_ptr<const Template>& source, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// An instance of a template built ahead of need, a slice per build() call,
// outside the current scene: until instantiate() its objects are in no
// scene find, frame pass, physics world or renderer, and none of its
// components' hooks runs. instantiate() then does what the instantiate
// function above does at that moment with the parts already made: the
// objects and components join the scene in the same order, colliders take
// their place in the creation order then, and awake and onEnable run as
// they would for a fresh copy. Fields are set while the instance is built
// (they refer to the template's own objects and to assets, not the scene).
class PreparedInstance {
public:
    explicit PreparedInstance(std::shared_ptr<const Template> source);
    ~PreparedInstance();
    PreparedInstance(const PreparedInstance&) = delete;
    PreparedInstance& operator=(const PreparedInstance&) = delete;

    const std::shared_ptr<const Template>& source() const { return source_; }
    // Makes up to `budget` more parts (an object, a component, a
    // component's fields, each one part); true once everything is made.
    bool build(std::size_t budget);
    bool built() const;
    // The copy's root while it is prepared, held inactive (null before the
    // first build() and once taken).
    GameObject* root() const { return objects_.empty() ? nullptr : objects_.front().get(); }
    // Finishes what is not built yet and puts the instance into the scene,
    // once; later calls (and a null template) give null.
    GameObject* instantiate(Transform* parent = nullptr, bool keepWorld = false);

private:
    struct Pending {
        const TemplateObject* node;
        Transform* parent;
        GameObject* scopeRoot;
    };
    struct Node {
        const TemplateObject* body;
        GameObject* object;
        GameObject* scopeRoot;
    };
    struct Made {
        void* object;
        const TemplateComponent* spec;
        InstanceScope scope;
    };

    std::shared_ptr<const Template> source_;
    std::vector<std::unique_ptr<GameObject>> objects_; // depth first, as a fresh copy makes them
    std::vector<Pending> toBuild_;                     // objects not yet made, next on top
    std::vector<Node> nodes_;
    std::size_t nextNode_ = 0;      // whose components come next
    std::size_t nextComponent_ = 0; // within that node
    std::vector<Made> made_;
    std::vector<Collider*> colliders_; // in the order they were made
    std::size_t nextFields_ = 0;
    bool taken_ = false;
};

} // namespace engine
