/*
 * Writes go through a temporary file that takes the target's name only once its bytes are complete
 * and flushed. WriteTemporary creates, fills, syncs and closes it, and both WriteFileAtomically
 * and StagedFile::Stage start from it: the first puts it in place at once, the second holds it
 * until CommitTogether places a whole group or rolls it back. The pid and counter in the
 * temporary's name link the writing half to RemoveStaleTemporaries, which parses the name to
 * decide whether the writer is gone. Failures travel through errno, so messages are built before
 * the clean-up calls.
 */
#include "engine/base/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

// For "save.dat" written by process 4711 the first name is ".save.dat.tmp-4711-0". The atomic
// counter keeps threads apart and the pid keeps processes apart. IsSafeWriteTemporary parses this
// exact shape, so the two must change together.
std::filesystem::path TempNameBeside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return folder / ("." + file.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)));
}

// Puts the finished temporary under the target's name, refusing an existing target when asked to.
bool PutInPlace(const std::filesystem::path& temp, const std::filesystem::path& file, bool replace,
                std::string& error) {
    if (replace) {
        if (::rename(temp.c_str(), file.c_str()) == 0) return true;
        error = ErrnoText("cannot rename into place", file);
        return false;
    }
    // link refuses an existing target, which rename would silently replace.
    if (::link(temp.c_str(), file.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    error = ErrnoText("cannot create", file);
    return false;
}

// A bare leaf such as "a.txt" has an empty parent path; "." replaces it so that the folder can be
// created and opened.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but may
// not be signalled. The pid > 0 guard is needed because kill takes zero and negative values as
// groups of processes.
bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

// Ownership is given up before the close, so the destructor cannot close the same number again
// even when close fails. With nothing open the answer is true.
bool FileDescriptor::Close() {
    const int fd = Release();
    return fd < 0 || ::close(fd) == 0;
}

bool WriteAllToDescriptor(int fd, const void* bytes, std::size_t size, const std::filesystem::path& path,
                          std::string& error) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot write", path);
            return false;
        }
        // After a short write only the rest is sent: if 4096 of 10000 bytes were taken, the next
        // call offers 5904.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// The written and flushed temporary beside `file`, or none (nothing left behind) with the reason in `error`.
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file, const SafeWriteFill& fill,
                                                    std::string& error, const SafeWriteOptions& options) {
    const std::filesystem::path folder = FolderOf(file);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return std::nullopt;
    }
    std::filesystem::path temp;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 16 && !fd; ++attempt) {
        temp = TempNameBeside(folder, file);
        // O_EXCL makes an existing name fail with EEXIST, and the loop then tries the next counter
        // value. Wrapping and moving a failed -1 closes nothing, so errno still holds the reason
        // for the test below.
        fd = FileDescriptor(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode));
        if (!fd && errno != EEXIST) break;
    }
    if (!fd) {
        error = ErrnoText("cannot create a temporary file beside", file);
        return std::nullopt;
    }
    bool ok = false;
    try {
        ok = fill(fd.Get(), temp, error);
    } catch (...) {
        fd.Close();
        ::unlink(temp.c_str());
        throw;
    }
    // The data must reach the disk before the target's name points at it; otherwise a crash after
    // the rename could expose incomplete contents.
    if (ok && ::fsync(fd.Get()) != 0) {
        error = ErrnoText("cannot flush", temp);
        ok = false;
    }
    // Close stands first in the condition so that it runs even after a failure, whose error text
    // is then kept.
    if (!fd.Close() && ok) {
        error = ErrnoText("cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

// Makes renames in the folder durable; a failure here loses nothing already on disk.
void FlushFolder(const std::filesystem::path& folder) {
    // Best effort: neither a failed open nor a failed fsync is reported, because the file already
    // has its final name and the callers still answer true.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.Get());
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, const SafeWriteFill& fill, std::string& error,
                         const SafeWriteOptions& options) {
    const std::optional<std::filesystem::path> temp = WriteTemporary(file, fill, error, options);
    if (!temp) return false;
    // PutInPlace leaves the temporary where it is when it fails, so it is removed here.
    if (!PutInPlace(*temp, file, options.replace, error)) {
        ::unlink(temp->c_str());
        return false;
    }
    FlushFolder(FolderOf(file));
    return true;
}

std::optional<StagedFile> StagedFile::Stage(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                            std::string& error, const SafeWriteOptions& options) {
    std::optional<std::filesystem::path> temp = WriteTemporary(
        file,
        [&](int fd, const std::filesystem::path& at, std::string& why) {
            return WriteAllToDescriptor(fd, bytes.data(), bytes.size(), at, why);
        },
        error, options);
    if (!temp) return std::nullopt;
    return StagedFile(file, std::move(*temp));
}

StagedFile::~StagedFile() {
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

// The exchange guarantees an empty m_temp in the source, whose destructor would otherwise unlink
// the file that now belongs to this object.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temp(std::exchange(other.m_temp, {})) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        // A temporary still waiting here is given up, since its name is about to be overwritten
        // and nothing else would remove it.
        if (!m_temp.empty()) ::unlink(m_temp.c_str());
        m_target = std::move(other.m_target);
        m_temp = std::exchange(other.m_temp, {});
    }
    return *this;
}

// Each target first gets a backup link to its old contents, then the staged file is renamed over
// it, and the step is recorded in `done`. Backups go only after the last rename, so until then
// `undo` can restore every recorded step.
bool CommitTogether(std::span<StagedFile> files, std::string& error) {
    struct Done {
        // Points into the caller's span, which outlives this call.
        const std::filesystem::path* target;
        std::filesystem::path backup;  // the old contents under a temporary name; empty when there were none
    };
    std::vector<Done> done;
    const auto undo = [&] {
        // Newest first, so that a target listed twice ends with its original contents: the second
        // step's backup holds what the first step put there.
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->backup.empty()) ::unlink(it->target->c_str());
            else ::rename(it->backup.c_str(), it->target->c_str());
        }
        for (StagedFile& f : files) {
            if (!f.m_temp.empty()) ::unlink(f.m_temp.c_str());
            f.m_temp.clear();
        }
    };
    for (StagedFile& f : files) {
        Done step{&f.m_target, {}};
        // A second name for the old file keeps it whole until every new file is in place.
        const std::filesystem::path backup = TempNameBeside(FolderOf(f.m_target), f.m_target);
        // ENOENT means there was no old file, so the backup stays empty and undo will delete the
        // target instead of restoring it.
        if (::link(f.m_target.c_str(), backup.c_str()) == 0) {
            step.backup = backup;
        } else if (errno != ENOENT) {
            error = ErrnoText("cannot keep the old contents of", f.m_target);
            undo();
            return false;
        }
        if (::rename(f.m_temp.c_str(), f.m_target.c_str()) != 0) {
            error = ErrnoText("cannot rename into place", f.m_target);
            // This step is not in `done` yet, so undo would miss its backup. The target still has
            // its old contents, and only the second name has to go.
            if (!step.backup.empty()) ::unlink(step.backup.c_str());
            undo();
            return false;
        }
        f.m_temp.clear();
        done.push_back(std::move(step));
    }
    for (const Done& d : done) {
        if (!d.backup.empty()) ::unlink(d.backup.c_str());
        FlushFolder(FolderOf(*d.target));
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error,
                         const SafeWriteOptions& options) {
    return WriteFileAtomically(
        file,
        [&](int fd, const std::filesystem::path& temp, std::string& why) {
            return WriteAllToDescriptor(fd, bytes.data(), bytes.size(), temp, why);
        },
        error, options);
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         const SafeWriteOptions& options) {
    return WriteFileAtomically(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error,
        options);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        error = ErrnoText("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    // Opening a directory read-only succeeds, so it is refused here; fstat set no errno in that
    // case, hence EISDIR by hand. When fstat itself fails, the zeroed st is no directory and errno
    // stays.
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        error = ErrnoText("cannot read", file);
        return std::nullopt;
    }
    // The reported size is only a first guess; some files, such as those in /proc, report 0 and
    // still have contents.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0));
    std::size_t done = 0;
    std::uint8_t extra[4096];
    for (;;) {
        // Read into the sized buffer first; a file that grew meanwhile continues through the small one.
        const bool intoOut = done < out.size();
        const ssize_t n =
            intoOut ? ::read(fd.Get(), out.data() + done, out.size() - done) : ::read(fd.Get(), extra, sizeof extra);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", file);
            return std::nullopt;
        }
        if (n == 0) break;
        // The small buffer is used only once done equals out.size(), so appending keeps the two
        // equal. Even a file of the expected size passes here once, for the read that returns 0.
        if (!intoOut) out.insert(out.end(), extra, extra + n);
        done += static_cast<std::size_t>(n);
    }
    // Cuts the unused tail when the file turned out shorter than fstat said.
    out.resize(done);
    return out;
}

