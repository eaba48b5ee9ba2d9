// Bundles opened from files: payloads read when loaded, from the file as it was when opened; what the open
// still refuses; the budget of files held open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AssetsFixture.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SharedFileBytes.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/TempDir.h"

using namespace assetstests;
using engine::AssetType;

namespace {

namespace fs = std::filesystem;

const std::string kBig = "Assets/AssetsPackage/big.bytes";
const std::string kSmall = "Assets/AssetsPackage/small.txt";
const std::string kJson = "Assets/AssetsPackage/data.json";
const std::string kOldJson = R"({"version": 1})";

// Larger than the first page that an open reads, so both payloads come from the file when loaded. Written
// beside the target and renamed over it, as bundle files are replaced.
void WriteBundleFile(const fs::path& file, char fill, const std::string& small) {
    const auto bytes = MakeBundle({{kBig, T(AssetType::TextAsset), std::string(8192, fill)},
                                   {kSmall, T(AssetType::TextAsset), small},
                                   {kJson, T(AssetType::GenericObject), fill == 'o' ? kOldJson : R"({"version": 2})"}});
    const fs::path fresh = file.string() + ".new";
    testsupport::WriteFile(fresh, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    fs::rename(fresh, file);
}

std::string TextOf(engine::AssetBundle* b, const std::string& name) {
    auto* t = b->LoadAsset<engine::TextAsset>(name);
    return t ? std::string(t->GetText()) : "<none>";
}

// Restores the budget of open files when a test ends.
struct BudgetGuard {
    ~BudgetGuard() { engine::SharedFile::SetBudgetForTesting(std::nullopt); }
};

class BundleFileTest : public AssetsTest {
protected:
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(BundleFileTest, PayloadsComeFromTheFileAsOpenedAfterItIsReplacedOrDeleted) {
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "deleted");
        const fs::path file = dir / "a.assetbundle";
        WriteBundleFile(file, 'o', "old text");
        const std::size_t before = engine::SharedFile::OpenCount();
        engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(file);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(engine::SharedFile::OpenCount(), before + 1);
        EXPECT_EQ(TextOf(b, kBig), std::string(8192, 'o'));  // loaded and read before the change
        const engine::Ref<engine::TextAsset> unread(b->LoadAsset<engine::TextAsset>(kSmall));
        ASSERT_FALSE(unread.IsNull());

        if (replace)
            WriteBundleFile(file, 'n', "new text, longer than the old");
        else
            fs::remove(file);
        auto* json = b->LoadAsset<engine::JsonAsset>(kJson);  // loaded after the change
        ASSERT_NE(json, nullptr);
        EXPECT_EQ(json->GetText(), kOldJson);
        engine::AssetBundle* again = engine::AssetBundle::LoadFromFile(file);
        if (replace) {
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(TextOf(again, kSmall), "new text, longer than the old");
            again->Unload(true);
        } else {
            EXPECT_EQ(again, nullptr);
        }

        // The text left behind, read only now, still holds the file; once read it lets go.
        b->Unload(false);
        EXPECT_EQ(engine::SharedFile::OpenCount(), before + 1);
        EXPECT_EQ(unread->GetText(), "old text");
        EXPECT_EQ(engine::SharedFile::OpenCount(), before);
    }
}

TEST_F(BundleFileTest, OpenRefusesWhatTheWholeFileWouldBeRefusedFor) {
    // A long entry table (past the first page read) and a payload past the end of a cut-short file.
    std::vector<Item> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({"Assets/AssetsPackage/entry/with/a/rather/long/name/" + std::to_string(i) + ".txt",
                        T(AssetType::TextAsset), "payload " + std::to_string(i)});
    const auto longTable = MakeBundle(many);
    // The writer refuses a duplicate: write a name one letter off, then make it entry 7's name in upper case.
    std::string twin = many[7].name;
    for (char& ch : twin)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    twin.back() = 'Z';
    many.push_back({twin, T(AssetType::TextAsset), "twin"});
    auto duplicateAtTheEnd = MakeBundle(many);
    const auto at = std::search(duplicateAtTheEnd.begin(), duplicateAtTheEnd.end(), twin.begin(), twin.end());
    ASSERT_NE(at, duplicateAtTheEnd.end());
    *(at + static_cast<std::ptrdiff_t>(twin.size()) - 1) = 'T';
    const auto whole = MakeBundle({{kBig, T(AssetType::TextAsset), std::string(16384, 'x')}});
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 10000);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string error;  // empty: opens
    };
    many.pop_back();
    const std::vector<Case> cases = {
        {"long table", longTable, ""},
        {"duplicate after the first page", duplicateAtTheEnd, "duplicate name"},
        {"payload outside a cut file", cut, "lies outside the file of 10000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "case.assetbundle";
        testsupport::WriteFile(file, {reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()});
        engine::LogCapture log;
        engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(file);
        if (!c.error.empty()) {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(log.Count(engine::LogType::Error, c.error), 1u);
            continue;
        }
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetEntryCount(), 300u);
        for (int i : {0, 150, 299})
            EXPECT_EQ(TextOf(b, many[static_cast<std::size_t>(i)].name), "payload " + std::to_string(i));
        EXPECT_EQ(b->LoadAllAssets().size(), 300u);
        b->Unload(true);
    }
}

