/*
 * Exercises GameUtility's file helpers on real files in a temporary folder and compares three
 * things: the answer, what is left on disk, and the lines queued in Logger. The helpers treat
 * ordinary situations, such as an empty path or a missing file, as fixed answers without a report,
 * while real failures queue one line naming the path and the error. Show turns the different
 * return types into text so that one table can hold many helpers, and Names reveals leftover
 * temporary files. The Logger queue is shared by the whole process, so it is reset around each
 * test and again wherever a test counts reports per case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/runtime/Application.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using velko::GameUtility;
using velko::Logger;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Tells only whether there is a value, so a table using it checks null against non-null and not
// the contents.
template <class T>
std::string Show(const std::optional<T>& v) {
    return v ? "value" : "null";
}
std::string Show(bool v) { return v ? "true" : "false"; }

// Names directly in a folder, sorted: shows leftovers such as temporary files.
std::vector<std::string> Names(const fs::path& folder) {
    // The iterator does not descend, so a subfolder appears as one name.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Paths relative to root, sorted (listing order is the file system's).
std::vector<std::string> Relative(const std::optional<std::vector<std::string>>& paths, const fs::path& root) {
    std::vector<std::string> out;
    // Null and an empty list look the same after this, so tests that care about null check
    // has_value() themselves.
    if (!paths) return out;
    // The relative path is worked out from the text alone, so a symbolic link keeps its own name
    // and is not resolved to its target.
    for (const auto& p : *paths) out.push_back(fs::path(p).lexically_relative(root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// Root is not held back by permission bits, so tests that provoke a failure with them skip
// themselves.
bool RunningAsRoot() { return ::geteuid() == 0; }

// Resetting on both sides keeps reports from leaking into or out of a test.
class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override { Logger::Reset(); }
    void TearDown() override { Logger::Reset(); }

    static std::vector<std::string> Reports() { return Logger::QueuedLines(); }

    testsupport::TempDir dir;
};

TEST_F(FileHelpers, OrdinaryCasesGiveFixedAnswersAndReportNothing) {
    const std::string missing = (dir / "missing.txt").string();
    const std::string missingDir = (dir / "nodir").string();
    const std::string target = (dir / "target.txt").string();
    const std::vector<std::string> lines{"a"};
    const auto bytes = Bytes("x");
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    };
    // Deleting or renaming something missing counts as success, while copying it answers false and
    // reading it gives null. SafeWriteAllBytesForDecode returns an error text, so its empty answer
    // for an empty path means that no error is reported, even though nothing is written.
    const Case cases[] = {
        {"SafeWriteAllBytes empty", [&] { return Show(GameUtility::SafeWriteAllBytes("", bytes)); }, "false"},
        {"SafeWriteAllLines empty", [&] { return Show(GameUtility::SafeWriteAllLines("", lines)); }, "false"},
        {"SafeWriteAllText empty", [&] { return Show(GameUtility::SafeWriteAllText("", "x")); }, "false"},
        {"SafeWriteAllBytesForDecode empty", [&] { return GameUtility::SafeWriteAllBytesForDecode("", bytes); }, ""},
        {"SafeReadAllBytes empty", [&] { return Show(GameUtility::SafeReadAllBytes("")); }, "null"},
        {"SafeReadAllBytes missing", [&] { return Show(GameUtility::SafeReadAllBytes(missing)); }, "null"},
        {"SafeReadAllLines missing", [&] { return Show(GameUtility::SafeReadAllLines(missing)); }, "null"},
        {"SafeReadAllText missing", [&] { return Show(GameUtility::SafeReadAllText(missing)); }, "null"},
        {"SafeReadAllText of a folder", [&] { return Show(GameUtility::SafeReadAllText(dir.Str())); }, "null"},
        {"SafeClearDir empty", [&] { return Show(GameUtility::SafeClearDir("")); }, "true"},
        {"SafeDeleteDir empty", [&] { return Show(GameUtility::SafeDeleteDir("")); }, "true"},
        {"SafeDeleteDir missing", [&] { return Show(GameUtility::SafeDeleteDir(missingDir)); }, "true"},
        {"SafeDeleteFile empty", [&] { return Show(GameUtility::SafeDeleteFile("")); }, "true"},
        {"SafeDeleteFile missing", [&] { return Show(GameUtility::SafeDeleteFile(missing)); }, "true"},
        {"SafeRenameFile empty", [&] { return Show(GameUtility::SafeRenameFile("", target)); }, "false"},
        {"SafeRenameFile missing", [&] { return Show(GameUtility::SafeRenameFile(missing, target)); }, "true"},
        {"SafeCopyFile empty", [&] { return Show(GameUtility::SafeCopyFile("", target)); }, "false"},
        {"SafeCopyFile missing", [&] { return Show(GameUtility::SafeCopyFile(missing, target)); }, "false"},
        {"GetFileMD5 missing", [&] { return GameUtility::GetFileMD5(missing); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
    // Names is empty only if no call created its target, the missing folder or a temporary file.
    EXPECT_TRUE(Names(dir.Path()).empty()) << "an ordinary case wrote something";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileHelpers, WritesCreateFoldersAndReadsRoundTrip) {
    const fs::path text = dir / "a" / "b" / "t.txt";
    // Neither a nor a/b exists yet, so the write has to create both.
    ASSERT_TRUE(GameUtility::SafeWriteAllText(text.string(), "h\xC3\xA9llo"));
    EXPECT_EQ(GameUtility::SafeReadAllText(text.string()), "h\xC3\xA9llo");
    EXPECT_EQ(testsupport::ReadFile(text), "h\xC3\xA9llo") << "no byte-order mark is written";

    const fs::path bin = dir / "c" / "b.bin";
    // Zero, 255, line feed and carriage return would be damaged by string handling or line-end
    // conversion.
    const std::vector<std::uint8_t> raw{0, 255, 10, 13, 0};
    ASSERT_TRUE(GameUtility::SafeWriteAllBytes(bin.string(), raw));
    EXPECT_EQ(GameUtility::SafeReadAllBytes(bin.string()), raw);
    // The new content is shorter than the old five bytes, so a write that left the tail in place
    // would show. An empty answer means success here.
    EXPECT_EQ(GameUtility::SafeWriteAllBytesForDecode(bin.string(), Bytes("new")), "");
    EXPECT_EQ(testsupport::ReadFile(bin), "new");

    const fs::path lines = dir / "l.txt";
    const std::vector<std::string> in{"one", "", "three"};
    ASSERT_TRUE(GameUtility::SafeWriteAllLines(lines.string(), in));
    // Each line gets a line feed, the last one included, and the empty line in the middle survives
    // the way back.
    EXPECT_EQ(testsupport::ReadFile(lines), "one\n\nthree\n");
    EXPECT_EQ(GameUtility::SafeReadAllLines(lines.string()), in);

    testsupport::WriteFile(dir / "empty.txt", "");
    // Comparing the optional with "" fails for null, so an empty file must count as read.
    EXPECT_EQ(GameUtility::SafeReadAllText((dir / "empty.txt").string()), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileHelpers, ReadingDecodesByteOrderMarksAndSplitsLines) {
    struct Case {
        std::string content;
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF is one line end, and a lone CR or LF is one too. An end closes a line without opening
    // another: "a\n\n" gives "a" and "", not three lines. The marks select UTF-8, little-endian or
    // big-endian UTF-16 and are dropped from the text. The UTF-16 cases pass a length because they
    // contain zero bytes, and the first splits its literal so that the A is not read as part of
    // the hex escape.
    const Case cases[] = {
        {"a\r\nb\nc\rd\n", "a\r\nb\nc\rd\n", {"a", "b", "c", "d"}},
        {"a\n\n", "a\n\n", {"a", ""}},
        {"\n", "\n", {""}},
        {"\r\n\r\n", "\r\n\r\n", {"", ""}},
        {"", "", {}},
        {"no end", "no end", {"no end"}},
        {"\xEF\xBB\xBFx\ny", "x\ny", {"x", "y"}},
        {std::string("\xFF\xFE" "A\0\n\0B\0", 8), "A\nB", {"A", "B"}},
        {std::string("\xFE\xFF\0A", 4), "A", {"A"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        const fs::path file = dir / ("f" + std::to_string(i++));
        testsupport::WriteFile(file, c.content);
        // The whole-text form keeps the line ends as they are in the file; only the line form
        // removes them.
        EXPECT_EQ(GameUtility::SafeReadAllText(file.string()), c.text) << i;
        EXPECT_EQ(GameUtility::SafeReadAllLines(file.string()), c.lines) << i;
    }
}

TEST_F(FileHelpers, WriteFailuresReportOnceAndLeaveNothingBehind) {
    // A regular file where a folder should be fails for root too.
    testsupport::WriteFile(dir / "blocker", "x");
    // The path runs through a regular file, so creating its folders fails. The second path, isdir,
    // is an existing folder, so there the failure comes from putting a file in its place.
    const std::string out = (dir / "blocker" / "sub" / "f.txt").string();
    fs::create_directory(dir / "isdir");
    const std::string ontoFolder = (dir / "isdir").string();
    const std::vector<std::string> lines{"a"};
    const auto bytes = Bytes("x");
    struct Case {
        const char* prefix;
        std::function<std::string(const std::string&)> run;
        // True for the helper that returns the error text itself; the others answer false.
        bool answersMessage;
    };
    const Case cases[] = {
        {"SafeWriteAllBytes failed! path = {0} with err = ",
         [&](const std::string& p) { return Show(GameUtility::SafeWriteAllBytes(p, bytes)); }, false},
        {"SafeWriteAllLines failed! path = {0} with err = ",
         [&](const std::string& p) { return Show(GameUtility::SafeWriteAllLines(p, lines)); }, false},
        {"SafeWriteAllText failed! path = {0} with err = ",
         [&](const std::string& p) { return Show(GameUtility::SafeWriteAllText(p, "x")); }, false},
        {"SafeWriteAllBytesForDecode failed! path = {0} with err = ",
         [&](const std::string& p) { return GameUtility::SafeWriteAllBytesForDecode(p, bytes); }, true},
    };
    for (const std::string& path : {out, ontoFolder}) {
        for (const Case& c : cases) {
            // Both paths run through all four helpers, so the queue is emptied each time to tie
            // the single report to one call.
            Logger::Reset();
            const std::string answer = c.run(path);
            const auto reports = Reports();
            ASSERT_EQ(reports.size(), 1u) << c.prefix << path;
            std::string prefix = c.prefix;
            // Puts the path in place of the three characters "{0}", giving the text the report
            // must contain.
            prefix.replace(prefix.find("{0}"), 3, path);
            // Searched for and not compared from the start, so the logger may put text of its own
            // in front.
            const std::size_t at = reports[0].find(prefix);
            ASSERT_NE(at, std::string::npos) << reports[0];
            const std::string err = reports[0].substr(at + prefix.size());
            EXPECT_FALSE(err.empty());
            // rfind(answer, 0) == 0 means that err starts with the answer. The returned text must
            // be the one reported, while the line may continue after it.
            if (c.answersMessage)
                EXPECT_TRUE(!answer.empty() && err.rfind(answer, 0) == 0) << answer << " vs " << err;
            else
                EXPECT_EQ(answer, "false");
        }
    }
    // Neither a target nor a temporary file may remain after eight failed writes.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"blocker", "isdir"}));
    EXPECT_TRUE(Names(dir / "isdir").empty());
}

TEST_F(FileHelpers, ReplacingWritesSwapTheFileInsteadOfRewritingIt) {
    const fs::path file = dir / "v.bytes";
    const fs::path oldCopy = dir / "old-link";
    testsupport::WriteFile(file, "old content");
    // Both names now refer to the same file on disk. Replacing v.bytes by a rename moves only that
    // name to the new content and leaves the old file to the link.
    fs::create_hard_link(file, oldCopy);
    ASSERT_TRUE(GameUtility::SafeWriteAllText(file.string(), "new"));
    EXPECT_EQ(testsupport::ReadFile(file), "new");
    // A writer that truncated the file in place would have changed what the old link shows.
    EXPECT_EQ(testsupport::ReadFile(oldCopy), "old content");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"old-link", "v.bytes"}));
}

TEST_F(FileHelpers, UnreadableFilesReportAndAnswerNull) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
    const fs::path file = dir / "locked.txt";
    testsupport::WriteFile(file, "secret");
    fs::permissions(file, fs::perms::none);
    struct Case {
        const char* prefix;
        std::function<std::string()> run;
        std::string expected;
    };
    const std::string p = file.string();
    const std::string to = (dir / "copy.txt").string();
    // The copy comes last on purpose: the queue is reset at the start of a turn, so the check for
    // its toFile part after the loop reads the report of this final case.
    const Case cases[] = {
        {"SafeReadAllBytes failed! path = ", [&] { return Show(GameUtility::SafeReadAllBytes(p)); }, "null"},
        {"SafeReadAllLines failed! path = ", [&] { return Show(GameUtility::SafeReadAllLines(p)); }, "null"},
        {"SafeReadAllText failed! path = ", [&] { return Show(GameUtility::SafeReadAllText(p)); }, "null"},
        {"SafeCopyFile failed! formFile = ", [&] { return Show(GameUtility::SafeCopyFile(p, to)); }, "false"},
    };
    for (const Case& c : cases) {
        Logger::Reset();
        EXPECT_EQ(c.run(), c.expected) << c.prefix;
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << c.prefix;
        EXPECT_NE(reports[0].find(c.prefix + p), std::string::npos) << reports[0];
    }
    EXPECT_NE(Reports()[0].find(", toFile = " + to + ", with err = "), std::string::npos);
    // A file that exists but cannot be opened throws, whereas a missing one gives an empty digest.
    EXPECT_THROW(GameUtility::GetFileMD5(p), std::system_error);
    fs::permissions(file, fs::perms::owner_all);
    // The failed copy must not leave an empty or partial copy.txt.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"locked.txt"}));
}

TEST_F(FileHelpers, DeletingRemovesLinksWithoutFollowingThem) {
    const fs::path outside = dir / "outside";
    testsupport::WriteFile(outside / "keep.txt", "keep");
    const fs::path tree = dir / "tree";
    testsupport::WriteFile(tree / "a.txt", "a");
    testsupport::WriteFile(tree / "sub" / "deeper" / "b.txt", "b");
    // The tree holds one link to a folder and one to a file, both leading outside. A delete that
    // followed them would remove keep.txt.
    fs::create_directory_symlink(outside, tree / "sub" / "linked-folder");
    fs::create_symlink(outside / "keep.txt", tree / "linked-file");

    EXPECT_TRUE(GameUtility::SafeDeleteDir(tree.string()));
    // symlink_status looks at the path itself. Plain exists() follows links and would call a
    // dangling link gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(testsupport::ReadFile(outside / "keep.txt"), "keep");

    // A link given as the folder itself goes alone.
    fs::create_directory_symlink(outside, dir / "link");
    // The path is itself a link to a folder, so the link must be removed and the folder's content
    // left alone.
    EXPECT_TRUE(GameUtility::SafeDeleteDir((dir / "link").string()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
    EXPECT_EQ(testsupport::ReadFile(outside / "keep.txt"), "keep");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileHelpers, ClearDirEmptiesOrCreatesTheFolder) {
    testsupport::WriteFile(dir / "full" / "x" / "y.txt", "y");
    // The folder must be there afterwards with nothing in it, including the nested x.
    EXPECT_TRUE(GameUtility::SafeClearDir((dir / "full").string()));
    EXPECT_TRUE(fs::is_directory(dir / "full"));
    EXPECT_TRUE(Names(dir / "full").empty());
    // A missing folder is created together with its missing parent, and that counts as success
    // without a report.
    EXPECT_TRUE(GameUtility::SafeClearDir((dir / "new" / "deep").string()));
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deep"));
    EXPECT_TRUE(Reports().empty());

    // A file where the folder should be cannot become a folder.
    testsupport::WriteFile(dir / "afile", "x");
    // The call must fail without deleting the file that is in the way; its content is checked
    // below.
    EXPECT_FALSE(GameUtility::SafeClearDir((dir / "afile").string()));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("SafeClearDir failed! path = " + (dir / "afile").string() + " with err = "),
              std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(dir / "afile"), "x");
}

TEST_F(FileHelpers, DeleteFailureStopsAndReports) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
    const fs::path tree = dir / "tree";
    testsupport::WriteFile(tree / "locked" / "f.txt", "f");
    // Without write permission the folder can be listed but its entries cannot be removed, so the
    // delete fails partway down the tree.
    fs::permissions(tree / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(GameUtility::SafeDeleteDir(tree.string()));
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the
    // temporary folder still has to be removable.
    fs::permissions(tree / "locked", fs::perms::owner_all);
    ASSERT_EQ(Reports().size(), 1u);
    // The delete and rename reports use "with err: ", unlike the "with err = " of the others.
    EXPECT_NE(Reports()[0].find("SafeDeleteDir failed! path = " + tree.string() + " with err: "), std::string::npos);
    EXPECT_TRUE(fs::exists(tree / "locked" / "f.txt"));
}

TEST_F(FileHelpers, RenameNeverReplacesAndCopyDoes) {
    const fs::path a = dir / "a.txt";
    const fs::path b = dir / "b.txt";
    testsupport::WriteFile(a, "A");
    testsupport::WriteFile(b, "B");
    // An existing target makes the rename fail, and both files must keep their content.
    EXPECT_FALSE(GameUtility::SafeRenameFile(a.string(), b.string()));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("SafeRenameFile failed! path = " + a.string() + " with err: "), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(a), "A");
    EXPECT_EQ(testsupport::ReadFile(b), "B");

    Logger::Reset();
    EXPECT_TRUE(GameUtility::SafeRenameFile(a.string(), (dir / "c.txt").string()));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(testsupport::ReadFile(dir / "c.txt"), "A");
    // The target's folder is not created.
    EXPECT_FALSE(GameUtility::SafeRenameFile(b.string(), (dir / "no" / "b.txt").string()));
    EXPECT_EQ(Reports().size(), 1u);

    Logger::Reset();
    EXPECT_TRUE(GameUtility::SafeCopyFile((dir / "c.txt").string(), b.string()));
    EXPECT_EQ(testsupport::ReadFile(b), "A");
    // Unlike rename, copy creates the missing folder of its target.
    EXPECT_TRUE(GameUtility::SafeCopyFile(b.string(), (dir / "new" / "d.txt").string()));
    EXPECT_EQ(testsupport::ReadFile(dir / "new" / "d.txt"), "A");
    // A copy that emptied the target before reading the source would lose the content here.
    EXPECT_TRUE(GameUtility::SafeCopyFile(b.string(), b.string())) << "copying onto itself keeps the content";
    EXPECT_EQ(testsupport::ReadFile(b), "A");
    EXPECT_TRUE(Reports().empty());
    // a.txt is gone through the rename, and the refused rename has not created the folder "no".
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"b.txt", "c.txt", "new"}));
}

TEST_F(FileHelpers, ListingFiltersByExtensionAndPattern) {
    for (const char* name : {"a.TXT", "b.md", "c", ".bashrc", "sub/d.txt", "sub/deep/e.Md"})
        testsupport::WriteFile(dir / "root" / name, "x");
    testsupport::WriteFile(dir / "elsewhere" / "x.txt", "x");
    // A link to a folder outside root. File listings do not enter it, so x.txt appears in none of
    // the results, but the folder listing names the link itself.
    fs::create_directory_symlink(dir / "elsewhere", dir / "root" / "sub" / "link");
    const fs::path root = dir / "root";
    // The file's extension is put in lower case before the comparison but the list is taken as
    // given: ".txt" finds a.TXT, while ".TXT" and "txt" without its dot find nothing.
    const std::vector<std::string> txt{".txt"};
    const std::vector<std::string> noDot{"txt"};
    const std::vector<std::string> caps{".TXT"};
    const std::vector<std::string> all{".bashrc", "b.md", "c", "a.TXT", "sub/d.txt", "sub/deep/e.Md"};
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> files;
        std::vector<std::string> expected;
    };
    // Patterns are matched against the file name alone, not its path: sub/d.txt fits "?.*" through
    // d.txt, while .bashrc has no character before its dot. They respect case, so "*.md" leaves
    // out e.Md. "*.*" also takes c, which has no dot.
    const Case cases[] = {
        {"null list", GameUtility::GetSpecifyFilesInFolder(root.string()), all},
        {"all files", GameUtility::GetAllFilesInFolder(root.string()), all},
        {".txt kept", GameUtility::GetSpecifyFilesInFolder(root.string(), txt), {"a.TXT", "sub/d.txt"}},
        {".txt excluded",
         GameUtility::GetSpecifyFilesInFolder(root.string(), txt, true),
         {".bashrc", "b.md", "c", "sub/deep/e.Md"}},
        {"no dot", GameUtility::GetSpecifyFilesInFolder(root.string(), noDot), {}},
        {"capitals", GameUtility::GetSpecifyFilesInFolder(root.string(), caps), {}},
        {"*.*", GameUtility::GetSpecifyFilesInFolder(root.string(), std::string("*.*")), all},
        {"*.md", GameUtility::GetSpecifyFilesInFolder(root.string(), std::string("*.md")), {"b.md"}},
        {"?.*",
         GameUtility::GetSpecifyFilesInFolder(root.string(), std::string("?.*")),
         {"a.TXT", "b.md", "sub/d.txt", "sub/deep/e.Md"}},
        {"?.md", GameUtility::GetSpecifyFilesInFolder(root.string(), std::string("?.md")), {"b.md"}},
        {"*e*", GameUtility::GetSpecifyFilesInFolder(root.string(), std::string("*e*")), {"sub/deep/e.Md"}},
    };
    for (const Case& c : cases) {
        // Relative sorts its output, so the expected names are sorted the same way before the
        // lists are compared.
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Relative(c.files, root), expected) << c.name;
    }
    // An empty folder name gives null, whereas a folder that does not exist throws. The second
    // overload answers the same for a pattern.
    EXPECT_FALSE(GameUtility::GetSpecifyFilesInFolder("").has_value());
    EXPECT_FALSE(GameUtility::GetSpecifyFilesInFolder("", std::string("*")).has_value());
    EXPECT_THROW(GameUtility::GetAllFilesInFolder((dir / "missing").string()), std::exception);

    EXPECT_EQ(Relative(GameUtility::GetAllDirsInFolder(root.string()), root),
              (std::vector<std::string>{"sub", "sub/deep", "sub/link"}));
    // The folder listing throws for an empty name, where the file listing gives null.
    EXPECT_THROW(GameUtility::GetAllDirsInFolder(""), std::invalid_argument);
    EXPECT_THROW(GameUtility::GetAllDirsInFolder((dir / "missing").string()), std::exception);
}

TEST(GameUtilityPaths, ExtensionsAndSeparators) {
    // Only the last extension counts, in lower case and with its dot. A name that starts with its
    // only dot is all extension, a trailing dot gives none, and the dot in "dir.v2" belongs to a
    // folder and is ignored.
    const std::pair<const char*, const char*> extensions[] = {
        {"a/b.TXT", ".txt"}, {".bashrc", ".bashrc"}, {"a.", ""},          {"dir.v2/file", ""},
        {"a\\b.Png", ".png"}, {"x.tar.gz", ".gz"},    {"noext", ""},        {"", ""},
    };
    for (const auto& [path, ext] : extensions) EXPECT_EQ(GameUtility::GetFileExtension(path), ext) << path;
    EXPECT_EQ(GameUtility::FormatToEnginePath("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(GameUtility::FormatToSysFilePath("a/b\\c/"), "a\\b\\c\\");
}

TEST(GameUtilityPaths, FullPathToAssetPathMapsOnlyInsideTheDataFolder) {
    testsupport::TempDir dir;
    engine::Application::Configure({dir / "pkg", dir / "persistent"});
    // Read after Configure, since the expected mapping depends on the folders set there.
    const std::string data = engine::Application::DataPath();
    const std::string backslashed = GameUtility::FormatToSysFilePath(data + "/ui/x.png");
    // The data folder's part of the path is replaced by "Assets", whichever separators the input
    // uses. A path elsewhere and a relative path have no asset path and give null.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {data + "/ui/x.png", "Assets/ui/x.png"},
        {backslashed, "Assets/ui/x.png"},
        {dir.Str() + "/other/x.png", std::nullopt},
        {"ui/x.png", std::nullopt},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(GameUtility::FullPathToAssetPath(in), out) << in;
}

}  // namespace
