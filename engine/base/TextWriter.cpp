/*
 * Text passes to the stream byte for byte, and the stream state is checked after every write;
 * WriteLine is two writes, text then terminator.
 */
#include "engine/base/TextWriter.h"

#include <stdexcept>

namespace engine {

TextWriter::TextWriter(std::ostream& out, std::string newLine) : m_out(out), m_newLine(std::move(newLine)) {}

void TextWriter::Write(std::string_view text) {
    m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!m_out) throw std::runtime_error("TextWriter: the output refused the text");
}

void TextWriter::WriteLine(std::string_view text) {
    Write(text);
    Write(m_newLine);
}

}  // namespace engine
