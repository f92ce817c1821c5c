#include "engine/assets/TestComponents.h"

#include "engine/assets/ComponentRegistry.h"

namespace assets_test {

void registerTestComponents() {
    auto& reg = engine::ComponentRegistry::instance();
    reg.add<TestMover>("TestMover")
        .field("speed", &TestMover::speed)
        .field("laps", &TestMover::laps)
        .field("label", &TestMover::label);
    reg.add<TestProbe>("TestProbe");
}

} // namespace assets_test
