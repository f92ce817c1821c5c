// A template JSON text read by the engine's template reader and copied into
// a fresh scene that knows every engine component, then one frame run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Engine.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    engine::registerEngineComponents(engine::ComponentRegistry::instance());
    // Fields naming materials, meshes or fonts reach real shipped files.
    engine::Resources::setRoots({ROLLWAY_SOURCE_ASSETS});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto document = engine::parseJsonText(fuzz::text(data, size), error);
    if (!document) return 0;
    auto source = engine::TemplateReader::read(*document, "Fuzz/Input", "input.json");
    if (!source) return 0;
    engine::Engine engine;
    engine::GameObject* root = engine::instantiate(source);
    engine.runFrame(1.0f / 60);
    if (root) engine::destroy(root);
    engine.runFrame(1.0f / 60);
    return 0;
}
