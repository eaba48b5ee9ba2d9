// The signed Lua bundle, end to end with the switch forced on: containers made by the bundle tool's signer, and
// damaged ones, which must load nothing.

#include <sstream>

#include "app/bundletool/Sign.h"
#include "client/core/utility/GameUtility.h"
#include "client/luahost/RSAHelper.h"
#include "client/luahost/SignedLuaBundle.h"
#include "tests/client/luahost/LuaHostFixture.h"

namespace luahosttest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using qirn::SignedLuaBundle;

// The pair is generated on the first call and then shared by every test in this binary, so the
// container signed in SetUp and the public key a Case falls back to belong together.
const bundletool::SigningKeys& Keys() {
    static const bundletool::SigningKeys keys = bundletool::GenerateSigningKeys();
    return keys;
}

// A signature area holding the given text, padded with blanks.
Bytes WithSignature(const Bytes& container, const std::string& signature) {
    // The signature area is the 256 bytes from offset 6 up to 262. Longer text would run on into
    // the bundle bytes behind it.
    if (signature.size() > 256) throw std::invalid_argument("the signature does not fit");
    Bytes out = container;
    // Filling the whole area first removes the old signature, so a shorter text is followed by
    // blanks and not by leftover digits. The container must hold at least 262 bytes.
    std::fill(out.begin() + 6, out.begin() + 262, static_cast<std::uint8_t>(' '));
    std::copy(signature.begin(), signature.end(), out.begin() + 6);
    return out;
}

// Hashes only the bytes from BundleOffset on, so replacing the signature leaves this digest
// unchanged. The container must be at least that long.
std::string Md5Of(const Bytes& container) {
    return velko::GameUtility::GetBytesMD5(std::span(container).subspan(SignedLuaBundle::BundleOffset));
}

// Each SetUp packages one script that notes 'main' in the probe and signs that package. A probe
// count of 1 therefore means the bundle was accepted and its script ran.
class SignedBundleTest : public LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        BuildPackage({{"Common/Main", "test.Probe.Note('main')"}});
        // The unsigned bundle is read here, before BootWith overwrites the same path with a
        // container.
        const std::string plain = testsupport::ReadFile(Packaged("lualua.assetbundle"));
        m_container = bundletool::SignLuaBundle(Bytes(plain.begin(), plain.end()), Keys().privateKey);
    }

    // Installs the container as the packaged Lua bundle and boots through the signed load.
    void BootWith(const Bytes& container, const std::string& publicKey) {
        // The key is pasted into the JSON text unescaped, so it must not contain quotes or
        // backslashes. The settings are in place before the load that checks against them.
        engine::Settings::SetCurrent(
            engine::Settings::Parse(R"({"luaPublicKey": ")" + publicKey + R"("})", "test settings"));
        testsupport::WriteFile(Packaged("lualua.assetbundle"), std::string(container.begin(), container.end()));
        Manager().SetSignedLoad(true);
        LoadLuaBundle();
        Manager().OnInit();
    }

    // Rebuilt by each SetUp, so copies that must outlive a restart of the fixture are taken
    // beforehand.
    Bytes m_container;
};

