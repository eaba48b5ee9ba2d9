#pragma once
// A text asset: the raw bytes of a packaged file (scripts, maps, lists). Text reads them as UTF-8 with a leading
// byte-order mark dropped. A text asset loaded from a bundle shares the bundle's buffer instead of copying it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class TextAsset final : public Object {
public:
    explicit TextAsset(std::string bytes);
    // A view of bytes that `owner` keeps alive (a bundle's buffer).
    TextAsset(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes);

    const char* TypeName() const override { return "engine.TextAsset"; }

    std::span<const std::uint8_t> GetBytes() const { return {m_data, m_size}; }
    // The bytes as text, without a leading UTF-8 byte-order mark.
    std::string_view GetText() const;
    std::size_t GetSize() const { return m_size; }

private:
    std::shared_ptr<const void> m_owner;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace engine
