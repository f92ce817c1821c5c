#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;

// One textured quad of the UI, ready to draw over the 3D scene.
//
// - corners: screen pixels, origin at the bottom left (the same space as
//   Input's mouse position), in the order bottom-left, bottom-right,
//   top-right, top-left of the element as laid out (a rotated element keeps
//   that order). Draw it as the triangles (0, 1, 2) and (0, 2, 3). A quad may
//   be any convex quadrilateral; radial fills emit triangles as quads whose
//   last two corners coincide.
// - uvs: texture coordinates 0..1 per corner, v = 0 at the texture's row 0
//   (its bottom row, as Texture stores it).
// - color: straight (not premultiplied) RGBA 0..1, multiplied with the
//   texture sample; blend with SRC_ALPHA, ONE_MINUS_SRC_ALPHA. Textures are
//   straight alpha too. Glyph atlases are white with coverage in alpha, so
//   text needs no special shader.
// - texture: null means plain white. A texture may change between frames
//   (the glyph atlas grows as text asks for new characters); re-upload when
//   Texture::version() changes.
// - material: null for the plain UI shader. When set, its shaderName picks a
//   special UI program ("UI/FlowLight"...) that reads the material's
//   properties; the quad's texture is still the image's own texture.
// - clip: when hasClip, only pixels inside clipRect (x, y, width, height in
//   screen pixels, origin bottom left) are drawn, e.g. with a scissor.
struct UiQuad {
    std::array<Vec2, 4> corners{};
    std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    bool hasClip = false;
    Vec4 clipRect{0, 0, 0, 0};
};

// The UI of one frame, back to front: canvases by ascending sort order (on a
// tie the canvas made first is drawn first), and within a canvas its elements in hierarchy order
// (a parent before its children, earlier siblings first). Inactive objects,
// disabled components and fully transparent items produce nothing. Canvas
// scaling uses the given window size in pixels.
std::vector<UiQuad> buildUiDrawList(Scene& scene, int screenWidth, int screenHeight);

} // namespace engine
