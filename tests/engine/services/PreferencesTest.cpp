/*
 * Exercises the preference store against real files in a fresh temporary folder: SetString changes
 * the store in memory, Save writes it, and a second Preferences built on the same path shows what
 * reached the disk. One test lowers the file-size limit and changes a signal handler for the whole
 * process, so it puts both back before it goes on. The last test uses the process-wide Shared
 * store, whose file depends on how Application was last configured.
 */
#include "engine/runtime/Preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogType;
using engine::Preferences;

// Counts files and folders directly inside, without descending; `{}` is the end iterator. A
// missing folder makes directory_iterator throw.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(Preferences, RoundTripThroughTheFile) {
    testsupport::TempDir dir;
    const auto file = dir / "persistent" / "preferences.json";  // the folder is made on save
    {
        // The scope destroys the writing store first, so `again` below can get its values only
        // from the file.
        Preferences prefs(file);
        prefs.SetString("pirlemo", "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA");
        prefs.SetString("名字", "值 \"quoted\"\n\tsecond line");
        prefs.SetString("empty", "");
        prefs.SetString("gone", "x");
        // Set and deleted before the first save, so the key must not reach the file at all.
        prefs.DeleteKey("gone");
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    const Preferences again(file);
    EXPECT_EQ(again.GetString("pirlemo"), "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA");
    EXPECT_EQ(again.GetString("名字"), "值 \"quoted\"\n\tsecond line");
    // Find returns an optional, which keeps a stored empty text apart from an absent key.
    EXPECT_EQ(again.Find("empty"), std::optional<std::string>(""));
    EXPECT_FALSE(again.Find("gone").has_value());
    EXPECT_FALSE(again.HasKey("absent"));
    EXPECT_EQ(again.GetString("absent", "default"), "default");
    // Only the store itself is left in the folder: no temporary file.
    EXPECT_EQ(EntriesIn(file.parent_path()), 1u);
}

TEST(Preferences, DeleteAllEmptiesTheSavedStore) {
    testsupport::TempDir dir;
    Preferences prefs(dir / "preferences.json");
    prefs.SetString("a", "1");
    // Puts the key on disk first; without this save the last check would pass on a file that had
    // never held it.
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Preferences(dir / "preferences.json").HasKey("a"));
}

TEST(Preferences, FailedWriteKeepsTheOldFileAndTheChanges) {
    testsupport::TempDir dir;
    const auto file = dir / "preferences.json";
    Preferences prefs(file);
    prefs.SetString("account", "first");
    ASSERT_TRUE(prefs.Save());
    const std::string before = testsupport::ReadFile(file);

    // A file-size limit stands in for a full disk: the write of the bigger store fails part-way.
    prefs.SetString("big", std::string(64 * 1024, 'x'));
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that Save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit drops, so the process may raise it again. 4096 bytes is far below the
    // 65536 of the new value.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = true;
    {
        engine::LogCapture log;
        saved = prefs.Save();
        // Restored before the first expectation, because test output sent to a file falls under
        // the same limit.
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        EXPECT_EQ(log.Count(LogType::Error, file.string()), 1u);
    }
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(testsupport::ReadFile(file), before);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    EXPECT_EQ(Preferences(file).GetString("account"), "first");
    // The next save, with room again, writes everything.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetString("big").size(), 64u * 1024u);
}

TEST(Preferences, CorruptFileIsAnErrorLineAndAnEmptyStore) {
    // The entry with 1e999 has a good "a" ahead of the fault, so the HasKey check below also shows
    // that nothing is half loaded.
    const std::string contents[] = {
        "not json at all",
        "[\"a\", \"b\"]",
        R"({"a": 1})",
        R"({"a": "b")",
        "\xff\xfe{}",
        R"({"a": "b", "c": 1e999})",
        R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.substr(0, 40));
        testsupport::TempDir dir;
        const auto file = dir / "preferences.json";
        testsupport::WriteFile(file, content);
        // Must exist before the store, since the constructor reads the file and logs.
        engine::LogCapture log;
        Preferences prefs(file);
        EXPECT_EQ(log.Count(LogType::Error, "preferences file"), 1u);
        EXPECT_FALSE(prefs.HasKey("a"));
        // The bad file is kept aside, not overwritten.
        EXPECT_EQ(testsupport::ReadFile(dir / "preferences.json.corrupt"), content);
        prefs.SetString("fresh", "1");
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(file).GetString("fresh"), "1");
    }
}

TEST(Preferences, RejectsTextThatIsNotUtf8) {
    testsupport::TempDir dir;
    Preferences prefs(dir / "preferences.json");
    // 0xC3 opens a two-byte sequence and needs a byte from 0x80 to 0xBF next; 0x28 is not one.
    EXPECT_THROW(prefs.SetString("key", "\xc3\x28"), std::invalid_argument);
    EXPECT_THROW(prefs.SetString("\xff", "value"), std::invalid_argument);
    EXPECT_FALSE(prefs.IsDirty());
}

TEST(Preferences, SharedStoreFollowsThePersistentFolder) {
    testsupport::TempDir dir;
    engine::Application::Configure({.packageDataPath = dir / "pkg", .persistentDataPath = dir / "one"});
    Preferences::Shared().SetString("k", "one");
    // No Save is called here, so the value found under "one" at the end was written by the change
    // of folder itself.
    engine::Application::Configure({.packageDataPath = dir / "pkg", .persistentDataPath = dir / "two"});
    EXPECT_FALSE(Preferences::Shared().HasKey("k"));
    EXPECT_EQ(Preferences::Shared().File(), dir / "two" / "preferences.json");
    // Leaving a folder saved its store.
    EXPECT_EQ(Preferences(dir / "one" / "preferences.json").GetString("k"), "one");
}

}  // namespace