TEST_F(SignedBundleTest, ContainersAreCheckedBeforeAnythingLoads) {
    const std::string md5 = Md5Of(m_container);
    const bundletool::SigningKeys other = bundletool::GenerateSigningKeys();
    Bytes changedBundle = m_container;
    // The last byte belongs to the bundle, so flipping its low bit changes the digest while the
    // length and the signature stay as they were.
    changedBundle.back() ^= 1;
    Bytes changedSignature = m_container;
    // Index 7 is the second signature character. Choosing between 'A' and 'B' guarantees a
    // different character whatever was there.
    changedSignature[7] = changedSignature[7] == 'A' ? 'B' : 'A';
    std::string upper = md5;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // A smaller key leaves room in the signature area for every kind of padding.
    static const RSA::RSAKey small = RSA::RSAHelper::GenerateKey(768, 17);
    const std::string smallSignature = RSA::RSAHelper::EncryptString(md5, small.PrivateKey);

    struct Case {
        const char* name;
        Bytes container;
        bool accepted;
        // Cases that name no key are checked with Keys(). The wrong-key case relies on this: it is
        // signed with the small key and leaves this field out.
        std::string publicKey = Keys().publicKey;
    };
    const Case cases[] = {
        {"as signed", m_container, true},
        {"padded with blanks", WithSignature(m_container, smallSignature), true, small.PublicKey},
        {"padded with '@' and blanks", WithSignature(m_container, " \t@" + smallSignature + "@@@ \n@"), true,
         small.PublicKey},
        {"checked with the wrong key", WithSignature(m_container, smallSignature), false},
        {"one bundle byte changed", changedBundle, false},
        {"one signature digit changed", changedSignature, false},
        {"signed by another key", bundletool::SignLuaBundle(std::span(m_container).subspan(262), other.privateKey),
         false},
        {"digest and a NUL signed",
         WithSignature(m_container, RSA::RSAHelper::EncryptString(md5 + std::string(1, '\0'), Keys().privateKey)),
         false},
        {"upper-case digest signed", WithSignature(m_container, RSA::RSAHelper::EncryptString(upper, Keys().privateKey)),
         false},
        {"the digest itself as signature", WithSignature(m_container, md5), false},
        {"empty", {}, false},
        {"shorter than the header and signature", Bytes(m_container.begin(), m_container.begin() + 100), false},
        {"header and signature only", Bytes(m_container.begin(), m_container.begin() + 262), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first and setting up second keeps the calls paired. Each case then starts
        // with fresh counts and nothing loaded.
        TearDown();
        SetUp();
        BootWith(c.container, c.publicKey);
        EXPECT_EQ(Probe::Count("main"), c.accepted ? 1 : 0);
        // The reported length is that of the whole container, header and signature included: 100
        // for the truncated case and 0 for the empty one.
        const std::string refusal =
            "Lua file parse error!, lua total len : " + std::to_string(c.container.size()) + ", platformName: TEST";
        EXPECT_EQ(ReportCount(refusal), c.accepted ? 0 : 1);
        EXPECT_EQ(Mgr().IsAssetBundleLoaded("lualua.assetbundle"), c.accepted);
        // A refused bundle does not stop the boot. OnInit still asks for the main script and
        // reports that it could not be loaded.
        EXPECT_EQ(ReportCount("Load lua script failed : Lua/Common/Main.lua.bytes"), c.accepted ? 0 : 1);
    }
}

TEST_F(SignedBundleTest, APersistentCopyIsPreferredAndAMissingFileLoadsNothing) {
    testsupport::WriteFile(Persistent("lualua.assetbundle"), std::string(m_container.begin(), m_container.end()));
    BootWith({0, 1, 2}, Keys().publicKey);  // the packaged copy is junk; the persistent one is used
    EXPECT_EQ(Probe::Count("main"), 1);

    TearDown();
    // A persistent copy left from the first half would be preferred again and hide the missing
    // packaged file.
    std::filesystem::remove_all(m_dir / "persistent");
    SetUp();
    // SetUp has just packaged the bundle again, so the removal has to come after it.
    std::filesystem::remove(Packaged("lualua.assetbundle"));
    Manager().SetSignedLoad(true);
    LoadLuaBundle();
    // A missing file is refused in the same way as an empty container, with a length of 0.
    EXPECT_EQ(ReportCount("Lua file parse error!, lua total len : 0"), 1);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded("lualua.assetbundle"));
}

// Runs the command line as a user would: the key files written by keygen feed sign, and Verify
// then checks the result with the public key read back from disk.
TEST_F(SignedBundleTest, TheToolMakesKeysAndSignsFiles) {
    const std::filesystem::path pub = m_dir / "keys" / "lua.pub";
    const std::filesystem::path priv = m_dir / "keys" / "lua.key";
    const std::filesystem::path out = m_dir / "signed.assetbundle";
    std::ostringstream o, e;
    ASSERT_EQ(bundletool::RunSignCommand({"keygen", pub.string(), priv.string()}, o, e), 0) << e.str();
    ASSERT_EQ(bundletool::RunSignCommand({"sign", Packaged("lualua.assetbundle").string(), out.string(), "--key",
                                          priv.string()},
                                         o, e),
              0)
        << e.str();
    const std::string container = testsupport::ReadFile(out);
    const std::string plain = testsupport::ReadFile(Packaged("lualua.assetbundle"));
    const auto bundle = SignedLuaBundle::Verify(Bytes(container.begin(), container.end()), testsupport::ReadFile(pub));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(std::string(bundle->begin(), bundle->end()), plain);
    // The container opens with six zero bytes, and the signature area starts right behind them.
    EXPECT_EQ(std::string(container.begin(), container.begin() + 6), std::string(6, '\0'));

    // The exit codes differ by cause: 1 when the input file cannot be read, 2 when the arguments
    // do not form a command.
    EXPECT_EQ(bundletool::RunSignCommand({"sign", (m_dir / "missing").string(), out.string(), "--key", priv.string()},
                                         o, e),
              1);
    EXPECT_EQ(bundletool::RunSignCommand({"sign", "too", "few"}, o, e), 2);
    // Called directly, the signer reports an unusable private key by throwing and not through an
    // exit code.
    EXPECT_THROW(bundletool::SignLuaBundle(Bytes{1, 2, 3}, "%%%"), bundletool::PackError);
}

}  // namespace
}  // namespace luahosttest
