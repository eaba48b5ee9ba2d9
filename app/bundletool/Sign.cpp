#include "app/bundletool/Sign.h"

#include <stdexcept>

#include "app/bundletool/PackageBuilder.h"
#include "client/luahost/RSAHelper.h"
#include "client/luahost/SignedLuaBundle.h"
#include "engine/assets/SharedFileBytes.h"

namespace bundletool {

namespace {

constexpr const char* SignUsage =
    "usage: bundletool keygen PUBLIC_KEY_FILE PRIVATE_KEY_FILE\n"
    "       bundletool sign BUNDLE OUT --key PRIVATE_KEY_FILE\n"
    "\n"
    "keygen writes a new 1024-bit key pair as two key texts (the public one is the client's luaPublicKey).\n"
    "sign writes OUT: the signed Lua bundle container of BUNDLE (six header bytes, the signature, the bundle).\n";

std::string ReadText(const std::filesystem::path& file) {
    std::string error;
    const auto bytes = engine::ReadWholeFile(file, error);
    if (!bytes) throw PackError("cannot read " + file.string() + ": " + error);
    std::string text(bytes->begin(), bytes->end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::string error;
    if (!engine::WriteFileAtomically(file, text, error)) throw PackError("cannot write " + file.string() + ": " + error);
}

}  // namespace

SigningKeys GenerateSigningKeys() {
    const RSA::RSAKey key = RSA::RSAHelper::GenerateKey(RSA::RSAHelper::DWKEYSIZE, 17);
    return SigningKeys{key.PublicKey, key.PrivateKey};
}

std::vector<std::uint8_t> SignLuaBundle(std::span<const std::uint8_t> bundle, std::string_view privateKey) {
    try {
        return qirn::SignedLuaBundle::Sign(bundle, privateKey);
    } catch (const std::exception& e) {
        throw PackError(std::string("cannot sign the Lua bundle: ") + e.what());
    }
}

void SignLuaBundleFile(const std::filesystem::path& bundleFile, const std::filesystem::path& out,
                       std::string_view privateKey) {
    std::string error;
    const auto bytes = engine::ReadWholeFile(bundleFile, error);
    if (!bytes) throw PackError("cannot read " + bundleFile.string() + ": " + error);
    const std::vector<std::uint8_t> container = SignLuaBundle(*bytes, privateKey);
    if (!engine::WriteFileAtomically(out, container, error)) throw PackError("cannot write " + out.string() + ": " + error);
}

int RunSignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "keygen" && args.size() == 3) {
            const SigningKeys keys = GenerateSigningKeys();
            WriteText(args[1], keys.publicKey);
            WriteText(args[2], keys.privateKey);
            out << "wrote " << args[1] << " and " << args[2] << "\n";
            return 0;
        }
        if (!args.empty() && args[0] == "sign" && args.size() == 5 && args[3] == "--key") {
            SignLuaBundleFile(args[1], args[2], ReadText(args[4]));
            out << "signed " << args[1] << " into " << args[2] << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        err << "bundletool: " << e.what() << "\n";
        return 1;
    }
    err << SignUsage;
    return 2;
}

}  // namespace bundletool
