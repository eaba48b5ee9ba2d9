#pragma once
// Shared whole-file reads for bundles; the crash-safe writes and the plain whole-file reader are
// engine/base/SafeFile.h.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/SafeFile.h"

namespace engine {

// The file as it is now (its size when opened) in a shared buffer that is never zero-filled first. Files are named
// by their text (a std::filesystem::path converts): a path object would split the name into parts first.
struct SharedFileBytes {
    std::shared_ptr<const std::uint8_t[]> data;
    std::size_t size = 0;
};
std::optional<SharedFileBytes> ReadFileShared(const std::string& file, std::string& error);
// The same for a file that only this system writes (bundles: always replaced by rename, never rewritten in
// place): large files are mapped read-only instead of copied, so opening costs what the reader touches. On failure
// `missing` (when given) tells whether there simply is no file at the path (nothing, or a folder).
std::optional<SharedFileBytes> MapFileShared(const std::string& file, std::string& error,
                                             bool* missing = nullptr);

}  // namespace engine
