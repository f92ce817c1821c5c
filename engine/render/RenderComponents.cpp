/*
 * Connects the rendering types to resource loading and to the component registry. One call
 * installs the loaders that turn .json files into materials and meshes, the decoder for .mesh
 * files, and the names under which components and their fields can be set from data. A field is
 * bound either to a setter, where the value needs work such as finding a mesh by name, or straight
 * to a public member.
 */
#include "engine/render/RenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFile.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedTransform.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialField.h"
#include "engine/render/MaterialReader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    // Materials and meshes share the .json extension, so the type argument is what tells this
    // loader from the Mesh one below.
    Resources::addLoader<Material>(".json", [](const ResourceFile& f) -> std::shared_ptr<Material> {
        auto doc = readJsonFile(f.file);
        if (!doc) return nullptr;
        FieldReader reader(f.file.string(), ComponentRegistry::instance(), false);
        // The empty pointer stands for the document root, so faults are located by their path from
        // the top of the file.
        auto material = MaterialReader::read(*doc, JsonPointer(), reader);
        // A name written in the file wins; the resource's name only fills a gap.
        if (material && material->name.empty()) material->name = f.name();
        return material;
    });
    Resources::addLoader<Mesh>(".json", [](const ResourceFile& f) -> std::shared_ptr<Mesh> {
        auto doc = readJsonFile(f.file);
        if (!doc) return nullptr;
        FieldReader reader(f.file.string(), ComponentRegistry::instance(), false);
        auto mesh = MeshReader::read(*doc, JsonPointer(), reader);
        // Set without a test, unlike the material's, because the JSON mesh format has no key for a
        // name.
        if (mesh) mesh->name = f.name();
        return mesh;
    });
    // Returns the error text along with the mesh instead of reporting it, since this may run on a
    // worker thread.
    Resources::addDecoder<Mesh>(".mesh", [](const ResourceFile& f) -> Decoded<Mesh> {
        std::string error;
        auto mesh = MeshReader::readBinaryFile(f.file, error);
        if (mesh) {
            mesh->name = f.name();
            // Worked out here, where a level's meshes are decoded ahead on a
            // worker, rather than in the first frame that draws the level.
            mesh->bounds();
        }
        return {std::move(mesh), std::move(error)};
    });

    // These strings are the spellings for a camera's clearFlags in data, so renaming one breaks
    // the files that use it.
    registry.addEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                        {"SolidColor", CameraClearFlags::SolidColor},
                                        {"Depth", CameraClearFlags::Depth},
                                        {"Nothing", CameraClearFlags::Nothing}});
    // Going through setMeshByName lets the field hold either a primitive's name or a mesh resource
    // path.
    registry.add<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::setMeshByName);
    registry.add<MeshRenderer>("MeshRenderer")
        .field("materials", &MeshRenderer::setMaterialFields)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::setFieldOfView)
        .field("nearClipPlane", &Camera::setNearClipPlane)
        .field("farClipPlane", &Camera::setFarClipPlane)
        .field("clearFlags", &Camera::setClearFlags)
        .field("backgroundColor", &Camera::setBackgroundColor)
        .field("depth", &Camera::setDepth);
    // Has no fields: data can attach this component but sets nothing on it.
    registry.add<InterpolatedTransform>("InterpolatedTransform");
    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    // These fields name plain members, so no setter checks a value. ParticleEmitter limits
    // coneAngle, duration and the drawn lifetime itself when it uses them.
    registry.add<ParticleEmitter>("ParticleEmitter")
        .field("duration", &ParticleEmitter::duration)
        .field("looping", &ParticleEmitter::looping)
        .field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("burstCount", &ParticleEmitter::burstCount)
        .field("emissionRate", &ParticleEmitter::emissionRate)
        .field("startLifetime", &ParticleEmitter::startLifetime)
        .field("startSpeed", &ParticleEmitter::startSpeed)
        .field("startSize", &ParticleEmitter::startSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("endSizeScale", &ParticleEmitter::endSizeScale)
        .field("gravity", &ParticleEmitter::gravity)
        .field("shapeRadius", &ParticleEmitter::shapeRadius)
        .field("coneAngle", &ParticleEmitter::coneAngle)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("seed", &ParticleEmitter::seed)
        .field("material", &ParticleEmitter::material);
}

} // namespace engine
