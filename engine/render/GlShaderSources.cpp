/*
 * Holds the GLSL text of the renderer's shader stages and hands it out as strings; nothing here
 * calls GL. Vertex and fragment stages meet through the names of their in and out variables, so a
 * rename has to be made on both sides: meshVertex feeds both litFragment and unlitFragment, the
 * other stages pair up by their prefix. Attribute locations are fixed in the text and must agree
 * with the vertex arrays bound at draw time. Fog and hash functions used by more than one shader
 * are kept as snippets and pasted in while a source is put together.
 */
#include "engine/render/GlShaderSources.h"

namespace engine {
namespace {

// The factor f is the share of the surface's own colour that is left: 1 up to the start distance,
// 0 from the end on. With start 20 and end 100, a point 40 away gets (100 - 40) / 80 = 0.75, so a
// quarter of its colour is fog.
const char* kFog = R"(
uniform vec4 uFog; // start, end, on
uniform vec3 uFogColor;
vec3 applyFog(vec3 color, float distance) {
    if (uFog.z < 0.5) return color;
    float f = clamp((uFog.y - distance) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(uFogColor, color, f);
}
)";

// Maps a point to a repeatable value from 0 up to 1. It depends on nothing but its input, so
// dissolve grain and stars keep their pattern from frame to frame without a noise texture.
const char* kHash = R"(
float hash31(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
)";

} // namespace

// vObjectPos is passed on untransformed so that the dissolve grain sticks to the mesh as it moves.
// vShadowPos is divided by w only in shadowFactor, which tests and samples it as 0 to 1;
// uShadowMatrix therefore has to include the step from clip space's -1 to 1 range.
std::string GlShaderSources::meshVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vObjectPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorldPos = world.xyz;
    vObjectPos = aPosition;
    vNormal = normal;
    vUv = aUv;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps it from
    // shadowing itself in stripes.
    vShadowPos = uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";
}

// One body serves both variants; the DISSOLVE define switches on the extra uniforms, the noise and
// the discard. Uniforms inside that block do not exist in the plain program.
std::string GlShaderSources::litFragment(bool dissolve) {
    // GLSL allows nothing but white space and comments before #version, so the define and the
    // snippets are appended after it, and the snippets before the body that calls them.
    std::string s = "#version 330 core\n";
    if (dissolve) s += "#define DISSOLVE 1\n";
    s += kFog;
    s += kHash;
    // Shadow: four compared lookups are averaged, then weakened by the strength; with one of four
    // lit and strength 0.6 the factor is 0.4 + 0.6 * 0.25 = 0.55. Points outside the map count as
    // lit. Dissolve: grain at or above uClip is discarded, and the band just below it glows; with
    // uClip 0.5 and edge width 0.1, grain 0.55 vanishes, 0.45 glows and 0.3 stays plain.
    // Highlight: the exponent runs from 8 at glossiness 0 to 1024 at 1, and step() removes it from
    // faces turned away from the light.
    s += R"(
in vec3 vWorldPos;
in vec3 vObjectPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform int uAlphaMode; // 0 opaque, 1 cut out, 2 blended
uniform float uCutoff;
uniform int uHasLight;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
#ifdef DISSOLVE
uniform float uClip;
uniform float uEdgeWidth;
uniform float uNoiseScale;
uniform vec3 uEdgeColor;
float valueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash31(i), hash31(i + vec3(1, 0, 0)), f.x),
                   mix(hash31(i + vec3(0, 1, 0)), hash31(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash31(i + vec3(0, 0, 1)), hash31(i + vec3(1, 0, 1)), f.x),
                   mix(hash31(i + vec3(0, 1, 1)), hash31(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif
out vec4 fragColor;

float shadowFactor() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    if (uAlphaMode == 1 && albedo.a < uCutoff) discard;
    vec3 emission = uEmission;
#ifdef DISSOLVE
    float grain = valueNoise(vObjectPos * uNoiseScale) * 0.65 +
                  valueNoise(vObjectPos * uNoiseScale * 2.7 + vec3(11.0)) * 0.35;
    if (grain >= uClip) discard;
    if (uClip < 1.0 && grain > uClip - uEdgeWidth) emission += uEdgeColor * 1.5;
#endif
    vec3 n = normalize(vNormal);
    vec3 light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vec3 specular = vec3(0.0);
    if (uHasLight == 1) {
        float ndl = dot(n, uToLight);
        // A slightly wrapped falloff gives the soft terminator of the look.
        float diffuse = clamp((ndl + 0.1) / 1.1, 0.0, 1.0);
        float shade = shadowFactor();
        light += uLightColor * diffuse * shade;
        vec3 toEye = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(uToLight + toEye);
        float power = exp2(3.0 + 7.0 * uGlossiness);
        specular = uLightColor * pow(max(dot(n, h), 0.0), power) * uGlossiness * 0.4 * shade * step(0.0, ndl);
    }
    vec3 color = albedo.rgb * light + specular + emission;
    color = applyFog(color, distance(uCameraPos, vWorldPos));
    fragColor = vec4(color, uAlphaMode == 2 ? albedo.a : 1.0);
}
)";
    return s;
}

