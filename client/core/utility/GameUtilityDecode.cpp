// Bundle byte decoding of GameUtility: the strategy-1 layout is a 16-byte header (int16 version, ten key bytes,
// int32 filler length S, little-endian), S filler bytes, then the payload XORed with the key bytes in turn.
#include <cstring>
#include <stdexcept>

#include "client/core/utility/GameUtility.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace velko {

namespace {

constexpr std::size_t HeaderSize = 16;
constexpr std::size_t KeySize = 10;

void HeaderError(std::size_t total) {
    engine::Debug::LogError(engine::Format(" DecodeStategy1 failed of header, length {0}", total));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GameUtility::DecodeAB(std::vector<std::uint8_t> abBytes) {
    return DecodeAB(std::move(abBytes), PlatformConfig::GetABCompressType(Setting::platformName));
}

std::optional<std::vector<std::uint8_t>> GameUtility::DecodeAB(std::vector<std::uint8_t> abBytes,
                                                               AB_COMPRESS_TYPE type) {
    if (type == AB_COMPRESS_TYPE::STATEGY1 || type == AB_COMPRESS_TYPE::STATEGY2) return DecodeStategy1(abBytes);
    return abBytes;
}

std::optional<std::vector<std::uint8_t>> GameUtility::DecodeStategy1(std::span<const std::uint8_t> abBytes) {
    const std::size_t total = abBytes.size();
    if (total < 2) {
        HeaderError(total);
        return std::nullopt;
    }
    const auto version = static_cast<std::int16_t>(abBytes[0] | (abBytes[1] << 8));
    if (version != 1) {
        engine::Debug::LogError(engine::Format(" DecodeStategy1 failed of statege {0}", version));
        return std::nullopt;
    }
    if (total < HeaderSize) {
        HeaderError(total);
        return std::nullopt;
    }
    const std::uint8_t* key = abBytes.data() + 2;
    const auto filler = static_cast<std::int32_t>(static_cast<std::uint32_t>(abBytes[12]) |
                                                  (static_cast<std::uint32_t>(abBytes[13]) << 8) |
                                                  (static_cast<std::uint32_t>(abBytes[14]) << 16) |
                                                  (static_cast<std::uint32_t>(abBytes[15]) << 24));
    // A filler length that points outside the data is a damaged file, not an allocation to attempt.
    if (filler < 0 || static_cast<std::uint64_t>(filler) > total - HeaderSize) {
        HeaderError(total);
        return std::nullopt;
    }
    const std::size_t start = HeaderSize + static_cast<std::size_t>(filler);
    std::vector<std::uint8_t> out(total - start);
    std::size_t p = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = abBytes[start + i] ^ key[p];
        if (++p == KeySize) p = 0;
    }
    return out;
}

}  // namespace velko
