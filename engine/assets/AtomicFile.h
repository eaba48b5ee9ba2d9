#pragma once
// Whole-file reads and crash-safe writes for the files a later start reads (bundles, the cache index): a write
// goes to a fresh temporary name in the same folder, is flushed to disk and renamed into place, so a crash or a
// full disk never leaves a truncated file under the real name.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Creates the parent folders. False with the reason in `error` (the target is left as it was).
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The whole file, or none with the reason in `error`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error);

// The file as it is now (its size when opened) in a shared buffer that is never zero-filled first.
struct SharedFileBytes {
    std::shared_ptr<const std::uint8_t[]> data;
    std::size_t size = 0;
};
std::optional<SharedFileBytes> ReadFileShared(const std::filesystem::path& file, std::string& error);
// The same for a file that only this system writes (bundles: always replaced by rename, never rewritten in
// place): large files are mapped read-only instead of copied, so opening costs what the reader touches.
std::optional<SharedFileBytes> MapFileShared(const std::filesystem::path& file, std::string& error);

}  // namespace engine
