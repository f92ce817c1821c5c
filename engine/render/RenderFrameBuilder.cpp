/*
 * Turns a scene into the plain data of one frame. The light, the ambient colours and the fog come
 * first, then one list of every drawable mesh, which is placed once and shared by all cameras.
 * Each camera, in depth order, culls that list against its own frustum, turns what is left into
 * draws, sorts them, fits a shadow volume to its view and builds particle quads; the UI is batched
 * once at the end. Storage is passed on from frame to frame, so a view has to be recycled before
 * it is filled, and the pool of sub-mesh lists is shared by all views.
 */
#include "engine/render/RenderFrameBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiBatcher.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

using Drawable = RenderFrameBuilder::Drawable;

// How far behind the shadowed volume (towards the light) casters still count.
constexpr float kShadowCasterReach = 60;

using Planes = std::array<Vec4, 6>;

// Reads the six clip planes out of a world-to-clip matrix. A point is inside when -w <= x <= w,
// and likewise for y and z, so each plane is the matrix's last row plus or minus one of the
// others, with its normal pointing inwards. Dividing by the normal's length makes the plane
// equation a distance in world units, which sphereVisible needs to compare it with a radius.
Planes frustumPlanes(const Mat4& m) {
    Planes p;
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    p[0] = row(3) + row(0);
    p[1] = row(3) - row(0);
    p[2] = row(3) + row(1);
    p[3] = row(3) - row(1);
    p[4] = row(3) + row(2);
    p[5] = row(3) - row(2);
    for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 outside
// is kept and one 2.5 outside is dropped. A sphere near a corner of the frustum can pass without
// being in view, which costs a draw but loses nothing visible.
bool sphereVisible(const Planes& planes, Vec3 c, float r) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

// Drops alpha and does not clamp, so an intensity above 1 gives components above 1.
Vec3 rgb(Vec4 c, float scale = 1) { return Vec3(c) * scale; }

// The picture for emitters without a texture, made on first use and then shared by them all.
const std::shared_ptr<Texture>& softDot() {
    static const std::shared_ptr<Texture> dot = [] {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Falls from 1 at the centre to 0 at the inscribed circle, so the corners stay
                // fully transparent. The smoothstep below flattens both ends: halfway out a is 0.5
                // and alpha is 0.25 * 2 = 0.5, while at a = 0.1 alpha is only 0.028, which hides
                // the rim.
                float a = std::clamp(1 - d, 0.0f, 1.0f);
                t->setPixelColor(x, y, Vec4(1, 1, 1, a * a * (3 - 2 * a)));
            }
        t->name = "ParticleDot";
        return t;
    }();
    return dot;
}

// Adds one object's draws, merging sub-meshes that share a material. With materials A, B, A on
// three non-empty sub-meshes it makes two draws: A with sub-meshes 0 and 2, B with 1. Sub-meshes
// beyond the material list, and materials beyond the sub-meshes, are ignored.
void addMeshDraws(const Drawable& d, CameraView& view, std::vector<std::vector<int>>& freeSubMeshLists) {
    const auto& materials = d.renderer->sharedMaterials();
    const int count = std::min((*d.mesh)->subMeshCount(), static_cast<int>(materials.size()));
    const float depth = glm::dot(d.center - view.position, view.forward);
    // Where this object's own draws begin. The search for a matching material starts here, because
    // a draw has a single model matrix and must not take in sub-meshes of an earlier object.
    size_t firstOpaque = view.opaque.size(), firstTransparent = view.transparent.size();
    for (int i = 0; i < count; ++i) {
        const auto& material = materials[static_cast<size_t>(i)];
        if (!material || (*d.mesh)->triangles(i).empty()) continue;
        bool transparent = material->isTransparent();
        auto& list = transparent ? view.transparent : view.opaque;
        size_t first = transparent ? firstTransparent : firstOpaque;
        auto same = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                                 [&](const MeshDraw& m) { return m.material == material; });
        if (same != list.end()) {
            same->subMeshes.push_back(i);
            continue;
        }
        // A list from the pool is empty but still has its capacity, so the push below seldom
        // allocates.
        std::vector<int> subMeshes;
        if (!freeSubMeshLists.empty()) {
            subMeshes = std::move(freeSubMeshLists.back());
            freeSubMeshLists.pop_back();
        }
        subMeshes.push_back(i);
        // Made whole and moved in: its matrix is written once.
        list.push_back(MeshDraw{*d.mesh, material, d.model, std::move(subMeshes), d.renderer->receiveShadows, depth,
                                material->shaderKind()});
    }
}