TEST_F(BundleFileTest, PayloadCutShortAfterOpenIsAnErrorNotACrash) {
    const fs::path file = dir / "a.assetbundle";
    WriteBundleFile(file, 'o', "old text");
    engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(file);
    ASSERT_NE(b, nullptr);
    auto* big = b->LoadAsset<engine::TextAsset>(kBig);  // loaded, its bytes not read yet
    ASSERT_NE(big, nullptr);
    fs::resize_file(file, 5000);  // rewritten in place, which bundle files never should be
    engine::LogCapture log;
    EXPECT_EQ(b->LoadAsset(kJson), nullptr);  // read at load
    EXPECT_EQ(log.Count(engine::LogType::Error, "cut short"), 1u);
    EXPECT_EQ(big->GetText(), "");  // read when first used
    EXPECT_EQ(big->GetSize(), 0u);
    auto* small = b->LoadAsset<engine::TextAsset>(kSmall);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetBytes().size(), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "reads as empty"), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error, file.string()), 3u);
}

TEST_F(BundleFileTest, PastTheBudgetBundlesAreReadWhole) {
    const BudgetGuard guard;
    const std::size_t before = engine::SharedFile::OpenCount();
    engine::SharedFile::SetBudgetForTesting(before + 1);
    std::vector<engine::AssetBundle*> bundles;
    for (int i = 0; i < 3; ++i) {
        const fs::path file = dir / ("b" + std::to_string(i) + ".assetbundle");
        WriteBundleFile(file, static_cast<char>('a' + i), "text " + std::to_string(i));
        bundles.push_back(engine::AssetBundle::LoadFromFile(file));
        ASSERT_NE(bundles.back(), nullptr);
        fs::remove(file);
    }
    EXPECT_EQ(engine::SharedFile::OpenCount(), before + 1);  // only the first holds its file open
    // A file no larger than the first page is read whole and holds nothing open.
    const auto tiny = MakeBundle({{kSmall, T(AssetType::TextAsset), "tiny"}});
    testsupport::WriteFile(dir / "tiny.assetbundle", {reinterpret_cast<const char*>(tiny.data()), tiny.size()});
    engine::SharedFile::SetBudgetForTesting(std::nullopt);
    engine::AssetBundle* small = engine::AssetBundle::LoadFromFile(dir / "tiny.assetbundle");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(engine::SharedFile::OpenCount(), before + 1);
    EXPECT_EQ(TextOf(small, kSmall), "tiny");

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(bundles[static_cast<std::size_t>(i)], kSmall), "text " + std::to_string(i));
        EXPECT_EQ(TextOf(bundles[static_cast<std::size_t>(i)], kBig), std::string(8192, static_cast<char>('a' + i)));
        bundles[static_cast<std::size_t>(i)]->Unload(true);
    }
    EXPECT_EQ(engine::SharedFile::OpenCount(), before);
}
