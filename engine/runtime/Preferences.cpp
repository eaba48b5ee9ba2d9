/*
 * Mirrors one JSON file in a sorted in-memory map. The constructor loads the file, lookups and
 * edits touch only the map, and nothing reaches the disk until Save. A dirty flag, set by edits
 * that really change the map, links the two halves: Save does nothing while it is clear, and only
 * a successful write clears it. Shared adds a process-wide instance tied to the current data
 * folder.
 */
#include "engine/runtime/Preferences.h"

#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/SafeFile.h"
#include "engine/runtime/Application.h"

namespace engine {

using Json = nlohmann::json;

namespace {

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Serialising is the test: dump() throws type_error on a malformed sequence. Save uses the same
// dump(), so text accepted here cannot make it throw later.
bool IsValidUtf8(std::string_view text) {
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

void Preferences::Load() {
    m_values.clear();
    m_dirty = false;
    std::error_code ec;
    const auto status = std::filesystem::status(m_file, ec);
    // Returns before any logging, because a store that was never saved is a normal state. The type
    // is tested rather than `ec`, which may be set for a missing file too.
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (status.type() != std::filesystem::file_type::regular) {
        Debug::LogError("preferences file " + Quote(m_file) + " is not a file; starting with no preferences");
        return;
    }

    std::string readError;
    const auto bytes = ReadWholeFile(m_file, readError);
    if (!bytes) {
        Debug::LogError("cannot read preferences file " + Quote(m_file) + " (" + readError +
                        "); starting with no preferences");
        // The file stays where it is: only content that was read and found bad reaches the rename
        // below.
        return;
    }
    // A view into `bytes`, which therefore has to outlive the parsing.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());

    std::string problem;
    // Checked first, so text nested too deeply never reaches the parser.
    if (const auto deep = FindJsonTooDeep(text)) {
        problem = JsonTooDeepText(*deep);
    } else {
        try {
            const Json root = Json::parse(text);
            if (!root.is_object()) {
                problem = "not a JSON object";
            } else {
                for (const auto& [key, value] : root.items()) {
                    if (!value.is_string()) {
                        problem = "the value of a key is not a string";
                        break;
                    }
                    m_values.emplace(key, value.get<std::string>());
                }
            }
        } catch (const Json::parse_error& e) {
            problem = "invalid JSON at byte " + std::to_string(e.byte);
        } catch (const Json::exception& e) {
            // A number beyond a double's range, for one.
            problem = std::string("unreadable JSON: ") + e.what();
        }
    }
    if (problem.empty()) return;

    // The loop may have stored some entries before it met a bad one: with {"a":"x","b":5}, "a" is
    // already in the map when "b" fails. Clearing keeps the load all or nothing.
    m_values.clear();
    // Keep the bad file for inspection rather than overwriting it at the next save.
    std::filesystem::path aside = m_file;
    aside += ".corrupt";
    // The call resets `ec` on success, so the message below mentions the kept copy only if the
    // rename worked.
    std::filesystem::rename(m_file, aside, ec);
    Debug::LogError("preferences file " + Quote(m_file) + " is corrupt (" + problem + ")" +
                    (ec ? std::string() : "; kept as " + Quote(aside)) + "; starting with no preferences");
}

std::optional<std::string> Preferences::Find(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string(defaultValue) : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        throw std::invalid_argument("preference keys and values must be valid UTF-8");
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::string(value));
    } else if (it->second == value) {
        // Storing an equal value leaves the dirty flag as it was, so it causes no write by itself.
        return;
    } else {
        it->second = std::string(value);
    }
    m_dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    Json root = Json::object();
    for (const auto& [key, value] : m_values) root[key] = value;
    std::string error;
    if (!WriteFileAtomically(m_file, root.dump(1, '\t') + "\n", error)) {
        Debug::LogError("cannot save preferences to " + Quote(m_file) + ": " + error);
        return false;
    }
    // Reached only after a successful write; the early return above leaves the flag set, so the
    // next Save tries again.
    m_dirty = false;
    return true;
}

// The folder is compared on each call. When it differs, the old object is destroyed, so a
// reference obtained earlier must not be kept across a folder change.
Preferences& Preferences::Shared() {
    static std::unique_ptr<Preferences> shared;
    const std::string folder = Application::PersistentDataPath();
    if (folder.empty()) throw std::logic_error("preferences are used before the application is configured");
    const std::filesystem::path file = std::filesystem::path(folder) / kFileName;
    if (!shared || shared->File() != file) {
        if (shared) shared->Save();
        shared = std::make_unique<Preferences>(file);
    }
    return *shared;
}

}  // namespace engine
