#include "app/player/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/SafeFile.h"

namespace playerapp {

namespace {

template <class N>
bool ParseNumber(const std::string& field, N& out) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string error;
    const auto bytes = engine::ReadWholeFile(file, error);
    if (!bytes) throw InputScriptError(file.string() + ": cannot be read: " + error);
    return Parse(std::string(bytes->begin(), bytes->end()), file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto fail = [&](const std::string& what) {
            throw InputScriptError(name + ":" + std::to_string(number) + ": " + what);
        };
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string word; fields >> word;) f.push_back(word);
        if (f.empty() || f[0][0] == '#') continue;
        if (f.size() != 5) fail("expected 5 fields (frame kind pointer x y), got " + std::to_string(f.size()));

        Entry e;
        if (!ParseNumber(f[0], e.frame) || e.frame < 1) fail("the frame must be a whole number of 1 or more, got '" + f[0] + "'");
        using K = engine::PointerAction::Kind;
        if (f[1] == "down") e.action.kind = K::Down;
        else if (f[1] == "move") e.action.kind = K::Move;
        else if (f[1] == "up") e.action.kind = K::Up;
        else if (f[1] == "cancel") e.action.kind = K::Cancel;
        else fail("unknown kind '" + f[1] + "' (down, move, up or cancel)");
        if (!ParseNumber(f[2], e.action.pointerId) || e.action.pointerId < engine::Input::MouseMiddle)
            fail("the pointer must be a whole number of -3 or more, got '" + f[2] + "'");
        float xy[2] = {};
        for (int i = 0; i < 2; ++i) {
            if (!ParseNumber(f[3 + i], xy[i]) || !std::isfinite(xy[i]))
                fail(std::string(i == 0 ? "x" : "y") + " must be a finite number, got '" + f[3 + i] + "'");
        }
        e.action.position = {xy[0], xy[1]};
        if (!script.m_entries.empty() && e.frame < script.m_entries.back().frame)
            fail("frame " + f[0] + " comes after frame " + std::to_string(script.m_entries.back().frame));
        script.m_entries.push_back(e);
    }
    return script;
}

void InputScript::InjectFrame(long long frame) {
    while (m_next < m_entries.size() && m_entries[m_next].frame <= frame) {
        if (m_entries[m_next].frame == frame) engine::Input::Inject(m_entries[m_next].action);
        ++m_next;
    }
}

}  // namespace playerapp
