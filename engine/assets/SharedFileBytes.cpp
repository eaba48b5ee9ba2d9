#include "engine/assets/SharedFileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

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

// Maps a large regular file, reads a small one (or anything else) through its open descriptor.
std::optional<SharedFileBytes> ReadWholeOpenFile(const FileDescriptor& fd, const struct stat& st,
                                                 const std::string& file, std::string& error) {
    // Below this a copy is cheaper than the mapping; above it the copy costs its fresh pages' faults on top of
    // the copying, while a mapping costs about the same at any size.
    constexpr off_t MapThreshold = 256 * 1024;
    // A mapping outlives its descriptor.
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

// Reads up to `length` bytes at `offset`; the count read (short only at the end of the file), or -1 with errno.
ssize_t ReadAt(int fd, std::uint8_t* out, std::size_t length, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The files held open by SharedFile, and the budget a test set.
std::atomic<std::size_t>& OpenFiles() {
    static std::atomic<std::size_t> count{0};
    return count;
}
std::optional<std::size_t>& BudgetOverride() {
    static std::optional<std::size_t> budget;
    return budget;
}

std::size_t DescriptorBudget() {
    static const std::size_t budget = [] {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::size_t{256};
        const rlim_t soft = limit.rlim_cur == RLIM_INFINITY ? rlim_t{1} << 20 : limit.rlim_cur;
        return static_cast<std::size_t>(std::min<rlim_t>(soft, rlim_t{1} << 20) / 4);
    }();
    return BudgetOverride().value_or(budget);
}

}  // namespace

SharedFile::SharedFile(FileDescriptor fd, std::string path, std::uint64_t size)
    : m_fd(std::move(fd)), m_path(std::move(path)), m_size(size) {
    ++OpenFiles();
}

SharedFile::~SharedFile() { --OpenFiles(); }

std::optional<SharedFileBytes> SharedFile::Read(std::uint64_t offset, std::size_t length, std::string& error) const {
    std::shared_ptr<std::uint8_t[]> data = std::make_shared_for_overwrite<std::uint8_t[]>(length);
    const ssize_t n = ReadAt(m_fd.Get(), data.get(), length, offset);
    if (n < 0) {
        error = ErrnoText("cannot read", m_path);
        return std::nullopt;
    }
    if (static_cast<std::size_t>(n) != length) {
        error = "cannot read '" + m_path + "': it ends at byte " +
                std::to_string(offset + static_cast<std::uint64_t>(n)) + ", before byte " +
                std::to_string(offset + length) + " (the file was cut short)";
        return std::nullopt;
    }
    return SharedFileBytes{std::move(data), length};
}

std::size_t SharedFile::OpenCount() { return OpenFiles().load(); }

bool SharedFile::HasRoom() { return OpenFiles().load() < DescriptorBudget(); }

void SharedFile::SetBudgetForTesting(std::optional<std::size_t> budget) { BudgetOverride() = budget; }

std::optional<SharedFileHead> OpenFileHead(const std::string& file, std::size_t headBytes, std::string& error,
                                           bool* missing) {
    struct stat st {};
    if (missing) *missing = false;
    FileDescriptor fd = OpenForReading(file, st, error, missing);
    if (!fd) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(st.st_size > 0 ? st.st_size : 0);
    if (!S_ISREG(st.st_mode) || size <= headBytes || !SharedFile::HasRoom()) {
        auto whole = ReadWholeOpenFile(fd, st, file, error);
        if (!whole) return std::nullopt;
        return SharedFileHead{std::move(*whole), nullptr};
    }
    std::shared_ptr<std::uint8_t[]> data = std::make_shared_for_overwrite<std::uint8_t[]>(headBytes);
    const ssize_t n = ReadAt(fd.Get(), data.get(), headBytes, 0);
    if (n < 0) {
        error = ErrnoText("cannot read", file);
        return std::nullopt;
    }
    // A file that shrank while opening: what was there is the whole of it.
    if (static_cast<std::size_t>(n) < headBytes) return SharedFileHead{{std::move(data), static_cast<std::size_t>(n)}, nullptr};
    return SharedFileHead{{std::move(data), headBytes}, std::make_shared<const SharedFile>(std::move(fd), file, size)};
}

}  // namespace engine
