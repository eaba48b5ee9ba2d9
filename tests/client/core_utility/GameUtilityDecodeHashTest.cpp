/*
 * Checks the parts of GameUtility that turn raw bytes into something else: decoding stored bundle
 * files, MD5 digests, and loading a bundle from a download. Encoded builds headers and payloads by
 * hand, so the decoding tests can describe both well-formed files and headers that disagree with
 * the data behind them. A rejected file has to give an empty optional and exactly one error line,
 * which is different from a valid file with no payload. The bundle test writes a real bundle to a
 * temporary folder and reads it back through Download.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/base/Debug.h"
#include "engine/web/Download.h"
#include "tests/support/TempDir.h"

using velko::AB_COMPRESS_TYPE;
using velko::GameUtility;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The ten bytes all differ, so a wrong key index changes the decoded output.
constexpr std::array<std::uint8_t, 10> Key{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};

// An encoded file as the build tool lays it out: version, key, declared filler length, filler, payload.
Bytes Encoded(std::int16_t version, std::int32_t declaredFiller, std::size_t fillerBytes, const Bytes& payload) {
    // The header takes 2 + 10 + 4 = 16 bytes. The declared filler length and the filler actually
    // written are separate arguments so that a test can make them disagree.
    Bytes out;
    // Going through the unsigned type keeps the bit pattern of a negative number, so -1 is stored
    // as FF FF. Both numbers are written low byte first.
    const auto v = static_cast<std::uint16_t>(version);
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.insert(out.end(), Key.begin(), Key.end());
    const auto s = static_cast<std::uint32_t>(declaredFiller);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
    out.insert(out.end(), fillerBytes, 0xEE);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(DecodeStategy1, DecodesThePayloadWithTheKeyInTurn) {
    // Zero payload bytes decode to the key itself, so the key index can be read off the output.
    const Bytes zeros(12, 0);
    // The key index is the payload index modulo 10, counted from the first payload byte: byte 10
    // uses key byte 0 and gives 0x11.
    const Bytes keyed{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0x11, 0x22};
    const Bytes plain{'G', 'C', 'B', 'U', 'N', 'D', 'L', 'E'};
    Bytes stored;
    // XOR undoes itself: 'G' is 0x47, stored as 0x47 ^ 0x11 = 0x56, and 0x56 ^ 0x11 is 0x47 again.
    // Eight bytes need no wrap of the key.
    for (std::size_t i = 0; i < plain.size(); ++i) stored.push_back(plain[i] ^ Key[i]);
    struct Case {
        const char* name;
        Bytes input;
        Bytes expected;
    };
    // With 5 filler bytes the payload starts at 16 + 5 = 21. With 7 filler bytes and no payload
    // the start is 23, equal to the file's size, which is still valid and decodes to an empty
    // vector.
    const Case cases[] = {
        {"bytes 10 and 11 reuse key bytes 0 and 1", Encoded(1, 0, 0, zeros), keyed},
        {"no filler: the payload starts at 16", Encoded(1, 0, 0, stored), plain},
        {"filler skipped", Encoded(1, 5, 5, stored), plain},
        {"filler up to the end: empty", Encoded(1, 7, 7, {}), {}},
        {"header only", Encoded(1, 0, 0, {}), {}},
    };
    for (const Case& c : cases) {
        const auto out = GameUtility::DecodeStategy1(c.input);
        ASSERT_TRUE(out.has_value()) << c.name;
        EXPECT_EQ(*out, c.expected) << c.name;
    }
}

TEST(DecodeStategy1, RejectsWrongVersionsAndLyingHeaders) {
    const Bytes payload(8, 1);
    Bytes full = Encoded(1, 0, 0, payload);
    struct Case {
        const char* name;
        Bytes input;
        const char* line;
    };
    // A payload of 8 makes the file 24 bytes long, so a filler of 9 puts the start at 25, one past
    // the end. 0x7FFFFFFF would overflow if it were added to 16 in a signed 32-bit number. Files
    // shorter than 16 bytes get the header message, and 0xFFFF is reported as the signed value -1.
    // The texts are compared whole, including their spelling.
    const Case cases[] = {
        {"version 2", Encoded(2, 0, 0, payload), " DecodeStategy1 failed of statege 2"},
        {"version 0xFFFF", Encoded(-1, 0, 0, payload), " DecodeStategy1 failed of statege -1"},
        {"negative filler", Encoded(1, -1, 0, payload), " DecodeStategy1 failed of header, length 24"},
        {"filler one past the end", Encoded(1, 9, 0, payload), " DecodeStategy1 failed of header, length 24"},
        {"filler 0x7FFFFFFF", Encoded(1, 0x7FFFFFFF, 0, payload), " DecodeStategy1 failed of header, length 24"},
        {"15 bytes", Bytes(full.begin(), full.begin() + 15), " DecodeStategy1 failed of header, length 15"},
        {"one byte", Bytes{1}, " DecodeStategy1 failed of header, length 1"},
        {"nothing", Bytes{}, " DecodeStategy1 failed of header, length 0"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one entry independent of the cases before
        // it.
        engine::LogCapture log;
        EXPECT_FALSE(GameUtility::DecodeStategy1(c.input).has_value()) << c.name;
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].type, engine::LogType::Error);
        EXPECT_EQ(entries[0].condition, c.line) << c.name;
    }
}

TEST(DecodeAB, PassesTheSameBufferThroughUnlessAStrategyApplies) {
    const Bytes plain{1, 2, 3};
    Bytes stored;
    for (std::size_t i = 0; i < plain.size(); ++i) stored.push_back(plain[i] ^ Key[i]);
    const Bytes encoded = Encoded(1, 0, 0, stored);

    for (AB_COMPRESS_TYPE type : {AB_COMPRESS_TYPE::NONE, AB_COMPRESS_TYPE::XOR}) {
        Bytes in = encoded;
        // Moving a vector keeps its storage, so an equal address afterwards proves that the bytes
        // were not copied. The address has to be taken before the move.
        const std::uint8_t* buffer = in.data();
        const auto out = GameUtility::DecodeAB(std::move(in), type);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->data(), buffer) << "the buffer is handed back, not copied";
        EXPECT_EQ(*out, encoded);
    }
    // Both strategy values decode this version 1 file to the same result. The input is passed as a
    // copy because the loop uses it twice.
    for (AB_COMPRESS_TYPE type : {AB_COMPRESS_TYPE::STATEGY1, AB_COMPRESS_TYPE::STATEGY2})
        EXPECT_EQ(GameUtility::DecodeAB(encoded, type), plain);

    // This build stores bundles plain.
    Bytes in = encoded;
    const std::uint8_t* buffer = in.data();
    // Without a type argument the encoded bytes come back untouched, in the same buffer.
    EXPECT_EQ(GameUtility::DecodeAB(std::move(in))->data(), buffer);
}

TEST(Md5, KnownDigests) {
    // The 80-digit text is longer than MD5's 64-byte block, so it also covers carrying state from
    // one block to the next.
    const std::pair<std::string, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        EXPECT_EQ(GameUtility::GetMD5(text), digest) << text;
        EXPECT_EQ(GameUtility::GetBytesMD5(Bytes(text.begin(), text.end())), digest) << text;
    }
}

TEST(Md5, TextHashesOneQuestionMarkPerNonAsciiCharacter) {
    const std::string question = GameUtility::GetMD5("a?");
    // One question mark replaces a whole character, whether it takes three or four bytes in UTF-8,
    // and also a lone invalid byte. Different texts can therefore share a digest.
    for (const char* text : {"a\xE4\xB8\xAD", "a\xE6\x96\x87", "a\xF0\x9F\x98\x80", "a\xFF"})
        EXPECT_EQ(GameUtility::GetMD5(text), question) << text;
    EXPECT_NE(GameUtility::GetMD5("a\xE4\xB8\xAD\xE4\xB8\xAD"), question) << "two characters, two bytes";
    // Bytes are hashed as they are.
    EXPECT_NE(GameUtility::GetBytesMD5(Bytes{'a', 0xE4, 0xB8, 0xAD}), question);
}

TEST(Md5, FilesAreHashedReadOnly) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "abc.txt", "abc");
    testsupport::WriteFile(dir / "empty.txt", "");
    // With read permission alone, opening the file for writing would fail for an ordinary user.
    std::filesystem::permissions(dir / "abc.txt", std::filesystem::perms::owner_read);
    EXPECT_EQ(GameUtility::GetFileMD5((dir / "abc.txt").string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GameUtility::GetFileMD5((dir / "empty.txt").string()), "d41d8cd98f00b204e9800998ecf8427e");
    // A folder, a missing file and an empty path give an empty string, which differs from the
    // digest of an empty file above.
    EXPECT_EQ(GameUtility::GetFileMD5(dir.Str()), "");
    EXPECT_EQ(GameUtility::GetFileMD5((dir / "missing").string()), "");
    EXPECT_EQ(GameUtility::GetFileMD5(""), "");
}

TEST(PlatformQueries, FixedAnswersAndNotificationTimes) {
    EXPECT_EQ(GameUtility::GetPlatformName(), "Android");
    EXPECT_FALSE(GameUtility::IsEditor());
    EXPECT_EQ(GameUtility::GetNewStartupVersion(), 1);
    // One or two digits are accepted, with or without a leading zero.
    for (const auto& [hour, min] : {std::pair{"0", "0"}, {"23", "59"}, {"07", "5"}})
        EXPECT_NO_THROW(GameUtility::RegisterIOSNotification(1, hour, min, "t", "m")) << hour << ":" << min;
    // In turn: hour too large, minute too large, empty hour, a letter among the digits, and three
    // digits.
    for (const auto& [hour, min] : {std::pair{"25", "00"}, {"12", "60"}, {"", "10"}, {"1a", "10"}, {"123", "1"}})
        EXPECT_THROW(GameUtility::RegisterIOSNotification(1, hour, min, "t", "m"), std::invalid_argument)
            << hour << ":" << min;
}

}  // namespace

namespace {

TEST(GameUtilityBundles, LoadABFromMemoryTakesTheBytesOfADownload) {
    testsupport::TempDir dir;
    engine::AssetBundleWriter writer;
    writer.Add("Assets/AssetsPackage/a.bytes", engine::AssetType::TextAsset, std::string_view("hello"));
    writer.WriteFile(dir / "a.assetbundle");
    testsupport::WriteFile(dir / "junk.bytes", "<html>not a bundle</html>");

    engine::LogCapture log;
    EXPECT_EQ(velko::GameUtility::LoadABFromMemory(nullptr), nullptr);
    EXPECT_EQ(velko::GameUtility::LoadABFromMemoryAsync(nullptr), nullptr);

    engine::Download good((dir / "a.assetbundle").string());
    engine::AssetBundle* bundle = velko::GameUtility::LoadABFromMemory(&good);
    ASSERT_NE(bundle, nullptr);
    // The name is written here in a different case from the one the asset was added under, so
    // lookup has to ignore case.
    EXPECT_NE(bundle->LoadAsset("assets/assetspackage/A.bytes"), nullptr);
    bundle->Unload(true);

    // The same download is used a second time, so the first load must not have consumed its bytes.
    auto request = velko::GameUtility::LoadABFromMemoryAsync(&good);
    ASSERT_NE(request, nullptr);
    // The request is already done when it is returned; no player step is needed.
    EXPECT_TRUE(request->IsDone());
    ASSERT_NE(request->GetAssetBundle(), nullptr);
    request->GetAssetBundle()->Unload(true);

    engine::Download junk((dir / "junk.bytes").string());
    EXPECT_EQ(velko::GameUtility::LoadABFromMemory(&junk), nullptr);
    EXPECT_GE(log.Count(engine::LogType::Error), 1u);
}

}  // namespace
