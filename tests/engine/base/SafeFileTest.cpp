// Crash-safe writes, staged pairs, the whole-file reader and the clean-up of interrupted writes.
#include "engine/base/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Lists every leftover temporary at any depth, so that tests can assert that a write cleaned up
// after itself. It relies on the library's own name check, which has a test of its own below.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (engine::IsSafeWriteTemporary(e.path().filename().string())) out.push_back(e.path().string());
    return out;
}

// A process id that ran and has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output inherited from the test process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now, so its id no longer refers even to a zombie.
    return child;
}

TEST(SafeFile, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "state.json";
    WriteFile(file, "old");
    // A real process is needed here: only a process that truly ends skips the writer's own
    // clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        engine::WriteFileAtomically(
            file,
            [](int fd, const fs::path&, std::string&) {
                (void)::write(fd, "new contents", 12);
                ::_exit(0);  // dies with the new bytes written, before the rename
                // Not reached, but it gives the lambda the bool result that the writer expects.
                return true;
            },
            error);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 0 can come only from inside the callback; had the write returned, the child would
    // have exited with 1.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(file), "old");
    // The temporary survives under the dead child's id, which is what lets the next call recognise
    // it as stale.
    ASSERT_EQ(Temporaries(dir.Path()).size(), 1u);
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir.Path()), 1u);
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
    EXPECT_EQ(ReadFile(file), "old");
}

