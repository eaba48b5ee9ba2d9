/*
 * Edits a text in place and keeps finished strings for reuse. The editing methods change m_text
 * and return the builder, so calls chain. SaveToBuffer stores a string in the builder's own list
 * and, when UsesGlobal says so, in one list shared by all builders; TryGetFromBuffer searches them
 * in that order for the current text. Only the shared list is locked, so one builder must not be
 * used from two threads at once.
 */
#include "client/core/utility/BetterStringBuilder.h"

#include <mutex>
#include <stdexcept>

namespace CustomDataStruct {

namespace {

struct GlobalBuffer {
    std::mutex mutex;
    std::vector<BetterStringBuilder::Cached> strings;
};

GlobalBuffer& Global() {
    static GlobalBuffer buffer;
    return buffer;
}

std::size_t CheckedIndex(int index, std::size_t size, const char* what) {
    // An index equal to size passes: Insert then appends, and Remove accepts it with length 0.
    if (index < 0 || static_cast<std::size_t>(index) > size)
        throw std::out_of_range(std::string("BetterStringBuilder::") + what + ": index outside the text");
    return static_cast<std::size_t>(index);
}

}  // namespace

BetterStringBuilder::BetterStringBuilder(BetterStringBuilderBufferType bufferType, std::size_t capacity)
    : m_bufferType(bufferType) {
    m_text.reserve(capacity);
}

BetterStringBuilder& BetterStringBuilder::Append(std::string_view text) {
    m_text.append(text);
    return *this;
}

BetterStringBuilder& BetterStringBuilder::Append(char c) {
    m_text.push_back(c);
    return *this;
}

BetterStringBuilder& BetterStringBuilder::AppendLine(std::string_view text) {
    m_text.append(text);
    m_text.push_back('\n');
    return *this;
}

BetterStringBuilder& BetterStringBuilder::Insert(int index, std::string_view text) {
    m_text.insert(CheckedIndex(index, m_text.size(), "Insert"), text);
    return *this;
}

BetterStringBuilder& BetterStringBuilder::Replace(std::string_view oldValue, std::string_view newValue) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (oldValue.empty()) throw std::invalid_argument("BetterStringBuilder::Replace: the old value is empty");
    std::size_t pos = 0;
    while ((pos = m_text.find(oldValue, pos)) != std::string::npos) {
        m_text.replace(pos, oldValue.size(), newValue);
        // Skips the text just written, so a replacement containing the old value is not matched
        // again: "a" to "aa" turns "aba" into "aabaa".
        pos += newValue.size();
    }
    return *this;
}

BetterStringBuilder& BetterStringBuilder::Remove(int startIndex, int length) {
    const std::size_t start = CheckedIndex(startIndex, m_text.size(), "Remove");
    // start is at most the size, so the subtraction cannot wrap. With 5 characters and start 3,
    // the largest length is 2.
    if (length < 0 || static_cast<std::size_t>(length) > m_text.size() - start)
        throw std::out_of_range("BetterStringBuilder::Remove: length outside the text");
    m_text.erase(start, static_cast<std::size_t>(length));
    return *this;
}

BetterStringBuilder& BetterStringBuilder::ToUpper() {
    // Changes ASCII letters only; other bytes, including those of multi-byte UTF-8 characters,
    // stay as they are.
    for (char& c : m_text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

BetterStringBuilder& BetterStringBuilder::ToLower() {
    for (char& c : m_text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return *this;
}

BetterStringBuilder& BetterStringBuilder::Clear() {
    m_text.clear();
    return *this;
}

int BetterStringBuilder::CompareTo(std::string_view other) const {
    const int c = std::string_view(m_text).compare(other);
    // compare promises only a sign, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void BetterStringBuilder::SaveToBuffer(std::string text) {
    Cached cached = std::make_shared<const std::string>(std::move(text));
    // Each list has its own limit, and a full one skips the string silently. Equal strings are not
    // merged, so saving a text twice takes two slots.
    if (m_local.size() < MaxBuffered) m_local.push_back(cached);
    if (!UsesGlobal()) return;
    GlobalBuffer& g = Global();
    std::lock_guard lock(g.mutex);
    if (g.strings.size() < MaxBuffered) g.strings.push_back(std::move(cached));
}

BetterStringBuilder::Cached BetterStringBuilder::TryGetFromBuffer() const {
    for (const Cached& s : m_local)
        if (*s == m_text) return s;
    if (!UsesGlobal()) return nullptr;
    GlobalBuffer& g = Global();
    std::lock_guard lock(g.mutex);
    for (const Cached& s : g.strings)
        if (*s == m_text) return s;
    return nullptr;
}

// Empties the shared list only; each builder's local list remains, and strings still held
// elsewhere stay alive.
void BetterStringBuilder::Cleanup() {
    GlobalBuffer& g = Global();
    std::lock_guard lock(g.mutex);
    g.strings.clear();
}

std::size_t BetterStringBuilder::GlobalBufferCount() {
    GlobalBuffer& g = Global();
    std::lock_guard lock(g.mutex);
    return g.strings.size();
}

}  // namespace CustomDataStruct
