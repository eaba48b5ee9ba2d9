#pragma once
// A fresh folder under the system temp folder, removed with everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    std::filesystem::path operator/(std::string_view child) const { return m_path / child; }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);  // creates parent folders

// Root of the source tree (for fixtures such as tests/lua).
std::filesystem::path SourceDir();

}  // namespace testsupport