// Linked with meshVertex but reads only three of its outputs, which GLSL permits. Fog still
// applies; alpha is written as 1 except in mode 2, the blended one.
std::string GlShaderSources::unlitFragment() {
    std::string s = "#version 330 core\n";
    s += kFog;
    s += R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uAlphaMode;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
    fragColor = vec4(applyFog(c.rgb, distance(uCameraPos, vWorldPos)), uAlphaMode == 2 ? c.a : 1.0);
}
)";
    return s;
}

// Takes the position from location 0 as meshVertex does, so the same mesh layout can feed both.
// The model transform must match the one in meshVertex, or shadows part from their casters.
std::string GlShaderSources::shadowVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";
}

// Empty because the depth is written without any shader output and the shadow map has no colour
// attachment.
std::string GlShaderSources::shadowFragment() {
    return R"(#version 330 core
void main() {}
)";
}

// Needs no vertex buffer: IDs 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which
// enclose the screen. Any other ID gives (-1,-1), so a draw starting at vertex 3 collapses to a
// point and covers nothing. The depth comes out as exactly 1, so against a depth buffer cleared to
// 1 the test has to accept equal values.
std::string GlShaderSources::skyVertex() {
    return R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, on the far plane.
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// The view direction is found by unprojecting the far plane, then turned about Y before either
// kind of sky is looked up, so stars and sun are placed in the turned frame.
std::string GlShaderSources::skyFragment() {
    std::string s = "#version 330 core\n";
    s += kHash;
    // sixSided picks the face of the largest axis and divides by it: (0.3, 0.6, -0.9) hits uBack
    // at u = -0.333 * 0.5 + 0.5 = 0.333 and v = 0.833. In gradient, bands round the height to
    // steps: t = 0.3 with 4 bands becomes floor(1.7) / 4 = 0.25. Stars live in cells 1/90 wide,
    // and the hash of a cell decides whether it has one. The sun test also keeps 2.0 / uSunSize
    // from dividing by zero.
    s += R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection; // of the view without its translation
uniform float uRotation;             // radians about +Y
uniform int uSixSided;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uBottomColor;
uniform float uExponent;
uniform float uBands;
uniform float uStarDensity;
uniform float uStarBrightness;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize; // angular radius in radians; 0 for none
uniform vec3 uTint;
uniform float uExposure;
uniform sampler2D uFront;
uniform sampler2D uBack;
uniform sampler2D uLeft;
uniform sampler2D uRight;
uniform sampler2D uUp;
uniform sampler2D uDown;
out vec4 fragColor;

vec3 sixSided(vec3 d) {
    vec3 a = abs(d);
    if (a.z >= a.x && a.z >= a.y) {
        if (d.z > 0.0) return texture(uFront, vec2(d.x / a.z, d.y / a.z) * 0.5 + 0.5).rgb;
        return texture(uBack, vec2(-d.x / a.z, d.y / a.z) * 0.5 + 0.5).rgb;
    }
    if (a.x >= a.y) {
        if (d.x > 0.0) return texture(uRight, vec2(-d.z / a.x, d.y / a.x) * 0.5 + 0.5).rgb;
        return texture(uLeft, vec2(d.z / a.x, d.y / a.x) * 0.5 + 0.5).rgb;
    }
    if (d.y > 0.0) return texture(uUp, vec2(d.x / a.y, -d.z / a.y) * 0.5 + 0.5).rgb;
    return texture(uDown, vec2(d.x / a.y, d.z / a.y) * 0.5 + 0.5).rgb;
}

vec3 gradient(vec3 d) {
    float t = clamp(abs(d.y), 0.0, 1.0);
    t = pow(t, max(uExponent, 0.01));
    if (uBands >= 1.0) t = floor(t * uBands + 0.5) / uBands;
    vec3 c = d.y >= 0.0 ? mix(uHorizonColor, uTopColor, t) : mix(uHorizonColor, uBottomColor, t);
    if (uStarDensity > 0.0 && d.y > 0.0) {
        vec3 cell = floor(d * 90.0);
        if (hash31(cell) < uStarDensity) {
            vec3 jitter = vec3(hash31(cell + 1.7), hash31(cell + 5.3), hash31(cell + 9.1)) * 0.8 + 0.1;
            vec3 star = normalize(cell + jitter);
            float dist = length(cross(d, star)) * 90.0;
            float twinkle = 0.5 + 0.5 * hash31(cell + 3.3);
            c += vec3(smoothstep(0.22, 0.0, dist) * uStarBrightness * twinkle * smoothstep(0.0, 0.2, d.y));
        }
    }
    if (uSunSize > 0.0) {
        float cosine = dot(d, uSunDirection);
        float disk = smoothstep(cos(uSunSize), cos(uSunSize * 0.8), cosine);
        float glow = pow(max(cosine, 0.0), 2.0 / uSunSize) * 0.35;
        c = mix(c, uSunColor, disk) + uSunColor * glow;
    }
    return c;
}

void main() {
    vec4 p = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    float cs = cos(uRotation), sn = sin(uRotation);
    d = vec3(cs * d.x - sn * d.z, d.y, sn * d.x + cs * d.z);
    vec3 c = uSixSided == 1 ? sixSided(d) * uTint * uExposure : gradient(d);
    fragColor = vec4(c, 1.0);
}
)";
    return s;
}

