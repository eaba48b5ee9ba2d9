#pragma once
// Build switches: bundle encoding per platform, the edition, the signed Lua bundle, and the region names.
// In this configuration every switch is off, so the encoded-bundle, encrypted-name and signed-Lua paths exist but
// are not taken.

#include <string_view>

namespace velko {

enum class AB_COMPRESS_TYPE : int {
    NONE = 0,
    XOR = 1,  // leaves bundle bytes as stored, despite its name
    STATEGY1 = 2,
    STATEGY2 = 3,
};

// Declared beside PlatformConfig; it has no members and nothing uses it.
enum class GAME_PLATFORM : int {};

class PlatformConfig {
public:
    PlatformConfig() = delete;

    static constexpr const char* REGION_CHINA = "china";
    static constexpr const char* REGION_SOUTHEASTASIA = "SoutheastAsia";
    static constexpr const char* REGION_CHINA2 = "china2";

    static AB_COMPRESS_TYPE GetABCompressType(std::string_view /*platformName*/) { return AB_COMPRESS_TYPE::NONE; }
    static bool IsVietnamVersion() { return false; }
    static bool IsZdIOSVersion() { return false; }
    static bool IsVietnamIOSVersion() { return false; }
    static bool IsEncrptyLua(std::string_view /*platformName*/) { return false; }
};

}  // namespace velko