// One opaque material is enough. The caster is then the whole mesh, its transparent sub-meshes
// included.
bool castsShadow(const Drawable& d) {
    if (!d.renderer->castShadows) return false;
    for (const auto& m : d.renderer->sharedMaterials())
        if (m && !m->isTransparent()) return true;
    return false;
}

void buildShadows(const Camera& camera, const FrameLight& light, float distance,
                  const std::vector<Drawable>& drawables, CameraView& view) {
    // The volume is a sphere around the near part of the view: it does not
    // change size as the camera turns, and snapping its centre to whole
    // texels keeps shadow edges from crawling while the camera moves.
    float nearD = camera.nearClipPlane();
    float farD = std::min(camera.farClipPlane(), distance);
    // Nothing of the view lies within shadow range. The view keeps shadows false and no casters,
    // as recycle left it.
    if (farD <= nearD) return;
    float tanHalf = std::tan(camera.fieldOfView() * 0.5f * math::kDegToRad);
    float aspect = camera.aspect();
    Vec3 center = view.position + view.forward * ((nearD + farD) * 0.5f);
    float radius = 0;
    for (float d : {nearD, farD}) {
        float h = tanHalf * d, w = h * aspect;
        float along = d - (nearD + farD) * 0.5f;
        // The distance from the centre to a corner of the near or far rectangle; the largest one
        // encloses the whole slice. With near 0.3, far 40, a 60 degree field of view and aspect 1,
        // the far corner gives sqrt(19.85² + 23.1² + 23.1²), about 38.2, and so a texel of about
        // 0.05.
        radius = std::max(radius, std::sqrt(along * along + h * h + w * w));
    }
    // The light's space has no translation, only rotation, so the texel grid stays fixed in the
    // world while the light keeps its direction. Z is flipped because glm::ortho looks along -z; a
    // larger z is therefore nearer the light.
    Quat rotation = math::lookRotation(-light.toLight);
    Mat4 lightView =
        glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(math::trs(Vec3(0), rotation, Vec3(1)));
    Vec3 c = math::transformPoint(lightView, center);
    float texel = 2 * radius / static_cast<float>(kShadowMapSize);
    // With a texel of 0.05 a centre at 1.23 moves to 1.20. Only x and y are snapped, since depth
    // does not shift the grid.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Near and far are distances along -z, hence the negated bounds. The near side reaches further
    // by the caster distance, so that tall or high objects outside the sphere still throw shadows
    // into it.
    Mat4 ortho = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                            -(c.z + radius + kShadowCasterReach), -(c.z - radius));
    view.shadows = true;
    view.shadowViewProjection = ortho * lightView;
    view.shadowTexelWorld = texel;
    // Tests all drawables, not just those the camera sees: an object behind the camera can cast a
    // shadow into view. The bounds match the ortho box above, widened by the object's radius.
    for (const Drawable& d : drawables) {
        if (!castsShadow(d)) continue;
        Vec3 p = math::transformPoint(lightView, d.center);
        float r = d.radius;
        if (std::abs(p.x - c.x) > radius + r || std::abs(p.y - c.y) > radius + r) continue;
        if (p.z < c.z - radius - r || p.z > c.z + radius + kShadowCasterReach + r) continue;
        view.shadowCasters.push_back({*d.mesh, d.model});
    }
}

