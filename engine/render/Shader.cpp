/*
 * Holds the fixed table of shaders that materials can name, each with its kind and the default
 * values of its float and colour properties. The table is built on first use and not changed
 * afterwards; look-ups by name walk it and return pointers into it. A separate rule decides from a
 * shader's kind and mode whether its draws count as transparent.
 */
#include "engine/render/Shader.h"


namespace engine {
namespace {

// Each row is name, kind, float defaults, then colour defaults. Several names may share a kind, as
// the two plain unlit ones do.
std::vector<Shader> makeShaders() {
    const Vec4 flowYellow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    return {
        {"Standard",
         ShaderKind::Lit,
         {{"_Glossiness", 0.3f}, {"_Mode", 0}, {"_Cutoff", 0.5f}},
         {{"_EmissionColor", Vec4(0, 0, 0, 1)}}},
        // _Clip 1 shows all of the object; lowering it towards 0 eats it away.
        {"Custom/dfs",
         ShaderKind::Dissolve,
         {{"_Clip", 1}, {"_Mode", 0}, {"_Glossiness", 0.3f}, {"_EdgeWidth", 0.06f}, {"_NoiseScale", 3}},
         {{"_EdgeColor", Vec4(1.0f, 0.75f, 0.3f, 1)}, {"_EmissionColor", Vec4(0, 0, 0, 1)}}},
        {"Unlit/Texture", ShaderKind::Unlit, {}, {}},
        {"Unlit/Color", ShaderKind::Unlit, {}, {}},
        {"Unlit/Transparent", ShaderKind::UnlitTransparent, {}, {}},
        {"Skybox/Gradient",
         ShaderKind::SkyGradient,
         {{"_Exponent", 1},
          {"_Rotation", 0},
          {"_StarDensity", 0},
          {"_StarBrightness", 1},
          {"_SunSize", 0},
          {"_SunAltitude", 30},
          {"_SunAzimuth", 0}},
         {{"_TopColor", Vec4(0.36f, 0.62f, 0.95f, 1)},
          {"_HorizonColor", Vec4(0.85f, 0.93f, 1.0f, 1)},
          {"_BottomColor", Vec4(0.95f, 0.97f, 1.0f, 1)},
          {"_SunColor", Vec4(1.0f, 0.95f, 0.8f, 1)}}},
        {"Skybox/6 Sided",
         ShaderKind::SkySixSided,
         {{"_Rotation", 0}, {"_Exposure", 1}},
         {{"_Tint", Vec4(1, 1, 1, 1)}}},
        {"UI/Default", ShaderKind::Ui, {}, {}},
        {"UI/FlowLight",
         ShaderKind::UiFlowLight,
         {{"_Power", 0.55f},
          {"_MoveSpeed", 1},
          {"_LargeWidth", 0.003f},
          {"_LittleWidth", 0.0003f},
          {"_SkewRadio", 0.2f},
          {"_Lengthlitandlar", 0.1f},
          {"_MoveTime", 0},
          {"_WidthRate", 1},
          {"_HeightRate", 1},
          {"_XOffset", 0},
          {"_YOffset", 0}},
         {{"_FlowlightColor", flowYellow}}},
        {"Particles/Alpha Blended", ShaderKind::ParticleAlpha, {}, {}},
        {"Particles/Additive", ShaderKind::ParticleAdditive, {}, {}},
    };
}

} // namespace

const std::vector<Shader>& Shader::all() {
    static const std::vector<Shader> shaders = makeShaders();
    return shaders;
}

// Matches the whole name, case included, and gives null for an unknown one. The pointer stays
// valid while the program runs, since the table is static and does not grow.
const Shader* Shader::find(std::string_view name) {
    for (const Shader& s : all())
        if (s.name == name) return &s;
    return nullptr;
}

// For the lit and dissolve kinds the mode decides: 0 and 1 are opaque, 2 and 3 transparent. The
// frame builder uses such an answer to choose between the list grouped by material and the one
// sorted far to near, and to leave out shadow casters with no opaque material. Kinds under the
// default, particle and UI ones included, give false whatever the mode.
bool Shader::isTransparent(ShaderKind kind, float mode) {
    switch (kind) {
    case ShaderKind::UnlitTransparent:
        return true;
    case ShaderKind::Lit:
    case ShaderKind::Dissolve:
        return mode >= 2;
    default:
        return false;
    }
}

} // namespace engine
