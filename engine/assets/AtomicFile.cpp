/*
 * Reads whole files and replaces files in one step, with system calls and errno texts instead of
 * streams. The write path fills a temporary file, flushes and closes it, then renames it over the
 * target, and a failure at any of these steps deletes the temporary file. The read paths differ in
 * what they hand out: a vector that follows a file still growing, a shared buffer limited to the
 * size at opening, or a read-only mapping that falls back to the shared buffer.
 */
#include "engine/assets/AtomicFile.h"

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

// Reads errno while building the text, so callers use it right after the failed call, before a
// close or unlink can change errno.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    // The temporary file lies in the target's folder because rename replaces a name atomically
    // only within one file system. For "index.json" the template is ".index.json.tmp-XXXXXX";
    // mkstemp overwrites the six X in place, so afterwards temp holds the real name.
    std::string leaf = ".";
    leaf += file.filename().string();
    leaf += ".tmp-XXXXXX";
    std::string temp = (folder / leaf).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create a temporary file beside", file);
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    // write may take fewer bytes than offered. With 10000 bytes and a first result of 4096, the
    // next call offers the remaining 5904. An empty span skips the loop and gives an empty file.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot write", temp);
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // on a file whose contents were never written.
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot flush", temp);
        ok = false;
    }
    // mkstemp makes the file 0600; bundles and indexes are ordinary data files.
    if (ok) ::fchmod(fd, 0644);
    // close stands first in the condition so that it also runs after an earlier failure, while the
    // error text of that first failure is kept.
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("cannot close", temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = ErrnoText("cannot rename into place", file);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename durable; a failure here loses nothing already on disk.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    return WriteFileAtomically(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

// Reads until end of file, not just up to the size fstat gave. A file of 10 bytes that grows to 15
// gets its last 5 through the small buffer; one that shrinks to 6 is cut by the final resize.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // fstat succeeded for a directory and set no errno, so one is supplied for the message. If
        // fstat itself failed, the zeroed st is no directory and its own errno stays.
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        error = ErrnoText("cannot read", file);
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0));
    std::size_t done = 0;
    std::uint8_t extra[4096];
    for (;;) {
        // Read into the sized buffer first; a file that grew meanwhile continues through the small one.
        const bool intoOut = done < out.size();
        const ssize_t n = intoOut ? ::read(fd, out.data() + done, out.size() - done) : ::read(fd, extra, sizeof extra);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", file);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (!intoOut) out.insert(out.end(), extra, extra + n);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return out;
}

std::optional<SharedFileBytes> ReadFileShared(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        error = ErrnoText("cannot read", file);
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
    // new without parentheses leaves the bytes unset, so only the first `done` of them may be
    // handed out as the size.
    std::shared_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data.get() + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", file);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank: what was there is what we have
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return SharedFileBytes{std::move(data), done};
}

std::optional<SharedFileBytes> MapFileShared(const std::filesystem::path& file, std::string& error) {
    constexpr off_t MapThreshold = 256 * 1024;  // below this a copy is as cheap as the mapping
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    const bool mappable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= MapThreshold;
    void* map = mappable ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                         : MAP_FAILED;
    ::close(fd);
    // Small files, anything that is not a regular file, and a failed fstat or mmap end up here;
    // ReadFileShared opens the file again and reports any error itself. A successful mapping
    // outlives the descriptor closed above.
    if (map == MAP_FAILED) return ReadFileShared(file, error);
    const auto size = static_cast<std::size_t>(st.st_size);
    // munmap needs the length, so the deleter carries it. The pages stay mapped until the last
    // copy of the pointer goes, even if a rename has since put another file under the name.
    std::shared_ptr<const std::uint8_t[]> data(static_cast<const std::uint8_t*>(map), [size](const std::uint8_t* p) {
        ::munmap(const_cast<std::uint8_t*>(p), size);
    });
    return SharedFileBytes{std::move(data), size};
}

}  // namespace engine
