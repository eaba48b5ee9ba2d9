#pragma once
// The one way persistent state reaches the disk, and the one whole-file reader.
//
// A write goes to a fresh temporary beside the target (same folder, so the rename never crosses file systems),
// is flushed to disk, renamed into place and the folder is flushed, so a crash or a full disk leaves either the
// old file or the new one under the real name, never a torn one. A crash between writing and renaming leaves a
// temporary named "." + leaf + ".tmp-" + pid + "-" + n; RemoveStaleTemporaries clears those at the next start.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Owns one open descriptor and closes it once.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int Release();
    // Closes now; false (errno set) when the close reported an error, which for a written file means lost data.
    bool Close();

private:
    int m_fd = -1;
};

struct SafeWriteOptions {
    // False: an existing target is an error and stays as it is.
    bool replace = true;
    // Creation mode before the umask.
    mode_t mode = 0666;
};

// Fills the temporary through its descriptor; false with the reason in `error`. It may also throw: the temporary
// is removed and the exception goes on.
using SafeWriteFill = std::function<bool(int fd, const std::filesystem::path& temp, std::string& error)>;

// Creates the parent folders. False with the reason in `error`; the target is then as it was and no temporary is
// left.
bool WriteFileAtomically(const std::filesystem::path& file, const SafeWriteFill& fill, std::string& error,
                         const SafeWriteOptions& options = {});
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error,
                         const SafeWriteOptions& options = {});
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         const SafeWriteOptions& options = {});

// A file written and flushed under its temporary name, waiting to replace its target; removed unless committed.
class StagedFile {
public:
    // False-y (none) with the reason in `error` when the temporary cannot be written in full.
    static std::optional<StagedFile> Stage(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                           std::string& error, const SafeWriteOptions& options = {});
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::filesystem::path& Target() const { return m_target; }

private:
    friend bool CommitTogether(std::span<StagedFile> files, std::string& error);
    StagedFile(std::filesystem::path target, std::filesystem::path temp)
        : m_target(std::move(target)), m_temp(std::move(temp)) {}

    std::filesystem::path m_target;
    std::filesystem::path m_temp;  // empty once committed
};

// Puts every staged file in place, in order, so that they become current together: when one cannot be put in place,
// those already replaced get their old contents back (or are removed when they had none) and the answer is false
// with the reason in `error`; nothing staged is left behind either way.
bool CommitTogether(std::span<StagedFile> files, std::string& error);

// Writes all of `bytes` to `fd`, retrying interrupted and short writes. False with the reason in `error`.
bool WriteAllToDescriptor(int fd, const void* bytes, std::size_t size, const std::filesystem::path& path,
                          std::string& error);

// The whole file, or none with the reason in `error`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error);

// Whether `fileName` (a leaf) is a temporary of WriteFileAtomically; its writer's process id in `pid`.
bool IsSafeWriteTemporary(std::string_view fileName, pid_t* pid = nullptr);
// Removes, under `folder` and its sub-folders (links are not followed), the temporaries left by interrupted writes:
// those of this process and of processes that no longer run. Returns how many were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace engine
