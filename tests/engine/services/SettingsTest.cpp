/*
 * Checks how settings JSON becomes typed values and what is reported when it cannot. Keys in the
 * built-in table have a type and are read by getters that take only the key; other keys are read
 * by getters that also take a fallback. The tables of bad input mostly go through ParseError,
 * which turns the thrown SettingsError into text to be searched for the file, the key and the
 * reason. Two tests also search messages for the API key's text, which must not appear there.
 */
#include "engine/runtime/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PackageKind;
using engine::Settings;
using engine::SettingsError;

// Serves both as a value the parser must accept and as a marker to look for in error messages.
constexpr const char* kApiKey = "Zx9!kQ2#pL7&vB4@nM1$rT";  // 22 printable characters

// The message of the SettingsError that parsing `json` throws; empty when it does not throw.
std::string ParseError(const std::string& json, PackageKind kind = PackageKind::Test) {
    // Only SettingsError is caught. Another exception type escapes and fails the test, so the
    // callers check the type as well as the text.
    try {
        Settings::Parse(json, "game/settings.json", kind);
    } catch (const SettingsError& e) {
        return e.what();
    }
    return {};
}

TEST(Settings, MissingKeysAnswerTheTableDefaults) {
    const Settings s = Settings::Parse("{}", "empty.json");
    EXPECT_EQ(s.GetInt("screen.width"), 1280);
    EXPECT_EQ(s.GetInt("screen.height"), 720);
    // An empty list is how "no safe area given" reads.
    EXPECT_TRUE(s.GetNumberList("screen.safeArea").empty());
    EXPECT_EQ(s.GetInt("targetFrameRate"), 30);
    EXPECT_EQ(s.GetNumber("timeScale"), 1.0);
    EXPECT_EQ(s.GetString("device.model"), "headless");
    EXPECT_EQ(s.GetString("device.uniqueIdentifier"), "");
    EXPECT_EQ(s.GetString("platform"), "Android");
    // The seed has no default, so it is asked for with FindInt, which can answer "not set".
    EXPECT_FALSE(s.FindInt("random.seed").has_value());
    EXPECT_TRUE(s.GetStringList("startup.urls").empty());
    EXPECT_EQ(s.GetString("startup.apiKey"), "");
    EXPECT_EQ(s.GetInt("codec.startupSplitCount"), 3);
    EXPECT_EQ(s.GetInt("codec.startupSplitStartPos"), 2);
    EXPECT_EQ(s.GetInt("codec.abNameMapSplitCount"), 4);
    EXPECT_EQ(s.GetInt("codec.abNameMapSplitStartPos"), 1);
    EXPECT_EQ(s.GetInt("review.pwhashOpsLimit"), 2);
    EXPECT_EQ(s.GetInt("review.pwhashMemLimit"), 67108864);
    EXPECT_EQ(s.GetString("http.caFile"), "");
}

TEST(Settings, FlatAndNestedKeysReadAlike) {
    const Settings flat = Settings::Parse(R"({"screen.width": 800, "device.model": "X1", "random.seed": 42})", "a");
    // The width is written as 800.0 here: a number with no fractional part still counts as an
    // integer, while 7.5 is refused in the test below.
    const Settings nested =
        Settings::Parse(R"({"screen": {"width": 800.0}, "device": {"model": "X1"}, "random": {"seed": 42}})", "b");
    for (const Settings* s : {&flat, &nested}) {
        EXPECT_EQ(s->GetInt("screen.width"), 800);
        EXPECT_EQ(s->GetString("device.model"), "X1");
        EXPECT_EQ(s->FindInt("random.seed"), 42);
        EXPECT_EQ(s->GetInt("screen.height"), 720);
    }
    // The two spellings are different JSON keys but the same setting, so giving both is an error
    // even though neither value is bad in itself.
    EXPECT_NE(ParseError(R"({"screen.width": 800, "screen": {"width": 900}})").find("'screen.width' is given twice"),
              std::string::npos);
}

