#pragma once

#include <string>

namespace engine {

// GLSL 3.30 core sources of the renderer's programs.
class GlShaderSources {
public:
    static std::string meshVertex();
    // "Standard"; with dissolve, "Custom/dfs".
    static std::string litFragment(bool dissolve);
    static std::string unlitFragment();
    static std::string shadowVertex();
    static std::string shadowFragment();
    static std::string skyVertex();
    static std::string skyFragment();
    static std::string particleVertex();
    static std::string particleFragment();
    static std::string uiVertex();
    // With flowLight, "UI/FlowLight".
    static std::string uiFragment(bool flowLight);
};

} // namespace engine
