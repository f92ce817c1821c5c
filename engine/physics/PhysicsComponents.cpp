/*
 * Connects physics to asset loading and to templates: it registers two ways of turning a mesh path
 * into a collision tree, then the enums, the material asset and the components under the names
 * templates use. Both ways end in treeOf, so a tree comes from the same conversion of a render
 * mesh whichever one made it. Collider types go through addCollider, which binds the fields they
 * share before each adds its own.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h" // mesh fields are loaded as render meshes
#include "engine/render/MeshReader.h"

namespace engine {

namespace {

// A mesh path loaded as a collision tree: the triangles of the render mesh
// of that path, its tree built once for every collider that names it.
std::shared_ptr<CollisionTree> treeOf(const Mesh& mesh) {
    // The tree is given a CollisionMesh made just for it, whose vertices MeshCollider later reads
    // back through mesh() for hulls and volumes.
    return std::make_shared<CollisionTree>(std::make_shared<const CollisionMesh>(mesh.toCollisionMesh()));
}

// Asks Resources for the render mesh by path instead of reading the file itself. A null mesh gives
// a null tree, which MeshCollider treats as having no geometry.
std::shared_ptr<CollisionTree> loadCollisionTree(const ResourceFile& f) {
    auto mesh = Resources::load<Mesh>(f.path);
    return mesh ? treeOf(*mesh) : nullptr;
}

// A binary mesh file is read for its tree alone, so that a worker thread can
// make the tree ahead of the load.
Decoded<CollisionTree> decodeCollisionTree(const ResourceFile& f) {
    std::string error;
    auto mesh = MeshReader::readBinaryFile(f.file, error);
    // A failed read carries the reader's message beside a null tree; success below leaves the
    // message empty.
    if (!mesh) return {nullptr, std::move(error)};
    return {treeOf(*mesh), {}};
}

// T must derive from Collider, since the setters bound here are Collider's own. The registration
// is returned so that the caller can chain the fields particular to T.
template <class T> TypeRegistration<T> addCollider(ComponentRegistry& registry, std::string name) {
    auto type = registry.add<T>(std::move(name));
    type.field("isTrigger", &Collider::setIsTrigger)
        .field("center", &Collider::setCenter)
        .field("material", &Collider::setMaterialAsset);
    return type;
}

} // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    Resources::addLoader<CollisionTree>(".json", loadCollisionTree);
    Resources::addDecoder<CollisionTree>(".mesh", decodeCollisionTree);
    using C = RigidbodyConstraints;
    registry.addEnum<RigidbodyConstraints>({{"None", C::None},
                                            {"FreezePositionX", C::FreezePositionX},
                                            {"FreezePositionY", C::FreezePositionY},
                                            {"FreezePositionZ", C::FreezePositionZ},
                                            {"FreezeRotationX", C::FreezeRotationX},
                                            {"FreezeRotationY", C::FreezeRotationY},
                                            {"FreezeRotationZ", C::FreezeRotationZ},
                                            {"FreezePosition", C::FreezePosition},
                                            {"FreezeRotation", C::FreezeRotation},
                                            {"FreezeAll", C::FreezeAll}});
    registry.addEnum<CollisionDetectionMode>(
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});

    // These fields bind straight to data members, as the material is plain data, while the
    // components below bind setters that can react to a change.
    registry.addAsset<PhysicMaterial>("PhysicMaterial")
        .field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .field("staticFriction", &PhysicMaterial::staticFriction)
        .field("bounciness", &PhysicMaterial::bounciness)
        .field("rollingFriction", &PhysicMaterial::rollingFriction);

    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::setMass)
        .field("drag", &Rigidbody::setDrag)
        .field("angularDrag", &Rigidbody::setAngularDrag)
        .field("useGravity", &Rigidbody::setUseGravity)
        .field("isKinematic", &Rigidbody::setIsKinematic)
        .field("constraints", &Rigidbody::setConstraints)
        .field("collisionDetection", &Rigidbody::setCollisionDetection)
        .field("maxAngularVelocity", &Rigidbody::setMaxAngularVelocity);

    addCollider<SphereCollider>(registry, "SphereCollider").field("radius", &SphereCollider::setRadius);
    addCollider<BoxCollider>(registry, "BoxCollider").field("size", &BoxCollider::setSize);
    addCollider<CapsuleCollider>(registry, "CapsuleCollider")
        .field("radius", &CapsuleCollider::setRadius)
        .field("height", &CapsuleCollider::setHeight)
        .field("direction", &CapsuleCollider::setDirection);
    // "mesh" binds setTree rather than setMesh or setSharedMesh, both of which would build a new
    // tree for each collider. A "convex" of false matches the default, so setConvex returns before
    // geometryChanged.
    addCollider<MeshCollider>(registry, "MeshCollider")
        .field("mesh", &MeshCollider::setTree)
        .field("convex", &MeshCollider::setConvex);
}

} // namespace engine
