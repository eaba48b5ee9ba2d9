// File, folder and path helpers of GameUtility.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/base/Format.h"
#include "engine/base/SafeFile.h"
#include "engine/base/Utf.h"
#include "engine/runtime/Application.h"

namespace fs = std::filesystem;

namespace velko {

namespace {

// ---------------------------------------------------------------- failure reports

// The one place the safe helpers report: one error line through the logger.
void Report(std::string_view format, std::initializer_list<engine::FormatValue> args) {
    // The span borrows the braced list's array, which lives until the calling statement ends, so
    // the arguments must not be kept beyond this call.
    Logger::LogError(engine::FormatArgs(format, std::span<const engine::FormatValue>(args.begin(), args.size())));
}

// Runs body; any exception becomes onError(its message), so nothing escapes a safe helper.
template <class Body, class OnError>
auto Guard(Body&& body, OnError&& onError) -> decltype(body()) {
    // The message is copied out because the exception object may end with its handler. onError
    // runs after the handlers, and what it returns must convert to the body's return type, as
    // false does for bool or nullopt for an optional.
    std::string err;
    try {
        return body();
    } catch (const std::exception& e) {
        err = e.what();
    } catch (...) {
        err = "unknown error";
    }
    return onError(err);
}

// ---------------------------------------------------------------- POSIX wrappers that throw with the path

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
    // Saved first, since building the message below may allocate and change errno.
    const int err = errno;
    throw std::system_error(err, std::generic_category(), what + " '" + path.string() + "'");
}

void WriteAll(int fd, const void* data, std::size_t size, const fs::path& path) {
    // Turns the engine's error string into an exception, so a failed write takes the same way out
    // as a failed open or read and ends in the caller's Guard.
    std::string error;
    if (!engine::WriteAllToDescriptor(fd, data, size, path, error)) throw std::runtime_error(error);
}

// Reads to the end, handing each chunk to sink.
void ReadChunks(int fd, const fs::path& path, const std::function<void(const char*, std::size_t)>& sink) {
    // One fixed buffer serves the whole file, so memory use does not grow with file size. The
    // pointer given to sink is valid during that call alone, because the next read overwrites the
    // bytes.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; trying again loses nothing.
            if (errno == EINTR) continue;
            ThrowErrno("cannot read", path);
        }
        // Zero bytes marks the end, while a short read does not. A file of 150000 bytes may arrive
        // as 65536, 65536 and 18928, then 0. For an empty file sink is not called at all.
        if (n == 0) return;
        sink(buffer, static_cast<std::size_t>(n));
    }
}

int OpenForRead(const fs::path& path) {
    // O_CLOEXEC keeps the descriptor from leaking into a program started by exec. The caller owns
    // the result and has to close it, which the callers here do through engine::FileDescriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("cannot open", path);
    return fd;
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
    std::string error;
    auto bytes = engine::ReadWholeFile(path, error);
    if (!bytes) throw std::runtime_error(error);
    // The explicit move is needed to avoid a copy: *bytes is not a plain local variable, so the
    // return would not move it by itself.
    return std::move(*bytes);
}

// Writes through fill (which throws on failure) with the engine's crash-safe write; with replace false an existing
// target fails.
void WriteAtomically(const fs::path& target, const std::function<void(int fd, const fs::path& temp)>& fill,
                     bool replace = true, mode_t mode = 0666) {
    std::string error;
    // Two ways of reporting meet here. fill throws, so the adapter lambda ignores the engine's
    // error string and returns true whenever fill comes back; failures the engine reports itself
    // arrive in error and become the exception below.
    const bool ok = engine::WriteFileAtomically(
        target,
        [&](int fd, const fs::path& temp, std::string&) {
            fill(fd, temp);
            return true;
        },
        error, engine::SafeWriteOptions{.replace = replace, .mode = mode});
    if (!ok) throw std::runtime_error(error);
}

void WriteBytesAtomically(const std::string& outFile, const void* data, std::size_t size) {
    // The bytes go to the temporary file, so its path is the one passed along with the descriptor,
    // not outFile.
    WriteAtomically(fs::path(outFile), [&](int fd, const fs::path& temp) { WriteAll(fd, data, size, temp); });
}

void CopyInto(int from, const fs::path& fromPath, int to, const fs::path& toPath) {
    // Streams chunk by chunk instead of loading the source whole. Both descriptors stay with the
    // caller, and reading starts at the current offset of from.
    ReadChunks(from, fromPath, [&](const char* p, std::size_t n) { WriteAll(to, p, n, toPath); });
}