// Builds camera-facing quads for each emitter that has live particles. Emitters are ordered by the
// depth of their own position; particles within one emitter keep the emitter's order.
void buildParticles(Scene& scene, const Mat4& cameraPose, CameraView& view) {
    struct Entry {
        ParticleEmitter* emitter;
        float depth;
    };
    std::vector<Entry> emitters;
    for (ParticleEmitter* e : scene.findObjectsOfType<ParticleEmitter>())
        if (e->particleCount() > 0)
            emitters.push_back({e, glm::dot(e->transform().position() - view.position, view.forward)});
    std::stable_sort(emitters.begin(), emitters.end(),
                     [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    // The pose is built with unit scale, so these axes have length 1 and a particle's size is not
    // altered by the camera object's scale.
    Vec3 right = Vec3(cameraPose[0]), up = Vec3(cameraPose[1]);
    for (const Entry& entry : emitters) {
        ParticleBatch batch;
        const auto& material = entry.emitter->material;
        batch.texture = material && material->mainTexture ? material->mainTexture : softDot();
        batch.additive = material && material->shaderKind() == ShaderKind::ParticleAdditive;
        batch.firstVertex = static_cast<int>(view.particleVertices.size());
        Vec4 tint = material ? material->color : Vec4(1);
        for (const Particle& p : entry.emitter->particles()) {
            float half = entry.emitter->sizeAt(p) * 0.5f;
            Vec4 color = entry.emitter->colorAt(p) * tint;
            Vec3 r = right * half, u = up * half;
            ParticleVertex corners[4] = {{p.position - r - u, {0, 0}, color},
                                         {p.position + r - u, {1, 0}, color},
                                         {p.position + r + u, {1, 1}, color},
                                         {p.position - r + u, {0, 1}, color}};
            // Two triangles that share the diagonal from corner 0 to corner 2, six vertices a
            // particle. An emitter with 10 particles fills 60 vertices, and the next batch starts
            // at 60.
            for (int i : {0, 1, 2, 0, 2, 3}) view.particleVertices.push_back(corners[i]);
        }
        batch.vertexCount = static_cast<int>(view.particleVertices.size()) - batch.firstVertex;
        view.particles.push_back(std::move(batch));
    }
}

} // namespace

void RenderFrameBuilder::recycle(CameraView& view) {
    for (auto* list : {&view.opaque, &view.transparent}) {
        for (MeshDraw& d : *list) {
            // Clearing before the move is what makes the pool's promise true: addMeshDraws appends
            // to a pooled list without checking that it is empty.
            d.subMeshes.clear();
            freeSubMeshLists_.push_back(std::move(d.subMeshes));
        }
        list->clear();
    }
    // Fields not carried over go back to their defaults. The build relies on this: it sets sky and
    // shadows only when they apply, and last frame's values would otherwise remain.
    CameraView fresh;
    fresh.opaque = std::move(view.opaque);
    fresh.transparent = std::move(view.transparent);
    fresh.shadowCasters = std::move(view.shadowCasters);
    fresh.shadowCasters.clear();
    fresh.particleVertices = std::move(view.particleVertices);
    fresh.particleVertices.clear();
    fresh.particles = std::move(view.particles);
    fresh.particles.clear();
    view = std::move(fresh);
}

// Sorts indices instead of the draws, which hold a matrix and shared pointers and are costly to
// swap. Depths 5, 9, 7 sorted far to near give the order 1, 2, 0.
template <class Less> void RenderFrameBuilder::sortDraws(std::vector<MeshDraw>& draws, Less less) {
    order_.resize(draws.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return less(draws[a], draws[b]); });
    sorted_.clear();
    for (std::uint32_t i : order_) sorted_.push_back(std::move(draws[i]));
    draws.swap(sorted_);
}

// Materials and meshes compare by address, which is enough to put equal ones side by side but
// gives the groups no meaningful order.
void RenderFrameBuilder::sortOpaque(std::vector<MeshDraw>& draws, std::vector<std::uint32_t>& order) {
    opaqueKeys_.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i)
        opaqueKeys_.push_back({draws[i].shaderKind, draws[i].material.get(), draws[i].mesh.get(), i});
    // The keys differ from each other (by index at least), so an order in
    // which each is below the next is the sorted one.
    bool stillSorted = order.size() == opaqueKeys_.size();
    // The size check has to come first: with fewer draws than last frame, the old indices could
    // point past the end of the keys.
    for (size_t k = 1; stillSorted && k < order.size(); ++k)
        stillSorted = opaqueKeys_[order[k - 1]] < opaqueKeys_[order[k]];
    if (!stillSorted) {
        std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
        order.clear();
        for (const OpaqueKey& key : opaqueKeys_) order.push_back(key.index);
    }
    sorted_.clear();
    for (std::uint32_t i : order) sorted_.push_back(std::move(draws[i]));
    draws.swap(sorted_);
}

