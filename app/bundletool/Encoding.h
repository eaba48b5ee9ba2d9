#pragma once
// Build-time byte work: MD5 of bundle files and the strategy-1 bundle encoding that GameUtility::DecodeAB
// reverses (16-byte header: int16 version 1, ten key bytes, int32 filler length S; S filler bytes; then the
// bundle bytes, byte i XORed with key[i % 10]; all little-endian).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Hash128.h"

namespace bundletool {

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> bytes);
engine::Hash128 Md5Hash(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeStategy1(std::span<const std::uint8_t> bundle, const std::array<std::uint8_t, 10>& key,
                                         std::span<const std::uint8_t> filler);
// The same with a key and filler derived from the bytes, so a rebuild of the same input gives the same file.
std::vector<std::uint8_t> EncodeStategy1(std::span<const std::uint8_t> bundle);

}  // namespace bundletool
