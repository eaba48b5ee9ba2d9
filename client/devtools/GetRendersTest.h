#pragma once
// Before its first frame lists every renderer of its hierarchy (inactive ones too) as "<object> <renderer>
// <class>" lines in one console entry, and moves each renderer's own material to render queue 8000.

#include "engine/scene/Component.h"

namespace qirn {

class GetRendersTest : public engine::Behaviour {
public:
    static constexpr int RenderQueue = 8000;
    static void RegisterType();
    void OnStart() override;
};

}  // namespace qirn
