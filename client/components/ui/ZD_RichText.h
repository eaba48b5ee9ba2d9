#pragma once
// The game's rich-text label. Its font loading needs a font asset given by the template: without one it reports
// the missing asset on the engine console and stays without font and material (drawing nothing) instead of
// looking for a default font of the package. Placed by templates. Main thread only.
#include "engine/ui/RichText.h"

class ZD_RichText : public engine::RichText {
public:
    // Registers "ZD_RichText" (base engine.RichText); idempotent.
    static void RegisterType();

    static constexpr const char* kMissingFontMessage =
        "Glyfra Font Asset was not found. path: Assets/AssetsPackage/UI/Fonts/SIMHEI2 SDF.asset";

protected:
    void LoadFontAsset() override;
};
