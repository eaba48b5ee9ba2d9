/*
 * Formats a Vector4 as text by putting one numeric specifier into the placeholders of all four
 * components.
 */
#include "engine/base/Vector4.h"

#include "engine/base/Format.h"

namespace engine {

std::string Vector4::ToString() const { return ToString("F2"); }

std::string Vector4::ToString(const char* spec) const {
    const std::string s(spec);
    return Format("({0:" + s + "}, {1:" + s + "}, {2:" + s + "}, {3:" + s + "})", x, y, z, w);
}

}  // namespace engine