TEST(SafeFile, WritesReplaceOrRefuseAndFailuresLeaveNothing) {
    struct Case {
        const char* what;
        bool existing;
        bool replace;
        int fill;  // 0 writes "new", 1 reports a failure, 2 throws
        bool ok;
        const char* after;  // the file's contents afterwards; nullptr: no file
    };
    const Case cases[] = {
        {"replace", true, true, 0, true, "new"},
        {"create in new folders", false, true, 0, true, "new"},
        {"no-replace over a file", true, false, 0, false, "old"},
        {"no-replace to a new name", false, false, 0, true, "new"},
        {"failed fill", true, true, 1, false, "old"},
        {"failed fill, no file before", false, true, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        // Two folder levels that do not exist in the rows without a prior file, so the writer has
        // to create them.
        const fs::path file = dir / "a/b/state.bin";
        if (c.existing) WriteFile(file, "old");
        std::string error;
        const bool ok = engine::WriteFileAtomically(
            file,
            [&](int fd, const fs::path& temp, std::string& why) {
                if (c.fill == 1) {
                    why = "no space";
                    return false;
                }
                // Passes on the helper's result and message, so a short or failed write would
                // count as a failed fill.
                return engine::WriteAllToDescriptor(fd, "new", 3, temp, why);
            },
            error, engine::SafeWriteOptions{.replace = c.replace});
        EXPECT_EQ(ok, c.ok) << error;
        // The message is empty exactly when the write succeeded; a refusal to replace must explain
        // itself too.
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.after) {
            EXPECT_EQ(ReadFile(file), c.after);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        // Holds for success, refusal and failure alike.
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }

    testsupport::TempDir dir;
    WriteFile(dir / "f", "old");
    std::string error;
    // An exception from the callback reaches the caller unchanged, and the old file and a clean
    // folder must still be there afterwards.
    EXPECT_THROW(engine::WriteFileAtomically(
                     dir / "f", [](int, const fs::path&, std::string&) -> bool { throw std::runtime_error("boom"); },
                     error),
                 std::runtime_error);
    EXPECT_EQ(ReadFile(dir / "f"), "old");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

TEST(SafeFile, StagedFilesBecomeCurrentTogetherOrNotAtAll) {
    // Returns a view that owns nothing, so the string passed in must outlive its use. That is why
    // the contents below are named variables and not temporaries.
    const auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    for (const bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "second fails" : "both succeed");
        testsupport::TempDir dir;
        WriteFile(dir / "map", "old map");
        // A folder under the second name cannot be replaced by a file, not even by root.
        if (secondFails) fs::create_directories(dir / "lua");
        const std::string newMap = "new map", newLua = "new lua", newExtra = "new extra";
        std::string error;
        auto map = engine::StagedFile::Stage(dir / "map", bytes(newMap), error);
        auto extra = engine::StagedFile::Stage(dir / "extra", bytes(newExtra), error);
        auto lua = engine::StagedFile::Stage(dir / "lua", bytes(newLua), error);
        // Staging over the folder still succeeds; the conflict shows only at commit.
        ASSERT_TRUE(map && extra && lua) << error;
        EXPECT_EQ(ReadFile(dir / "map"), "old map");  // staging replaces nothing
        // The file that cannot be committed comes last. A commit that works from front to back has
        // by then replaced map and created extra, and has to undo both.
        engine::StagedFile all[] = {std::move(*map), std::move(*extra), std::move(*lua)};
        EXPECT_EQ(engine::CommitTogether(all, error), !secondFails) << error;
        if (secondFails) {
            EXPECT_EQ(ReadFile(dir / "map"), "old map");
            // This name did not exist before, so undoing means removing it, not restoring older
            // contents.
            EXPECT_FALSE(fs::exists(dir / "extra"));
            EXPECT_TRUE(fs::is_directory(dir / "lua"));
        } else {
            EXPECT_EQ(ReadFile(dir / "map"), newMap);
            EXPECT_EQ(ReadFile(dir / "extra"), newExtra);
            EXPECT_EQ(ReadFile(dir / "lua"), newLua);
        }
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }

    // A staged file that is dropped leaves nothing behind.
    testsupport::TempDir dir;
    std::string error;
    const std::string text = "x";
    { auto dropped = engine::StagedFile::Stage(dir / "f", bytes(text), error); }
    // The inner scope ended without a commit, so destroying the staged file removed its temporary.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(SafeFile, TemporaryNamesAreRecognisedExactly) {
    struct Case {
        const char* name;
        bool ours;
        pid_t pid;
    };
    // A valid name is a dot, a non-empty file name, .tmp-, a positive process id, a dash and a
    // number, with nothing after it. When the marker occurs twice the last one counts, so
    // .a.tmp-1-2.tmp-77-3 gives 77.
    const Case cases[] = {
        {".state.json.tmp-123-0", true, 123},
        {".lualua.assetbundle.tmp-9-41", true, 9},
        {".a.tmp-1-2.tmp-77-3", true, 77},
        {"state.json.tmp-123-0", false, 0},
        {".state.json.tmp-123", false, 0},
        {".state.json.tmp-12x-0", false, 0},
        {".state.json.tmp--0", false, 0},
        {".state.json.tmp-0-0", false, 0},
        {"..tmp-1-1", false, 0},
        {".state.json.tmp-123-0~", false, 0},
    };
    for (const Case& c : cases) {
        // Reset for each row, so a rejected name must leave it at 0.
        pid_t pid = 0;
        EXPECT_EQ(engine::IsSafeWriteTemporary(c.name, &pid), c.ours) << c.name;
        EXPECT_EQ(pid, c.pid) << c.name;
    }
}

TEST(SafeFile, StaleTemporariesGoLiveOnesAndOtherFilesStay) {
    testsupport::TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    // A running process does not by itself protect a file: the one carrying this process's own id
    // is expected to go, while the parent's stays.
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());  // runs while we do
    const std::vector<std::string> gone = {".a.tmp-" + ended + "-0", "sub/deeper/.b.tmp-" + ended + "-7",
                                           ".c.tmp-" + self + "-3"};
    // Each name is kept for its own reason: the parent is alive, the leading dot is missing, the
    // name is ordinary, or the matching name belongs to a folder, which is left with its contents.
    const std::vector<std::string> kept = {".d.tmp-" + parent + "-0", "d.tmp-" + ended + "-0", "state.json",
                                           ".e.tmp-" + ended + "-0/inside"};
    for (const auto& name : gone) WriteFile(dir / name, "x");
    for (const auto& name : kept) WriteFile(dir / name, "x");
    // A link to a folder elsewhere is not followed.
    testsupport::TempDir outside;
    WriteFile(outside / (".f.tmp-" + ended + "-0"), "x");
    // The link's target holds a file that would count as stale, so following the link would delete
    // it and raise the count.
    fs::create_directory_symlink(outside.Path(), dir / "link");

    EXPECT_EQ(engine::RemoveStaleTemporaries(dir.Path()), gone.size());
    for (const auto& name : gone) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(outside / (".f.tmp-" + ended + "-0")));
    // A missing folder counts as nothing to clean and raises no error.
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir / "missing"), 0u);
}

TEST(SafeFile, WholeFileReaderReadsAllOrSaysWhy) {
    testsupport::TempDir dir;
    // Large enough that a reader working in chunks has to loop and join them.
    const std::string big(300000, 'q');
    WriteFile(dir / "big", big);
    WriteFile(dir / "empty", "");
    std::string error;
    const auto read = engine::ReadWholeFile(dir / "big", error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(std::string(read->begin(), read->end()), big);
    // An empty file is a success with zero bytes, distinct from the empty optional that signals
    // failure.
    EXPECT_TRUE(engine::ReadWholeFile(dir / "empty", error)->empty());
    // Joining an empty name yields the folder itself, so the second case tries to read a
    // directory.
    for (const char* bad : {"missing", ""}) {
        // Cleared so that the message from the previous round cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(engine::ReadWholeFile(dir / bad, error).has_value()) << bad;
        EXPECT_NE(error.find(dir.Str()), std::string::npos) << error;
    }
}

}  // namespace
