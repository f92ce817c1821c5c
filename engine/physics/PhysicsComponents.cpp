#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h" // mesh fields are loaded as render meshes

namespace engine {

namespace {

template <class T> TypeRegistration<T> addCollider(ComponentRegistry& registry, std::string name) {
    auto type = registry.add<T>(std::move(name));
    type.field("isTrigger", &Collider::setIsTrigger)
        .field("center", &Collider::setCenter)
        .field("material", &Collider::setMaterialAsset);
    return type;
}

} // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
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
    addCollider<MeshCollider>(registry, "MeshCollider")
        .field("mesh", &MeshCollider::setSharedMesh)
        .field("convex", &MeshCollider::setConvex);
}

} // namespace engine
