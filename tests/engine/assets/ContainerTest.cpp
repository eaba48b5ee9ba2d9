// The container layout: what the writer produces, and every way the reader refuses bytes it cannot trust.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include "AssetsFixture.h"
#include "engine/assets/AssetBundleFormat.h"
#include "engine/assets/NameIndex.h"
#include "tests/support/TempDir.h"

using namespace assetstests;
using engine::AssetType;

namespace {

// Reads `width` bytes starting at `at`, lowest byte first: bytes 02 01 read with width 2 give
// 0x0102, 258. There is no bounds check, so at + width must not pass the end of `b`, and width
// must be at most 8.
std::uint64_t ReadLe(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    // Each byte is widened to 64 bits before the shift; an int would be too narrow for the shifts
    // of an 8-byte field.
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
    return v;
}

// Overwrites a field in place and leaves the size as it was, so every later offset stays valid.
// Bits of `v` above `width` bytes are dropped. The same precondition as ReadLe: the field must
// already exist in `b`.
void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The growing counterpart of PutLe. Raw builds a whole container from calls to it, so the order of
// those calls is the order of the fields in the file.
void AppendLe(std::vector<std::uint8_t>& b, std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One row of the entry table as Raw writes it. Nothing here is checked: offset and length may
// point anywhere, and type may be 0, which the reader must refuse.
struct RawEntry {
    std::string name;
    std::uint8_t type = 1;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// A container written field by field, so a case can say anything, true or not.
std::vector<std::uint8_t> Raw(std::uint16_t version, std::uint16_t flags, std::uint32_t count,
                              const std::vector<RawEntry>& entries, std::size_t padTo = 0) {
    // Header of 16 bytes: 8 of magic, then version (2), flags (2) and count (4), at offsets 8, 10
    // and 12. The tests below patch and read those offsets directly.
    std::vector<std::uint8_t> b{'G', 'C', 'B', 'U', 'N', 'D', 'L', 'E'};
    AppendLe(b, version, 2);
    AppendLe(b, flags, 2);
    // The count comes from the caller and not from entries.size(), so a header can promise 1000
    // entries over a table that holds one.
    AppendLe(b, count, 4);
    // An entry takes 19 bytes plus its name: name length (2), name, type (1), offset (8), length
    // (8). FirstPayload relies on the same sum.
    for (const RawEntry& e : entries) {
        AppendLe(b, e.name.size(), 2);
        b.insert(b.end(), e.name.begin(), e.name.end());
        AppendLe(b, e.type, 1);
        AppendLe(b, e.offset, 8);
        AppendLe(b, e.length, 8);
    }
    // Zero bytes stand in for the payload area, so that an offset can lie inside the file. Padding
    // only grows the buffer; a table already longer than padTo is kept whole.
    if (b.size() < padTo) b.resize(padTo, 0);
    return b;
}

// Offset of the first payload for one entry named `name` (the table rounded up to 8).
std::uint64_t FirstPayload(const std::string& name) { return (16 + 19 + name.size() + 7) / 8 * 8; }

}  // namespace

// Checks the writer twice: first against raw bytes at fixed offsets, then through the parser. A
// mistake shared by writer and parser would survive the round trip but not the raw checks.
TEST(BundleContainer, WriterLayoutReadsBack) {
    engine::AssetBundleWriter w;
    w.SetSceneBundle(true);
    w.Add("Assets/AssetsPackage/a.txt", AssetType::TextAsset, std::string_view("hello"));
    w.Add("Assets/AssetsPackage/empty.txt", AssetType::TextAsset, std::string_view(""));
    // A name with multi-byte UTF-8 characters: its length field has to count bytes, not
    // characters, or the fields after it would be read from the wrong place.
    w.Add("Assets/AssetsPackage/\xe5\x9c\xb0\xe5\x9b\xbe.prefab", AssetType::ObjectTemplate, std::string_view("{}"));
    // AddRaw takes the type as a plain number; 200 has to come back unchanged from the table.
    w.AddRaw("custom", 200, std::vector<std::uint8_t>(13, 7));
    const std::vector<std::uint8_t> bytes = w.Build();

    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "GCBUNDLE");
    EXPECT_EQ(ReadLe(bytes, 8, 2), 1u);
    // Bit 0 of the flags marks a scene bundle, set above by SetSceneBundle(true). The parsed table
    // reports it as sceneBundle.
    EXPECT_EQ(ReadLe(bytes, 10, 2), 1u);
    EXPECT_EQ(ReadLe(bytes, 12, 4), 4u);

    const engine::BundleTable t = engine::ParseBundleTable(bytes);
    EXPECT_TRUE(t.sceneBundle);
    ASSERT_EQ(t.entries.size(), 4u);
    const std::string expectNames[] = {"Assets/AssetsPackage/a.txt", "Assets/AssetsPackage/empty.txt",
                                       "Assets/AssetsPackage/\xe5\x9c\xb0\xe5\x9b\xbe.prefab", "custom"};
    const std::uint8_t expectTypes[] = {1, 1, 2, 200};
    const std::uint64_t expectLengths[] = {5, 0, 2, 13};
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::BundleEntry& e = t.entries[i];
        EXPECT_EQ(e.name, expectNames[i]);
        EXPECT_EQ(e.type, expectTypes[i]);
        EXPECT_EQ(e.length, expectLengths[i]);
        // Payloads start on multiples of 8, and the parser refuses those that do not.
        EXPECT_EQ(e.offset % 8, 0u) << e.name;
        // Payloads follow table order without overlapping. The test is >= and not ==, because
        // padding may lie between them: "hello" ends 5 bytes past a multiple of 8, so the next
        // payload starts at least 3 bytes later.
        if (i > 0) {
            EXPECT_GE(e.offset, t.entries[i - 1].offset + t.entries[i - 1].length);
        }
    }
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(t.entries[0].offset),
                          bytes.begin() + static_cast<long>(t.entries[0].offset + 5)),
              "hello");
    EXPECT_EQ(bytes, w.Build());  // deterministic
}