bool IsSafeWriteTemporary(std::string_view name, pid_t* pid) {
    // "." leaf ".tmp-" pid "-" counter, with a non-empty leaf and both numbers present.
    if (name.size() < 2 || name.front() != '.') return false;
    // The last mark counts, since the leaf may itself contain ".tmp-". In ".save.dat.tmp-4711-3"
    // it is at 9, `numbers` is "4711-3" and dash is 4, which gives pid 4711.
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark < 2) return false;
    const std::string_view numbers = name.substr(mark + kTempMark.size());
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return false;
    // An empty string passes this test, which is why the dash position is checked first. A second
    // dash, as in "1-2-3", fails it.
    const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(numbers.substr(0, dash)) || !digits(numbers.substr(dash + 1))) return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(numbers.data(), numbers.data() + dash, value);
    if (ec != std::errc() || value <= 0) return false;
    if (pid) *pid = static_cast<pid_t>(value);
    return true;
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::size_t removed = 0;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return 0;
    // Files carrying this process's own pid count as stale, so a call during one of its own writes
    // would take that temporary too; run it before writing starts.
    const pid_t self = ::getpid();
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        pid_t writer = 0;
        std::error_code entryError;
        // is_regular_file follows links, so the link test has to be made as well.
        if (entry.is_symlink(entryError) || !entry.is_regular_file(entryError)) continue;
        if (!IsSafeWriteTemporary(entry.path().filename().string(), &writer)) continue;
        // Another running process may be mid-write; its temporary is not ours to take.
        if (writer != self && ProcessRuns(writer)) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace engine