// Moves without ever replacing an existing target.
void MoveNoReplace(const fs::path& from, const fs::path& to) {
    // The kernel tests for the target and renames in one step. A separate existence check would
    // leave a gap in which another process could create the target and have it overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // Kept because the calls in the branches below set errno anew.
    const int err = errno;
    // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel without
    // the call.
    if (err == EINVAL || err == ENOSYS) {
        // No no-replace rename on this file system: a hard link refuses an existing target just the same.
        if (::link(from.c_str(), to.c_str()) != 0) ThrowErrno("cannot move to", to);
        ::unlink(from.c_str());
        return;
    }
    if (err == EXDEV) {
        // Another file system: copy beside the target, link it in, then drop the source.
        engine::FileDescriptor in(OpenForRead(from));
        // The final false forbids replacing, so this route keeps the same promise as the rename.
        WriteAtomically(to, [&](int fd, const fs::path& temp) { CopyInto(in.Get(), from, fd, temp); }, false);
        // The source goes last, when the target is complete. If this fails, both files exist and
        // the caller gets the error, but no data is lost.
        if (::unlink(from.c_str()) != 0) ThrowErrno("cannot remove", from);
        return;
    }
    // ThrowErrno reads errno, so the value from the rename is put back.
    errno = err;
    ThrowErrno("cannot move to", to);
}

// As the platform's "file exists": something that is not a folder; errors count as missing.
bool FileExists(const fs::path& path) {
    // The error_code overload keeps this from throwing. status follows links: a link to a folder
    // counts as a folder, and a link to nothing counts as missing.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool DirExists(const fs::path& path) {
    // Follows links too, so a link to a folder passes. DeleteDirectory therefore has to test for
    // links itself.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// ---------------------------------------------------------------- listing

// '*' matches any run, '?' one character; case-sensitive.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // "*.*" is taken as "everything", so it also accepts a name without a dot, such as README.
    if (pattern == "*" || pattern == "*.*") return true;
    // Greedy matching with one point of return: starP is the position of the latest '*', starN the
    // index in name where the text after that star was last tried.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first takes nothing: p moves past it while n stays.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star swallows one more character and the rest is tried
            // again. For "aab" against "*ab", 'b' fails on the second 'a', so the star takes the
            // first 'a' and "ab" then matches. Earlier stars need no retry.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, and trailing stars may stand for nothing. Anything else left over
    // fails: "ab" does not match "abc".
    return p == pattern.size();
}

// Every entry under path, all levels deep, without entering linked folders; folders or non-folders.
std::vector<std::string> ListEntries(const std::string& path, bool folders,
                                     const std::function<bool(const fs::path&)>& keep) {
    std::vector<std::string> out;
    // This constructor throws when path is missing or cannot be opened, and the listing functions
    // let that reach their caller. The order of entries is unspecified, so sort the result if
    // order matters.
    for (fs::recursive_directory_iterator it(path), end; it != end; ++it) {
        std::error_code ec;
        // is_directory follows links, so a linked folder is listed as a folder although its
        // contents are not. If the test fails, it yields false and the entry counts as a
        // non-folder.
        if (it->is_directory(ec) != folders) continue;
        if (keep(it->path())) out.push_back(it->path().string());
    }
    return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text is found at every position; with an empty replacement as well, the loop
    // would never advance.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains from is not replaced
        // again: "a" to "aa" turns "ba" into "baa" and stops.
        pos += to.size();
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text, start, i - start);
        // Takes "\r\n" as one break; without this skip, the '\n' would add an empty line after
        // each such line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line, but a closing break does not open another. "a\r\nb\n"
    // gives "a" and "b", "a\n\nb" keeps its empty middle line, and empty text gives no lines.
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

}  // namespace

// ---------------------------------------------------------------- paths

