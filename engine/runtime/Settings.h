#pragma once
// The player's settings file: one JSON object whose keys are read by dotted name ("screen.width"). A key may be
// written flat ({"screen.width": 1280}) or nested ({"screen": {"width": 1280}}); giving both is an error.
// The keys the engine and the client know are checked when the file loads (type, and value rules such as the
// 22-character signing key) and answer their defaults when missing; unknown keys are ignored.
// Values are never put into messages: two of them are secrets.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A settings file that cannot be used; the message names the file and the key, never a value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Test packages may leave the startup keys out; every other package must give them.
enum class PackageKind { Test, Regular };

class Settings {
public:
    // Every key at its default; the source reads "defaults".
    Settings();

    static Settings Load(const std::filesystem::path& file, PackageKind kind = PackageKind::Test);
    // `sourceName` stands for the file in messages.
    static Settings Parse(std::string_view json, std::string_view sourceName, PackageKind kind = PackageKind::Test);

    // Keys of the settings table, with the table's defaults. A key outside the table, or a getter of another type
    // than the key's, is misuse (std::logic_error).
    std::int64_t GetInt(std::string_view key) const;
    double GetNumber(std::string_view key) const;  // also reads integer keys
    std::string GetString(std::string_view key) const;
    std::vector<std::string> GetStringList(std::string_view key) const;
    std::vector<double> GetNumberList(std::string_view key) const;  // empty when the key has no default list
    // Table keys without a default (random.seed): none when the file does not give them.
    std::optional<std::int64_t> FindInt(std::string_view key) const;

    // Any key, the given fallback when the file does not have it; a value of another type is a SettingsError.
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const;
    double GetNumber(std::string_view key, double fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    // True when the file itself gives the key.
    bool Has(std::string_view key) const;

    // The file the values came from ("defaults" for a default-constructed object).
    const std::string& Source() const { return m_source; }

    // Throws SettingsError naming the first required key (startup.urls, startup.apiKey) the file does not give.
    void RequireStartupKeys() const;

    // The settings the running player was started with (defaults until the player sets them).
    static const Settings& Current();
    static void SetCurrent(Settings settings);

    struct Data;

private:
    Settings(std::shared_ptr<const Data> data, std::string source);

    std::shared_ptr<const Data> m_data;
    std::string m_source;
};

}  // namespace engine
