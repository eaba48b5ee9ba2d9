#pragma once
// Bundle file reads into shared buffers; the crash-safe writes and the plain whole-file reader are
// engine/base/SafeFile.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/SafeFile.h"

namespace engine {

// Bytes read from a file in a shared buffer that is never zero-filled first. Files are named by their text (a
// std::filesystem::path converts): a path object would split the name into parts first.
struct SharedFileBytes {
    std::shared_ptr<const std::uint8_t[]> data;
    std::size_t size = 0;
};

// A file kept open so that its parts are read when they are needed. The descriptor keeps the file as it was when
// opened readable after it is replaced or deleted; holders share it and the last one closes it. Files held open
// this way are counted against a budget (a quarter of the soft descriptor limit, read once), so that they never
// starve sockets and other files of descriptors.
class SharedFile {
public:
    SharedFile(FileDescriptor fd, std::string path, std::uint64_t size);
    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    const std::string& Path() const { return m_path; }
    // The size when opened.
    std::uint64_t Size() const { return m_size; }
    // [offset, offset + length) in a fresh buffer; none with `error` set when the file no longer holds them all.
    std::optional<SharedFileBytes> Read(std::uint64_t offset, std::size_t length, std::string& error) const;

    // Files held open now, and whether one more fits the budget.
    static std::size_t OpenCount();
    static bool HasRoom();
    // Replaces the budget (none: back to the quarter of the limit). For tests.
    static void SetBudgetForTesting(std::optional<std::size_t> budget);

private:
    FileDescriptor m_fd;
    std::string m_path;
    std::uint64_t m_size;
};

// The opening of a bundle file: its first `headBytes` (more are read through `rest` when needed) with the file
// kept open as `rest`, or - for a file not larger than that, one that is not a regular file, or when the budget of
// open files is spent - the whole file with no `rest` (bundles are only ever replaced by rename, never rewritten in
// place, so a large one is mapped read-only instead of copied). On failure `missing` (when given) tells whether
// there simply is no file at the path (nothing, or a folder).
struct SharedFileHead {
    SharedFileBytes bytes;
    std::shared_ptr<const SharedFile> rest;
};
std::optional<SharedFileHead> OpenFileHead(const std::string& file, std::size_t headBytes, std::string& error,
                                           bool* missing = nullptr);

}  // namespace engine
