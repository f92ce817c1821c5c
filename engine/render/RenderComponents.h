#pragma once

namespace engine {

class ComponentRegistry;

// MeshFilter, MeshRenderer, Camera, Light and ParticleEmitter for
// templates, and the loaders of ".json" materials and meshes. Template
// fields:
//   MeshFilter      mesh: "sphere" | "box" | "cube" | "cylinder" | "capsule" | "torus" | "plane" | "quad"
//                   or a mesh resource path
//   MeshRenderer    materials: [path or inline material, ...], castShadows, receiveShadows
//   Camera          fieldOfView, nearClipPlane, farClipPlane, clearFlags (Skybox, SolidColor, Depth,
//                   Nothing), backgroundColor, depth
//   Light           color, intensity, shadows, shadowStrength
//   ParticleEmitter duration, looping, playOnAwake, burstCount, emissionRate, startLifetime,
//                   startSpeed, startSize ([min, max] each), startColor, endColor, endSizeScale,
//                   gravity, shapeRadius, coneAngle, maxParticles, seed, material (path)
void registerRenderComponents(ComponentRegistry& registry);

} // namespace engine