TEST(Settings, BadValuesAreErrorsNamingFileAndKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Covers wrong types, a fraction for an integer, values out of range and lists of the wrong
    // length or content. In the last case the JSON escape decodes to a single line break, so the
    // text still has 22 characters and fails only because one is not printable. "tooShort-secret"
    // has 15 and fails on length.
    const Case cases[] = {
        {R"({"screen.width": "wide"})", "'screen.width'"},
        {R"({"screen": {"height": 7.5}})", "'screen.height'"},
        {R"({"screen": {"width": {"px": 5}}})", "'screen.width'"},
        {R"({"screen.width": 0})", "'screen.width'"},
        {R"({"targetFrameRate": true})", "'targetFrameRate'"},
        {R"({"timeScale": -1})", "'timeScale'"},
        {R"({"device.model": 5})", "'device.model'"},
        {R"({"random.seed": "x"})", "'random.seed'"},
        {R"({"startup.urls": ["a", "b"]})", "'startup.urls'"},
        {R"({"startup.urls": ["a", "b", 3]})", "'startup.urls'"},
        {R"({"screen.safeArea": [0, 0, 100]})", "'screen.safeArea'"},
        {R"({"screen.safeArea": [0, 0, -1, 100]})", "'screen.safeArea'"},
        {R"({"platform": "Windows"})", "'platform'"},
        {R"({"codec.abNameMapSplitCount": 0})", "'codec.abNameMapSplitCount'"},
        {R"({"startup.apiKey": "tooShort-secret"})", "'startup.apiKey'"},
        {R"({"startup.apiKey": "Zx9!kQ2#pL7&vB4@nM1$r\n"})", "'startup.apiKey'"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.json);
        // The key is searched for with its quotes and full dotted path, even where the file wrote
        // it nested.
        EXPECT_NE(error.find(c.key), std::string::npos) << c.json << " -> " << error;
        EXPECT_NE(error.find("game/settings.json"), std::string::npos) << error;
    }
    // The rejected key itself never shows.
    EXPECT_EQ(ParseError(R"({"startup.apiKey": "tooShort-secret"})").find("tooShort"), std::string::npos);
}

TEST(Settings, DeepOrOverflowingInputIsTheSettingsError) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The largest double is about 1.8e308, so 1e999 and -1e400 cannot be held. The message names
    // the dotted path, also for "list", which is not in the table. The last case nests 100000
    // lists, far past the limit of 512.
    const Case cases[] = {
        {R"({"timeScale": 1e999})", "key 'timeScale' holds a number beyond the range of a double"},
        {R"({"screen": {"width": 1280, "height": -1e400}})", "key 'screen.height' holds a number beyond"},
        {R"({"list": [1, 2, 1e999]})", "key 'list' holds a number beyond"},
        {R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nesting deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.json);
        // The deepest case is over 200000 characters long, so only its start is printed.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json.substr(0, 60) << " -> " << error;
        EXPECT_NE(error.find("game/settings.json"), std::string::npos) << error;
    }
}

TEST(Settings, RequiredKeysOnlyForRegularPackages) {
    // These are fragments without the outer braces, so the cases below can join them in different
    // combinations.
    const std::string urls = R"("startup": {"urls": ["https://a", "https://b", "https://c"]})";
    const std::string key = std::string(R"("startup.apiKey": ")") + kApiKey + "\"";
    EXPECT_EQ(ParseError("{}", PackageKind::Test), "");
    // With both keys missing, the message must name the addresses; once those are given, the next
    // check expects the API key to be named.
    EXPECT_NE(ParseError("{}", PackageKind::Regular).find("required key 'startup.urls'"), std::string::npos);
    EXPECT_NE(ParseError("{" + urls + "}", PackageKind::Regular).find("required key 'startup.apiKey'"),
              std::string::npos);
    // A blank key is as good as none: fine for a test package, missing for a regular one.
    const std::string blank = "{" + urls + R"(, "startup.apiKey": ""})";
    EXPECT_EQ(ParseError(blank, PackageKind::Test), "");
    EXPECT_NE(ParseError(blank, PackageKind::Regular).find("required key 'startup.apiKey'"), std::string::npos);

    const Settings full = Settings::Parse("{" + urls + ", " + key + "}", "full.json", PackageKind::Regular);
    EXPECT_EQ(full.GetString("startup.apiKey"), kApiKey);
    EXPECT_EQ(full.GetStringList("startup.urls"), (std::vector<std::string>{"https://a", "https://b", "https://c"}));
    // The same demand can be made of settings already parsed, and a complete set passes it.
    EXPECT_NO_THROW(full.RequireStartupKeys());
}

