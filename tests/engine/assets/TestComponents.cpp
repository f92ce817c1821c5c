/*
 * Makes the test types known to the engine: components, an enum, data assets and a loader for one
 * file extension are entered in the shared registry and in Resources. Templates refer to types and
 * fields by the strings given here, so this must run before a template that uses them is loaded,
 * and a renamed string breaks the fixture files that use it.
 */
#include "engine/assets/TestComponents.h"

#include <fstream>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"

namespace assets_test {

void registerTestComponents() {
    auto& reg = engine::ComponentRegistry::instance();
    reg.add<TestMover>("TestMover")
        .field("speed", &TestMover::speed)
        .field("laps", &TestMover::laps)
        .field("label", &TestMover::label);
    reg.add<TestProbe>("TestProbe");
    reg.add<TestLinker>("TestLinker")
        .field("target", &TestLinker::target)
        .field("pivot", &TestLinker::pivot)
        .field("mover", &TestLinker::mover)
        .field("self", &TestLinker::self)
        .field("probe", &TestLinker::probe)
        .field("list", &TestLinker::list);
    // The words are mapped to values one by one because the values have a gap, 0 and 5, so a
    // position in this list could not stand for the value.
    reg.addEnum<TestMode>({{"Slow", TestMode::Slow}, {"Fast", TestMode::Fast}});
    // Most entries bind a data member, which is written directly. "power" binds a setter instead,
    // so its value passes through setPower and is stored doubled: 9 becomes 18.
    reg.add<TestAllFields>("TestAllFields")
        .field("flag", &TestAllFields::flag)
        .field("count", &TestAllFields::count)
        .field("ratio", &TestAllFields::ratio)
        .field("precise", &TestAllFields::precise)
        .field("text", &TestAllFields::text)
        .field("size", &TestAllFields::size)
        .field("axis", &TestAllFields::axis)
        .field("tint", &TestAllFields::tint)
        .field("shade", &TestAllFields::shade)
        .field("turn", &TestAllFields::turn)
        .field("weights", &TestAllFields::weights)
        .field("names", &TestAllFields::names)
        .field("mode", &TestAllFields::mode)
        .field("fallbackMode", &TestAllFields::fallbackMode)
        .field("power", &TestAllFields::setPower)
        .field("picture", &TestAllFields::picture)
        .field("icon", &TestAllFields::icon)
        .field("spawn", &TestAllFields::spawn)
        .field("note", &TestAllFields::note)
        .field("none", &TestAllFields::none);
    reg.addAsset<TestCatalog>("TestCatalog")
        .field("balls", &TestCatalog::balls)
        .field("big", &TestCatalog::big)
        .field("icons", &TestCatalog::icons)
        .field("config", &TestCatalog::config)
        .field("owner", &TestCatalog::owner);
    reg.addAsset<TestOtherCatalog>("TestOtherCatalog").field("big", &TestOtherCatalog::big);
    engine::Resources::addLoader<TestNote>(".note", [](const engine::ResourceFile& f) {
        std::ifstream in(f.file);
        std::stringstream text;
        // Copies the whole file, line breaks included. For an empty file this sets the fail bit of
        // text, but str() still gives an empty string.
        text << in.rdbuf();
        return std::make_shared<TestNote>(TestNote{text.str()});
    });
}

} // namespace assets_test
