#pragma once
// A text writer over an output stream, with a line terminator of its own (the exporters write lines with it and
// verbatim text with whatever line ends that text holds). A failed write throws, so the calling tool sees it.
//
//   std::ofstream file(path, std::ios::binary);
//   engine::TextWriter sw(file, "\r\n");
//   sw.WriteLine("return {");

#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class TextWriter {
public:
    explicit TextWriter(std::ostream& out, std::string newLine = "\n");

    const std::string& GetNewLine() const { return m_newLine; }
    // Throws std::runtime_error when the stream refuses the text.
    void Write(std::string_view text);
    void WriteLine(std::string_view text);

private:
    std::ostream& m_out;
    std::string m_newLine;
};

}  // namespace engine
