#pragma once
// A text asset: the raw bytes of a packaged file (scripts, maps, lists). Text reads them as UTF-8 with a leading
// byte-order mark dropped. A text asset loaded from a bundle shares the bundle's buffer instead of copying it, or,
// for a bundle read from its file on demand, reads its bytes from the file when they are first asked for (a read
// that fails then logs an error and reads as empty). Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class SharedFile;

class TextAsset final : public Object {
public:
    explicit TextAsset(std::string bytes);
    // A view of bytes that `owner` keeps alive (a bundle's buffer).
    TextAsset(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes);
    // The `length` bytes at `offset` of an open file, read on first use.
    TextAsset(std::shared_ptr<const SharedFile> file, std::uint64_t offset, std::size_t length);

    const char* TypeName() const override { return "engine.TextAsset"; }

    std::span<const std::uint8_t> GetBytes() const {
        if (m_file) Fill();
        return {m_data, m_size};
    }
    // The bytes as text, without a leading UTF-8 byte-order mark.
    std::string_view GetText() const;
    // Known without reading the bytes (0 once a read of them failed).
    std::size_t GetSize() const { return m_size; }

private:
    void Fill() const;

    mutable std::shared_ptr<const void> m_owner;
    mutable const std::uint8_t* m_data = nullptr;
    mutable std::size_t m_size = 0;
    mutable std::shared_ptr<const SharedFile> m_file;  // set until the bytes have been read
    std::uint64_t m_offset = 0;
};

}  // namespace engine