void RenderFrameBuilder::build(Scene& scene, const RenderSettings& settings, int width, int height,
                               const TransformInterpolator::Corrections& corrections, RenderFrame& frame) {
    // A correction is applied on the left, in world space, after the object's own matrix.
    // Transforms without one are drawn where they stand.
    auto drawnAt = [&corrections](const Transform& t, const Mat4& world) {
        if (corrections.empty()) return world;
        auto it = corrections.find(&t);
        return it == corrections.end() ? world : it->second * world;
    };
    frame.width = std::max(width, 1);
    frame.height = std::max(height, 1);

    frame.light = {};
    // The scene's look-ups give only enabled components on active objects.
    for (Light* l : scene.findObjectsOfType<Light>()) {
        frame.light.enabled = true;
        frame.light.toLight = -math::normalized(l->direction());
        frame.light.color = rgb(l->color, l->intensity);
        frame.light.shadowStrength = l->shadows ? std::clamp(l->shadowStrength, 0.0f, 1.0f) : 0.0f;
        break;
    }
    frame.ambientSky = rgb(settings.ambientSkyColor, settings.ambientIntensity);
    frame.ambientEquator = rgb(settings.ambientEquatorColor, settings.ambientIntensity);
    frame.ambientGround = rgb(settings.ambientGroundColor, settings.ambientIntensity);
    frame.fog = settings.fog;
    frame.fogColor = rgb(settings.fogColor);
    frame.fogStart = settings.fogStartDistance;
    // Keeps the fog range above zero: a start and end of 40 become 40 and 40.001.
    frame.fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 1e-3f);

    std::vector<Drawable>& drawables = drawables_;
    drawables.clear();
    scene.forEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
        const std::shared_ptr<Mesh>& mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0 || r->sharedMaterials().empty()) return;
        const Mat4 model = drawnAt(r->transform(), r->transform().localToWorldMatrix());
        Bounds b = mesh->bounds().transformed(model);
        // The centre and the length of the extents of the world-space box form the sphere that
        // both the camera and the shadow culling test.
        drawables.push_back({r, &mesh, model, b.center, glm::length(b.extents)});
    });

    std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth() < b->depth(); });

    // Views are matched to cameras by position in depth order, and so are the remembered opaque
    // orders. If cameras change places, sortOpaque finds the old order no longer fits and sorts
    // afresh.
    frame.cameras.resize(cameras.size());
    for (size_t c = 0; c < cameras.size(); ++c) {
        Camera* camera = cameras[c];
        CameraView& view = frame.cameras[c];
        recycle(view);
        const Transform& at = camera->transform();
        const Mat4 pose = drawnAt(at, math::trs(at.position(), at.rotation(), Vec3(1)));
        view.view = Camera::worldToCameraMatrix(pose);
        view.projection = camera->projectionMatrix();
        // Position and forward must be set before the meshes, shadows and particles below, which
        // all measure depth or place their volume from them.
        view.position = Vec3(pose[3]);
        view.forward = Vec3(pose[2]);
        view.clearFlags = camera->clearFlags();
        view.background = camera->backgroundColor();
        if (view.clearFlags == CameraClearFlags::Skybox && settings.skybox) {
            ShaderKind kind = settings.skybox->shaderKind();
            if (kind == ShaderKind::SkyGradient || kind == ShaderKind::SkySixSided)
                view.sky = settings.skybox;
        }

        // Projection times view takes world space to clip space, so the planes are in world space
        // like the drawables' spheres.
        Planes planes = frustumPlanes(view.projection * view.view);
        for (const Drawable& d : drawables)
            if (sphereVisible(planes, d.center, d.radius)) addMeshDraws(d, view, freeSubMeshLists_);
        if (opaqueOrders_.size() <= c) opaqueOrders_.resize(c + 1);
        sortOpaque(view.opaque, opaqueOrders_[c]);
        sortDraws(view.transparent, [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

        if (frame.light.enabled && frame.light.shadowStrength > 0 && settings.shadowDistance > 0)
            buildShadows(*camera, frame.light, settings.shadowDistance, drawables, view);
        buildParticles(scene, pose, view);
    }

    UiBatcher::build(buildUiDrawList(scene, frame.width, frame.height), frame.uiVertices, frame.uiBatches);
}

} // namespace engine
