#pragma once
// Keeps the spaces of the text label beside it from breaking lines: whenever the label's vertices are marked for
// rebuilding, every space (U+0020) becomes a no-break space (U+00A0). Setting the text again raises the callback
// once more, which finds no space and stops. Placed by templates. Main thread only.
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Text;
}

namespace qirn {

class NonBreakingSpaceTextComponent : public engine::Behaviour {
public:
    // Registers "qirn.NonBreakingSpaceTextComponent"; idempotent.
    static void RegisterType();

    static constexpr std::string_view no_breaking_space = "\xC2\xA0";

    void SetMyText();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> mytext;
    engine::Graphic::CallbackId m_callback = 0;
};

}  // namespace qirn
