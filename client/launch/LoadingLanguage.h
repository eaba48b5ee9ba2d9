#pragma once
// The built-in texts of the loading screens, by number. Main thread only.
#include <map>
#include <string>

class LoadingLanguage {
public:
    // The single instance, created on first use.
    static LoadingLanguage& Instance();

    // Fills a new map with the built-in texts (replacing any earlier one).
    void Init();
    // The text, or "" for an unknown id.
    std::string GetLanguage(int id) const;

    std::map<int, std::string> languageDict;
};