TEST(Settings, UnreadableOrInvalidFilesNameTheFile) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "broken.json", std::string("{\n  \"startup.apiKey\": \"") + kApiKey + "\",\n  oops\n}");
    testsupport::WriteFile(dir / "list.json", "[1, 2]");
    // A folder exists but holds no text to parse, so it must get its own message and not the one
    // for a missing file.
    std::filesystem::create_directory(dir / "folder.json");

    struct Case {
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {"missing.json", "cannot be read"},
        {"folder.json", "is a folder"},
        {"broken.json", "invalid JSON at line 3"},
        {"list.json", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        const auto path = dir / c.file;
        try {
            Settings::Load(path);
            // Reached only if Load returned, which would otherwise pass unnoticed because the
            // checks stand in the catch block.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find(kApiKey), std::string::npos) << "a secret leaked: " << message;
        }
    }
}

TEST(Settings, LoadsAFileAndReadsKeysOutsideTheTable) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "settings.json",
                           R"({"timeScale": 2, "game": {"mode": "arena", "rounds": 3, "hardcore": true, "speed": 1.5},
                               "extra": null})");
    const Settings s = Settings::Load(dir / "settings.json");
    // A loaded file gives its full path as the source, where Parse is handed a name by its caller.
    EXPECT_EQ(s.Source(), (dir / "settings.json").string());
    EXPECT_EQ(s.GetNumber("timeScale"), 2.0);
    EXPECT_EQ(s.GetString("game.mode", "none"), "arena");
    EXPECT_EQ(s.GetInt("game.rounds", 0), 3);
    EXPECT_TRUE(s.GetBool("game.hardcore", false));
    EXPECT_EQ(s.GetNumber("game.speed", 0.0), 1.5);
    EXPECT_EQ(s.GetString("game.absent", "fallback"), "fallback");
    EXPECT_TRUE(s.Has("game.mode"));
    EXPECT_FALSE(s.Has("game.absent"));
    // The fallback covers only an absent key. A key that is present with the wrong type throws,
    // and so does one that holds null.
    EXPECT_THROW(s.GetInt("game.mode", 0), SettingsError);
    EXPECT_THROW(s.GetString("extra", ""), SettingsError);
}

TEST(Settings, KeysOutsideTheTableGetOneWarningEach) {
    // Must be in place before Parse, because the warnings are logged during parsing and not when a
    // key is read.
    engine::LogCapture log;
    Settings::Parse(R"({"timeScal": 2, "timeScale": 1, "screen": {"width": 9, "hieght": 4}, "game": {"mode": "x"}})",
                    "game/settings.json");
    const auto warnings = log.Entries();
    std::vector<std::string> seen;
    for (const auto& e : warnings) {
        EXPECT_EQ(e.type, engine::LogType::Warning) << e.condition;
        seen.push_back(e.condition);
    }
    const std::string file = "settings file 'game/settings.json': unknown key ";
    // The order is that of the sorted dotted keys, not of the text: "timeScal" is written first
    // but reported last. Nested keys carry their full path, and the known "timeScale" and
    // "screen.width" give no warning.
    EXPECT_EQ(seen, (std::vector<std::string>{file + "'game.mode' is ignored", file + "'screen.hieght' is ignored",
                                              file + "'timeScal' is ignored"}));
}

TEST(Settings, TableGettersRejectMisuse) {
    // Default-constructed settings answer with the table's defaults, so no file is needed. An
    // unknown key or the wrong getter is a mistake in the calling code and gives a logic_error,
    // where bad file content gives a SettingsError.
    const Settings s;
    EXPECT_THROW(s.GetInt("no.such.key"), std::logic_error);
    EXPECT_THROW(s.GetInt("platform"), std::logic_error);
    EXPECT_THROW(s.GetString("screen.width"), std::logic_error);
    EXPECT_EQ(s.GetNumber("screen.width"), 1280.0);  // an integer key reads as a number too
}

}  // namespace
