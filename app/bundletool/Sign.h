#pragma once
// The signed Lua bundle: key generation and signing, for deployers and test fixtures.
//   bundletool keygen PUBLIC_KEY_FILE PRIVATE_KEY_FILE
//   bundletool sign BUNDLE OUT --key PRIVATE_KEY_FILE
// The public key text goes into the client's luaPublicKey setting; the private one stays with the signer.
//
//   bundletool::SigningKeys keys = bundletool::GenerateSigningKeys();
//   std::vector<std::uint8_t> container = bundletool::SignLuaBundle(bundleBytes, keys.privateKey);

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bundletool {

struct SigningKeys {
    std::string publicKey;   // 176 Base64 characters: one-byte length, one-byte exponent, 128-byte modulus
    std::string privateKey;  // the private exponent with the same modulus
};

// A new 1024-bit key pair with the one-byte public exponent 17, the form the client's check key takes.
SigningKeys GenerateSigningKeys();

// The container: six zero header bytes, the signature padded with "@" to 256 bytes, the bundle. Throws PackError
// for a private key text that cannot sign.
std::vector<std::uint8_t> SignLuaBundle(std::span<const std::uint8_t> bundle, std::string_view privateKey);

// Reads the bundle file and writes its container to `out` atomically. Throws PackError naming the file.
void SignLuaBundleFile(const std::filesystem::path& bundleFile, const std::filesystem::path& out,
                       std::string_view privateKey);

// The "keygen" and "sign" commands (args[0] is the command). Exit codes: 0 done, 1 failed, 2 bad usage.
int RunSignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bundletool
