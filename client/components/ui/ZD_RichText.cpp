/*
 * Registers the label type and puts a check in front of the base class's font loading, which runs
 * only when a font asset is set.
 */
#include "client/components/ui/ZD_RichText.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"

void ZD_RichText::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<ZD_RichText>("ZD_RichText").Inherits<engine::RichText>();
        return true;
    }();
    (void)registered;
}

void ZD_RichText::LoadFontAsset() {
    // Comes before the check, so the ids are prepared on both paths.
    PrepareShaderPropertyIds();
    if (!GetFontAsset()) {
        LoadFontFromAsset();  // drops any font and material loaded before
        engine::Debug::LogError(kMissingFontMessage);
        return;
    }
    RichText::LoadFontAsset();
}