// Each case breaks one rule for names or types while adding, and Build is not reached. The name of
// 65536 bytes is one more than the 2-byte length field can hold; "\xff" is not UTF-8; type code 0
// is reserved as invalid, as it is for the reader.
TEST(BundleContainer, WriterRefusesMisuse) {
    const std::vector<std::function<void(engine::AssetBundleWriter&)>> cases = {
        [](auto& w) { w.Add("", AssetType::TextAsset, std::string_view("x")); },
        [](auto& w) { w.Add(std::string(65536, 'n'), AssetType::TextAsset, std::string_view("x")); },
        [](auto& w) { w.Add("bad\xff", AssetType::TextAsset, std::string_view("x")); },
        [](auto& w) { w.AddRaw("zero", 0, {}); },
        [](auto& w) {
            // Names are compared without regard to ASCII case, so the second Add repeats the first
            // name.
            w.Add("Same.txt", AssetType::TextAsset, std::string_view("1"));
            w.Add("SAME.TXT", AssetType::TextAsset, std::string_view("2"));
        },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new writer for each case, so entries left by one case can't cause the refusal in the
        // next.
        engine::AssetBundleWriter w;
        EXPECT_THROW(cases[i](w), std::invalid_argument) << "case " << i;
    }
}

// Every case goes through both entrances: ParseBundleTable must throw with the reason in its
// message, and LoadFromMemory must return null and log that same reason once.
TEST(BundleContainer, RejectsCorruptInput) {
    // A valid container that `patched` and the cut cases start from, so that what they change is
    // the one thing wrong with it.
    const std::vector<std::uint8_t> good = MakeBundle({{"a", 1, "payload"}, {"b", 1, "more"}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // For "a" the table ends at 16 + 19 + 1 = 36, which rounds up to 40. An entry at p with length
    // 0 is therefore well placed in a file padded to 48.
    const std::uint64_t p = FirstPayload("a");
    // Works on a copy, leaving `good` intact for the other cases. Offsets 8 and 10 are the version
    // and the flags.
    auto patched = [&](std::size_t at, std::uint64_t v, std::size_t width) {
        auto b = good;
        PutLe(b, at, v, width);
        return b;
    };
    // The two wrapping cases catch a bounds check done by plain addition: 2^64 - 8 plus 16 wraps
    // to 8, and 40 plus 2^64 - 1 wraps to 39, both below the file size of 48. The cuts fall at
    // field borders: 13 bytes hold the magic but not the 16-byte header, and 18 bytes hold the
    // first name's length but not the name. In the duplicate case the table ends at 62, so offset
    // 64 with length 0 is in order and the names are the sole fault.
    const std::vector<Case> cases = {
        {"empty", {}, "bad magic"},
        {"short magic", {'G', 'C', 'B'}, "bad magic"},
        {"wrong magic", Raw(1, 0, 0, {}), nullptr},  // replaced below
        {"version 2", patched(8, 2, 2), "unknown format version 2"},
        {"version 0", patched(8, 0, 2), "unknown format version 0"},
        {"unknown flag", patched(10, 4, 2), "unknown flags"},
        {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 13), "truncated header"},
        {"count beyond table", Raw(1, 0, 1000, {{"a", 1, p, 0}}), "truncated entry table"},
        {"huge count", Raw(1, 0, 0xFFFFFFFFu, {}), "truncated entry table"},
        {"name cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 18), "truncated entry name"},
        {"duplicate ignoring case", Raw(1, 0, 2, {{"Icon", 1, 64, 0}, {"iCON", 1, 64, 0}}, 64), "duplicate name"},
        {"offset beyond end", Raw(1, 0, 1, {{"a", 1, 4096, 0}}, 48), "outside the file"},
        {"length beyond end", Raw(1, 0, 1, {{"a", 1, p, 100}}, 48), "outside the file"},
        {"offset+length wraps", Raw(1, 0, 1, {{"a", 1, std::numeric_limits<std::uint64_t>::max() - 7, 16}}, 48),
         "outside the file"},
        {"length wraps", Raw(1, 0, 1, {{"a", 1, p, std::numeric_limits<std::uint64_t>::max()}}, 48),
         "outside the file"},
        {"unaligned payload", Raw(1, 0, 1, {{"a", 1, p + 1, 1}}, 48), "multiple of 8"},
        {"payload over the table", Raw(1, 0, 1, {{"a", 1, 8, 8}}, 48), "overlaps the entry table"},
        {"empty name", Raw(1, 0, 1, {{"", 1, 40, 0}}, 40), "empty name"},
        {"type 0", Raw(1, 0, 1, {{"a", 0, p, 0}}, 48), "type code 0"},
        {"name not UTF-8", Raw(1, 0, 1, {{"\xc3(", 1, p, 0}}, 48), "not UTF-8"},
        {"name not UTF-8 within its first word",
         Raw(1, 0, 1, {{"Assets/\xc3(x", 1, FirstPayload("Assets/\xc3(x"), 0}}, 48), "not UTF-8"},
    };
    // Taken by value because the wrong-magic case is completed inside the loop and `cases` is
    // const.
    for (Case c : cases) {
        // This row carries a null reason, which must be replaced before the searches below use it.
        // Its bytes become a valid container with just the last letter of the magic changed.
        if (std::string(c.what) == "wrong magic") {
            c.bytes = good;
            c.bytes[7] = 'X';
            c.reason = "bad magic";
        }
        SCOPED_TRACE(c.what);
        try {
            engine::ParseBundleTable(c.bytes);
            // Reached when nothing was thrown. An exception of another type is not caught here,
            // and gtest reports it as a failure of the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetBundleFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // A new capture for each case, opened after the direct parse, so the count of 1 belongs to
        // this load.
        engine::LogCapture log;
        EXPECT_EQ(engine::AssetBundle::LoadFromMemory(c.bytes), nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error, c.reason), 1u);
        // A refused bundle must not stay registered. The check also needs earlier tests to have
        // unloaded theirs, which is why tests here end with Unload(true).
        EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

// A path that can't be read gives null and an error, not an exception. The log is counted before
// the folder is tried, so the count concerns the missing file alone.
TEST(BundleContainer, MissingFileIsAnErrorNamingIt) {
    testsupport::TempDir dir;
    engine::LogCapture log;
    const auto path = dir / "nothing.assetbundle";
    EXPECT_EQ(engine::AssetBundle::LoadFromFile(path), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, path.string()), 1u);
    EXPECT_EQ(engine::AssetBundle::LoadFromFile(dir.Path()), nullptr);  // a folder
}

TEST(BundleContainer, FileRoundTripThroughAtomicWrite) {
    testsupport::TempDir dir;
    engine::AssetBundleWriter w;
    w.Add("Assets/AssetsPackage/x.txt", AssetType::TextAsset, std::string_view("on disk"));
    // Nothing has created "sub" in the new temporary folder, so WriteFile must make the missing
    // parent folder itself.
    w.WriteFile(dir / "sub" / "x.assetbundle");
    engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(dir / "sub" / "x.assetbundle");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetAllAssetNames(), std::vector<std::string>{"Assets/AssetsPackage/x.txt"});
    b->Unload(true);
}

// An index holding one name is asked for that name in folded form, then for near misses that must
// not match. Folding too much would merge distinct assets; folding too little would lose lookups
// that differ in case.
TEST(BundleNameIndex, FoldsExactlyTheAsciiLettersAtEveryPosition) {
    // Every byte value, in the word-sized part and in the tail of a name, and in a name shorter than a word.
    for (const std::string& prefix : {std::string("Assets/A"), std::string("Assets/AssetsPackage/"), std::string()}) {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            // Upper-case ASCII letters move by 32, 'A' (65) to 'a' (97). Any other byte must match
            // just itself, including the bytes from 128 up that make up UTF-8 characters.
            const char folded = (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : c;
            const std::string name = prefix + c + "x";
            engine::NameIndex index;
            ASSERT_TRUE(index.Insert(name, 7));
            const std::string other = prefix + folded + "x";
            EXPECT_EQ(index.Find(other), std::optional<std::uint32_t>(7)) << b;
            // A different byte is a different name, including the pairs a sloppy fold would merge.
            for (int d : {b ^ 0x20, b ^ 0x80, b + 1}) {
                const char dc = static_cast<char>(d & 0xFF);
                // Skips the pairs that really are one letter in two cases. What is left must
                // differ: '@' (0x40) and '`' (0x60) are 0x20 apart like a letter pair, yet are not
                // letters. For b = 255, b + 1 is masked to 0.
                const bool sameLetter = (b >= 'A' && b <= 'Z' && dc == folded) || (b >= 'a' && b <= 'z' && d == (b ^ 0x20));
                if (sameLetter || dc == c) continue;
                EXPECT_FALSE(index.Find(prefix + dc + "x").has_value()) << b << " vs " << (d & 0xFF);
                // Inserts into a copy, so `index` still holds a single name when the next `d` is
                // tried.
                EXPECT_TRUE(engine::NameIndex(index).Insert(prefix + dc + "x", 8)) << b << " vs " << (d & 0xFF);
            }
        }
    }
}
