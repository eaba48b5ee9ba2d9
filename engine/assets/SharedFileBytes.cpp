#include "engine/assets/SharedFileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// Reads the whole of an open file; st is its fstat.
std::optional<SharedFileBytes> ReadOpenFile(const FileDescriptor& fd, const struct stat& st,
                                            const std::string& file, std::string& error) {
    const auto size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
    // One allocation for the bytes and their count, not zero-filled.
    std::shared_ptr<std::uint8_t[]> data = std::make_shared_for_overwrite<std::uint8_t[]>(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd.Get(), data.get() + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", file);
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank: what was there is what we have
        done += static_cast<std::size_t>(n);
    }
    return SharedFileBytes{std::move(data), done};
}

// Opens a file that is not a folder; an empty descriptor with the error set otherwise, and `missing` (when given)
// set when nothing is at the path or it is a folder. Opened without blocking, so a pipe in a file's place reads as
// empty instead of waiting for a writer that may never come.
FileDescriptor OpenForReading(const std::string& file, struct stat& st, std::string& error,
                              bool* missing = nullptr) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        error = ErrnoText("cannot open", file);
        return fd;
    }
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        if (missing) *missing = S_ISDIR(st.st_mode);
        error = ErrnoText("cannot read", file);
        return {};
    }
    return fd;
}

}  // namespace

std::optional<SharedFileBytes> ReadFileShared(const std::string& file, std::string& error) {
    struct stat st {};
    const FileDescriptor fd = OpenForReading(file, st, error);
    if (!fd) return std::nullopt;
    return ReadOpenFile(fd, st, file, error);
}

std::optional<SharedFileBytes> MapFileShared(const std::string& file, std::string& error, bool* missing) {
    // Below this a copy is cheaper than the mapping; above it the copy costs its fresh pages' faults on top of
    // the copying, while a mapping costs about the same at any size.
    constexpr off_t MapThreshold = 256 * 1024;
    struct stat st {};
    if (missing) *missing = false;
    const FileDescriptor fd = OpenForReading(file, st, error, missing);
    if (!fd) return std::nullopt;
    // A small file is read through the descriptor already open; a mapping outlives its descriptor.
    void* map = S_ISREG(st.st_mode) && st.st_size >= MapThreshold
                    ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd.Get(), 0)
                    : MAP_FAILED;
    if (map == MAP_FAILED) return ReadOpenFile(fd, st, file, error);
    const auto size = static_cast<std::size_t>(st.st_size);
    std::shared_ptr<const std::uint8_t[]> data(static_cast<const std::uint8_t*>(map), [size](const std::uint8_t* p) {
        ::munmap(const_cast<std::uint8_t*>(p), size);
    });
    return SharedFileBytes{std::move(data), size};
}

}  // namespace engine
