/*
 * Keeps the one call log that all probes share and gives the probe's fields the names under which
 * a template can write them.
 */
#include "tests/engine/templates/TemplateFixture.h"

namespace templatetests {

std::vector<std::string>& Calls() {
    // Built on the first call and returned by reference, so a clear() in SetUp empties the same
    // vector the probes append to.
    static std::vector<std::string> calls;
    return calls;
}

void RegisterProbe() {
    engine::ComponentRegistry::Register<Probe>("test.Probe")
        .Inherits<engine::Behaviour>()
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("camera", &Probe::camera)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("peer", &Probe::peer)
        .Field("group", &Probe::group)
        .Field("material", &Probe::material);
}

}  // namespace templatetests
