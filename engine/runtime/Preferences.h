#pragma once
// Player preferences: string keys to string values, kept in one JSON object file and written atomically
// (a temporary file in the same folder, flushed, then renamed over the old one), so a crash or a full disk never
// leaves a half-written store. A file that cannot be read as such a store is moved aside with an error line and
// the store starts empty. Main thread.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    // Reads the file now; a missing file is an empty store.
    explicit Preferences(std::filesystem::path file);

    std::optional<std::string> Find(std::string_view key) const;  // tells absence from an empty value
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Keys and values must be valid UTF-8 (std::invalid_argument otherwise).
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when it changed since it was read or last saved. A failed write logs an error naming the
    // file, leaves the old file whole and keeps the changes for the next Save; returns false then.
    bool Save();
    bool IsDirty() const { return m_dirty; }
    const std::filesystem::path& File() const { return m_file; }

    // The store in the configured persistent data folder (Application), opened on first use and reopened, after
    // saving the old one, when that folder changes. Throws std::logic_error before Application is configured.
    static Preferences& Shared();

private:
    void Load();

    std::filesystem::path m_file;
    std::map<std::string, std::string, std::less<>> m_values;
    bool m_dirty = false;
};

}  // namespace engine