std::string GameUtility::FormatToEnginePath(std::string_view path) {
    // A one-for-one swap, so the length stays the same: ui\icon.png becomes ui/icon.png. Doubled
    // separators and dot segments are left as they are.
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string GameUtility::FormatToSysFilePath(std::string_view path) {
    // The reverse of FormatToEnginePath. A path that mixes both separators comes out with
    // backslashes alone, so converting there and back does not restore the mix.
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::optional<std::string> GameUtility::FullPathToAssetPath(std::string_view full_path) {
    // Both sides are brought to forward slashes first, because the prefix test compares plain
    // characters.
    const std::string path = FormatToEnginePath(full_path);
    const std::string dataPath = FormatToEnginePath(engine::Application::DataPath());
    // With no data folder there is nothing a path could lie inside.
    if (dataPath.empty() || path.rfind(dataPath, 0) != 0) return std::nullopt;
    // The slash after the data folder survives and joins the two parts: with a data path of
    // /g/data, /g/data/ui/a.png becomes Assets/ui/a.png.
    return "Assets" + ReplaceAll(path, dataPath, "");
}

std::string GameUtility::GetFileExtension(std::string_view path) {
    // The search is limited to the last path component, so a dot in a folder name does not count:
    // v1.2/readme has no extension.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that ends in a dot has no extension either.
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
    // The dot is part of the result and the last one decides: a.tar.GZ gives ".gz". A name such as
    // .cfg is returned whole.
    std::string ext(name.substr(dot));
    // Lowers ASCII letters alone, whatever the locale; other bytes pass unchanged.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// ---------------------------------------------------------------- listing

std::optional<std::vector<std::string>> GameUtility::GetSpecifyFilesInFolder(
    const std::string& path, std::optional<std::span<const std::string>> extensions, bool exclude) {
    // An empty path yields nullopt, whereas a folder that cannot be opened throws from
    // ListEntries.
    if (path.empty()) return std::nullopt;
    // Without a list there is no filter, and exclude has no effect.
    if (!extensions) return ListEntries(path, false, [](const fs::path&) { return true; });
    return ListEntries(path, false, [&](const fs::path& file) {
        // The extension arrives in lower case with its dot, so entries must be written like
        // ".png"; "png" or ".PNG" matches nothing.
        const std::string ext = GetFileExtension(file.filename().string());
        bool listed = false;
        for (const std::string& e : *extensions) listed = listed || e == ext;
        // exclude inverts the test. With ".png" listed, a.png is kept when exclude is false and
        // dropped when it is true. An empty list keeps nothing, or everything with exclude set.
        return listed != exclude;
    });
}

std::optional<std::vector<std::string>> GameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                                             const std::string& pattern) {
    if (path.empty()) return std::nullopt;
    // The pattern is tested against the bare file name, not the path, and case counts here, unlike
    // in the overload that takes extensions.
    return ListEntries(path, false,
                       [&](const fs::path& file) { return MatchesPattern(file.filename().string(), pattern); });
}

std::optional<std::vector<std::string>> GameUtility::GetAllFilesInFolder(const std::string& path) {
    return GetSpecifyFilesInFolder(path, std::nullopt, false);
}

std::vector<std::string> GameUtility::GetAllDirsInFolder(const std::string& path) {
    // The return type has no state for "no path", so the empty path is an exception here, not
    // nullopt as in the file listings.
    if (path.empty()) throw std::invalid_argument("GetAllDirsInFolder: the path is empty");
    return ListEntries(path, true, [](const fs::path&) { return true; });
}

// ---------------------------------------------------------------- folder creation

void GameUtility::CheckFileAndCreateDirWhenNeeded(const std::string& filePath) {
    if (filePath.empty()) return;
    // The last component is taken as the file name: for save/a/b.dat the folders save and save/a
    // are ensured, and b.dat is left alone.
    const fs::path folder = fs::path(filePath).parent_path();
    // A bare file name lives in the working folder, which exists.
    if (folder.empty()) return;
    CheckDirAndCreateWhenNeeded(folder.string());
}

void GameUtility::CheckDirAndCreateWhenNeeded(const std::string& folderPath) {
    if (folderPath.empty() || DirExists(folderPath)) return;
    // Creates missing parents as well, and throws when the system refuses.
    fs::create_directories(folderPath);
    // A file in the way must not pass for the folder.
    if (!DirExists(folderPath))
        throw fs::filesystem_error("cannot create the folder", fs::path(folderPath),
                                   std::make_error_code(std::errc::not_a_directory));
}

// ---------------------------------------------------------------- safe writes

bool GameUtility::SafeWriteAllBytes(const std::string& outFile, std::span<const std::uint8_t> outBytes) {
    // An empty path is refused without a log line; the failures inside Guard are logged.
    if (outFile.empty()) return false;
    return Guard(
        [&] {
            // Has to come before the write, which needs the folder to exist. Being inside Guard, a
            // failure to create it is logged and returned as false too.
            CheckFileAndCreateDirWhenNeeded(outFile);
            WriteBytesAtomically(outFile, outBytes.data(), outBytes.size());
            return true;
        },
        [&](const std::string& err) {
            Report("SafeWriteAllBytes failed! path = {0} with err = {1}", {outFile, err});
            return false;
        });
}

bool GameUtility::SafeWriteAllLines(const std::string& outFile, std::span<const std::string> outLines) {
    if (outFile.empty()) return false;
    return Guard(
        [&] {
            CheckFileAndCreateDirWhenNeeded(outFile);
            // The lines are joined in memory so that the file is replaced in a single write. Each
            // line gets a '\n', the last included: "a" and "b" become "a\nb\n", which SplitLines
            // turns back into the same two. A line that itself holds a break reads back as
            // several.
            std::string text;
            for (const std::string& line : outLines) {
                text += line;
                text += '\n';
            }
            WriteBytesAtomically(outFile, text.data(), text.size());
            return true;
        },
        [&](const std::string& err) {
            Report("SafeWriteAllLines failed! path = {0} with err = {1}", {outFile, err});
            return false;
        });
}

bool GameUtility::SafeWriteAllText(const std::string& outFile, std::string_view text) {
    if (outFile.empty()) return false;
    return Guard(
        [&] {
            CheckFileAndCreateDirWhenNeeded(outFile);
            // The text goes out byte for byte; no line break or encoding mark is added.
            WriteBytesAtomically(outFile, text.data(), text.size());
            return true;
        },
        [&](const std::string& err) {
            Report("SafeWriteAllText failed! path = {0} with err = {1}", {outFile, err});
            return false;
        });
}

std::string GameUtility::SafeWriteAllBytesForDecode(const std::string& outFile,
                                                    std::span<const std::uint8_t> outBytes) {
    // The result is an error text, so empty stands for "no error". An empty path also returns it,
    // with nothing written or logged.
    if (outFile.empty()) return "";
    return Guard(
        [&] {
            CheckFileAndCreateDirWhenNeeded(outFile);
            WriteBytesAtomically(outFile, outBytes.data(), outBytes.size());
            return std::string();
        },
        [&](const std::string& err) {
            Report("SafeWriteAllBytesForDecode failed! path = {0} with err = {1}", {outFile, err});
            return err;
        });
}

// ---------------------------------------------------------------- safe reads

std::optional<std::vector<std::uint8_t>> GameUtility::SafeReadAllBytes(const std::string& inFile) {
    // A missing file, or a folder at this path, gives nullopt without a log line. A file that
    // disappears after this check fails in the read and is logged.
    if (inFile.empty() || !FileExists(inFile)) return std::nullopt;
    return Guard([&] { return std::optional(ReadWholeFile(inFile)); },
                 [&](const std::string& err) -> std::optional<std::vector<std::uint8_t>> {
                     Report("SafeReadAllBytes failed! path = {0} with err = {1}", {inFile, err});
                     return std::nullopt;
                 });
}

std::optional<std::vector<std::string>> GameUtility::SafeReadAllLines(const std::string& inFile) {
    if (inFile.empty() || !FileExists(inFile)) return std::nullopt;
    // Decoding comes before splitting, because SplitLines looks for line breaks in single bytes of
    // the decoded text.
    return Guard([&] { return std::optional(SplitLines(engine::DecodeTextBytes(ReadWholeFile(inFile)))); },
                 [&](const std::string& err) -> std::optional<std::vector<std::string>> {
                     Report("SafeReadAllLines failed! path = {0} with err = {1}", {inFile, err});
                     return std::nullopt;
                 });
}

std::optional<std::string> GameUtility::SafeReadAllText(const std::string& inFile) {
    if (inFile.empty() || !FileExists(inFile)) return std::nullopt;
    return Guard([&] { return std::optional(engine::DecodeTextBytes(ReadWholeFile(inFile))); },
                 [&](const std::string& err) -> std::optional<std::string> {
                     Report("SafeReadAllText failed! path = {0} with err = {1}", {inFile, err});
                     return std::nullopt;
                 });
}

// ---------------------------------------------------------------- deleting, moving, copying

void GameUtility::DeleteDirectory(const std::string& dirPath) {
    // This function throws on failure; SafeClearDir and SafeDeleteDir are the callers that turn
    // that into a logged false.
    if (dirPath.empty()) throw std::invalid_argument("DeleteDirectory: the path is empty");
    const fs::path dir(dirPath);
    // A link to a folder goes as a link; what it points at is not ours to delete.
    if (fs::is_symlink(fs::symlink_status(dir))) {
        fs::remove(dir);
        return;
    }
    // The entries are collected before anything is removed, since it is unspecified whether a
    // running directory_iterator notices changes to its folder.
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        // symlink_status does not follow links, so a link to a folder lands in files and is
        // removed as a link instead of being descended into.
        if (fs::is_directory(entry.symlink_status()))
            dirs.push_back(entry.path());
        else
            files.push_back(entry.path());
    }
    // Contents first, then the folder, because fs::remove refuses a folder that is not empty. The
    // first failure throws and ends the work, leaving what was not yet reached.
    for (const fs::path& file : files) fs::remove(file);
    for (const fs::path& sub : dirs) DeleteDirectory(sub.string());
    fs::remove(dir);
}

bool GameUtility::SafeClearDir(const std::string& folderPath) {
    if (folderPath.empty()) return true;
    return Guard(
        [&] {
            // If folderPath is a link to a folder, the link is removed and the next step puts a
            // real, empty folder in its place.
            if (DirExists(folderPath)) DeleteDirectory(folderPath);
            // Runs for a missing folder too, so true for a non-empty path means the folder exists.
            // A plain file at that path makes this throw, and the result is false.
            CheckDirAndCreateWhenNeeded(folderPath);
            return true;
        },
        [&](const std::string& err) {
            Report("SafeClearDir failed! path = {0} with err = {1}", {folderPath, err});
            return false;
        });
}

bool GameUtility::SafeDeleteDir(const std::string& folderPath) {
    return Guard(
        [&] {
            // An absent folder or an empty path counts as done: the result is true with nothing
            // deleted.
            if (!folderPath.empty() && DirExists(folderPath)) DeleteDirectory(folderPath);
            return true;
        },
        [&](const std::string& err) {
            Report("SafeDeleteDir failed! path = {0} with err: {1}", {folderPath, err});
            return false;
        });
}

bool GameUtility::SafeDeleteFile(const std::string& filePath) {
    return Guard(
        [&] {
            // FileExists is false for a folder, so a folder at this path stays untouched and the
            // result is still true.
            if (!filePath.empty() && FileExists(filePath)) fs::remove(filePath);
            return true;
        },
        [&](const std::string& err) {
            Report("SafeDeleteFile failed! path = {0} with err: {1}", {filePath, err});
            return false;
        });
}

bool GameUtility::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
    if (sourceFileName.empty()) return false;
    return Guard(
        [&] {
            // A source that does not exist is no error: nothing moves and the result is true,
            // whereas an empty source path returned false above.
            if (FileExists(sourceFileName)) {
                if (destFileName.empty()) throw std::invalid_argument("the target path is empty");
                // An existing target makes this fail. Missing target folders are not created here,
                // unlike in SafeCopyFile.
                MoveNoReplace(sourceFileName, destFileName);
            }
            return true;
        },
        [&](const std::string& err) {
            Report("SafeRenameFile failed! path = {0} with err: {1}", {sourceFileName, err});
            return false;
        });
}

bool GameUtility::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
    // Here a missing source is a failure, unlike in SafeRenameFile, but it is not logged.
    if (fromFile.empty() || !FileExists(fromFile)) return false;
    return Guard(
        [&] {
            if (toFile.empty()) throw std::invalid_argument("the target path is empty");
            CheckFileAndCreateDirWhenNeeded(toFile);
            engine::FileDescriptor in(OpenForRead(fromFile));
            struct stat st {};
            // Keeps the nine permission bits and drops the file type and the set-id bits: 0100755
            // & 0777 is 0755. If fstat fails, the copy falls back to 0666.
            const mode_t mode = ::fstat(in.Get(), &st) == 0 ? (st.st_mode & 0777) : 0666;
            // The true allows an existing target to be replaced, which the move above forbids.
            WriteAtomically(
                toFile, [&](int fd, const fs::path& temp) { CopyInto(in.Get(), fromFile, fd, temp); }, true, mode);
            return true;
        },
        [&](const std::string& err) {
            Report("SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}", {fromFile, toFile, err});
            return false;
        });
}

}  // namespace velko
