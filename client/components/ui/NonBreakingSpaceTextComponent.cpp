/*
 * Finds the label on the same object at creation, listens for its dirty vertices and rewrites its
 * text from that callback until destruction.
 */
#include "client/components/ui/NonBreakingSpaceTextComponent.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace qirn {

void NonBreakingSpaceTextComponent::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<NonBreakingSpaceTextComponent>("qirn.NonBreakingSpaceTextComponent")
            .Inherits<engine::Behaviour>();
        return true;
    }();
    (void)registered;
}

void NonBreakingSpaceTextComponent::OnCreate() {
    mytext = GetComponent<engine::Text>();
    if (engine::Text* text = mytext.Get()) m_callback = text->RegisterDirtyVerticesCallback([this] { SetMyText(); });
}

void NonBreakingSpaceTextComponent::OnDestroy() {
    // The callback captures this, so it must not outlive the component. A label that is already
    // gone needs no unregistering.
    if (engine::Text* text = mytext.Get()) text->UnregisterDirtyVerticesCallback(m_callback);
}

void NonBreakingSpaceTextComponent::SetMyText() {
    engine::Text* text = mytext.Get();
    if (!text) return;
    const std::string& current = text->GetText();
    if (current.find(' ') == std::string::npos) return;
    std::string replaced;
    // Each space grows from one byte to two, so half extra is an estimate: "a b" reserves 4 bytes
    // and fills 4, while denser spaces make the string grow again.
    replaced.reserve(current.size() + current.size() / 2);
    for (const char c : current) {
        if (c == ' ')
            replaced += no_breaking_space;
        else
            replaced += c;
    }
    text->SetText(std::move(replaced));
}

}  // namespace qirn