// Positions arrive in world space, with no model matrix, so the corners of each particle must be
// worked out before they are put in the vertex buffer.
std::string GlShaderSources::particleVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Neither light nor fog is applied; the alpha goes out as it is, for the blend state to use.
std::string GlShaderSources::particleFragment() {
    return R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv) * vColor; }
)";
}

// Maps 0 to uScreenSize onto -1 to 1, so positions and size must share a unit and y counts up from
// the bottom: on a width of 1920, x = 960 lands at 0.
std::string GlShaderSources::uiVertex() {
    return R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The margin lets both streaks start and end off the sprite: with uLength 0.2 and uSkew 0.1 it is
// 0.6, and the head runs from -0.6 to 1.6. At uMoveSpeed 1 a sweep takes 2 units of uMoveTime. The
// widths divide a squared distance, so a width of 0.01 dims a streak to 37% at 0.1 from its
// middle. Only the colour is raised; alpha stays the texture's.
std::string GlShaderSources::uiFragment(bool flowLight) {
    std::string s = "#version 330 core\n";
    if (flowLight) s += "#define FLOW_LIGHT 1\n";
    s += R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
#ifdef FLOW_LIGHT
uniform vec4 uFlowColor;
uniform float uPower;
uniform float uMoveSpeed;
uniform float uLargeWidth;
uniform float uLittleWidth;
uniform float uSkew;
uniform float uLength;
uniform float uMoveTime;
uniform vec4 uSpriteRect; // x offset, y offset, width rate, height rate
#endif
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * vColor;
#ifdef FLOW_LIGHT
    // Coordinates across the sprite itself, not the whole atlas page.
    vec2 local = (vUv - uSpriteRect.xy) / max(uSpriteRect.zw, vec2(1e-5));
    float x = local.x + uSkew * (local.y - 0.5);
    // A broad streak and a thin one `uLength` behind it sweep from left to
    // right and start again.
    float margin = uLength + uSkew + 0.3;
    float head = fract(uMoveTime * uMoveSpeed * 0.5) * (1.0 + 2.0 * margin) - margin;
    float d1 = x - head;
    float d2 = x - (head - uLength);
    float glow = exp(-d1 * d1 / max(uLargeWidth, 1e-6)) + exp(-d2 * d2 / max(uLittleWidth, 1e-6));
    c.rgb += uFlowColor.rgb * uFlowColor.a * glow * uPower;
#endif
    fragColor = c;
}
)";
    return s;
}

} // namespace engine
