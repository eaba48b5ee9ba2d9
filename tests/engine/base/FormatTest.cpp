/*
 * Runs the text formatter through one table of format strings, arguments and expected results,
 * covering number styles, alignment, brace escapes and malformed input. A row holds either the
 * exact text or nullopt, and the loop at the end picks an equality check or a throw check from
 * that. Two last checks tie the variadic form and ToText to the same rules.
 */
#include "engine/base/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using engine::FormatValue;

struct Case {
    const char* format;
    // The C++ type of an argument decides its result. D accepts an int64 but throws for the double
    // 2.0, and 1.1f prints as 1.1 while the same value widened to double prints as
    // 1.100000023841858.
    std::vector<FormatValue> args;
    std::optional<std::string> expected;  // nullopt: must throw FormatError
};

TEST(Format, Specifiers) {
    // Infinity keeps its name even under F2, so a precision has no effect on it.
    const double inf = std::numeric_limits<double>::infinity();
    // Some rows look alike but test different rules. 0.125 is exact in binary, so F2 meets a true
    // tie and gives 0.13, while 2.675 is stored slightly below its decimal spelling and gives
    // 2.67. The two-byte \xC3\xA9 is one UTF-16 unit, so width 3 adds two spaces, not one. In
    // {{{0}}} the outer pairs become literal braces around the argument, giving {1}.
    const std::vector<Case> cases = {
        // Shortest round-trip form of doubles and floats, as Lua numbers arrive.
        {"{0}", {5.0}, "5"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.0 / 3}, "0.3333333333333333"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {1.5e-7}, "1.5E-07"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {-0.0}, "-0"},
        {"{0}", {-2.5}, "-2.5"},
        {"{0}", {1.1f}, "1.1"},
        {"{0}", {static_cast<double>(1.1f)}, "1.100000023841858"},
        {"{0}", {1e7f}, "1E+07"},
        {"{0}", {inf}, "Infinity"},
        {"{0:F2}", {-inf}, "-Infinity"},
        {"{0:F2}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        // Integers (Lua integers are int64).
        {"{0}", {std::int64_t{616}}, "616"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        // Fixed point rounds the exact binary value, exact ties away from zero.
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2}", {-0.125}, "-0.13"},
        {"{0:F2}", {2.675}, "2.67"},
        {"{0:F2}", {1.005}, "1.00"},
        {"{0:F2}", {0.999}, "1.00"},
        {"{0:F2}", {-0.001}, "-0.00"},
        {"{0:F2}", {0.1f}, "0.10"},
        {"{0:F2}", {1e20}, "100000000000000000000.00"},
        {"{0:F3}", {0.0625}, "0.063"},
        {"{0:F3}", {1234.5}, "1234.500"},
        {"{0:f0}", {2.5}, "3"},
        {"{0:f0}", {-2.5}, "-3"},
        {"{0:f0}", {0.4999999999999999}, "0"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:F2}", {std::int64_t{5}}, "5.00"},
        // General with a precision: significant digits, trailing zeros dropped.
        {"{0:G7}", {1.0 / 3}, "0.3333333"},
        {"{0:G7}", {12345678.0}, "1.234568E+07"},
        {"{0:g7}", {12345678.0}, "1.234568e+07"},
        {"{0:G7}", {1234567.0}, "1234567"},
        {"{0:G7}", {0.1f}, "0.1"},
        {"{0:G7}", {0.00001234}, "1.234E-05"},
        {"{0:G7}", {std::int64_t{123456789}}, "1.234568E+08"},
        {"{0:G}", {0.1}, "0.1"},
        {"{0:R}", {0.1}, "0.1"},
        // Integer-only specifiers.
        {"{0:D3}", {std::int64_t{7}}, "007"},
        {"{0:D3}", {std::int64_t{-7}}, "-007"},
        {"{0:D2}", {std::int64_t{1234}}, "1234"},
        {"{0:X}", {std::int64_t{255}}, "FF"},
        {"{0:x4}", {std::int64_t{255}}, "00ff"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:D}", {2.0}, std::nullopt},
        {"{0:X}", {2.0}, std::nullopt},
        // Booleans, null and text ignore the specifier.
        {"{0} {1}", {true, false}, "True False"},
        {"[{0}]", {nullptr}, "[]"},
        {"{0:F2}", {"abc"}, "abc"},
        {"{0:F2}", {true}, "True"},
        // Alignment, counted in UTF-16 units.
        {"[{0,5}]", {std::int64_t{42}}, "[   42]"},
        {"[{0,-5}]", {std::int64_t{42}}, "[42   ]"},
        {"[{0,2}]", {"long"}, "[long]"},
        {"[{0,3}]", {"\xC3\xA9"}, "[  \xC3\xA9]"},
        {"[{0,8:F2}]", {-1.5}, "[   -1.50]"},
        {"[{0 , -4 :D2}]", {std::int64_t{3}}, "[03  ]"},
        // Escapes, order and reuse.
        {"{{0}}", {std::int64_t{1}}, "{0}"},
        {"{{{0}}}", {std::int64_t{1}}, "{1}"},
        {"a}}b", {}, "a}b"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"x {0} y", {"\xE4\xB8\xAD"}, "x \xE4\xB8\xAD y"},
        // Invalid formats.
        {"{", {}, std::nullopt},
        {"}", {}, std::nullopt},
        {"{0", {std::int64_t{1}}, std::nullopt},
        {"{0:F2", {std::int64_t{1}}, std::nullopt},
        {"{a}", {std::int64_t{1}}, std::nullopt},
        {"{-1}", {std::int64_t{1}}, std::nullopt},
        {"{ 0}", {std::int64_t{1}}, std::nullopt},
        {"{1}", {std::int64_t{1}}, std::nullopt},
        {"{0}", {}, std::nullopt},
        {"{0,}", {std::int64_t{1}}, std::nullopt},
        {"{0:Q}", {1.0}, std::nullopt},
        {"{0:F2x}", {1.0}, std::nullopt},
        {"{0:F100}", {1.0}, std::nullopt},
        {"{0:0.00}", {1.0}, std::nullopt},
        {"{0:{1}}", {1.0, 2.0}, std::nullopt},
    };
    for (const Case& c : cases) {
        // All rows share the same two assertions, so the trace is what tells a reader which format
        // failed.
        SCOPED_TRACE(c.format);
        if (c.expected) {
            // A FormatError thrown here is not expected and ends the whole test, so the rows after
            // it do not run.
            EXPECT_EQ(engine::FormatArgs(c.format, c.args), *c.expected);
        } else {
            EXPECT_THROW(engine::FormatArgs(c.format, c.args), engine::FormatError);
        }
    }
    // The variadic form and ToText agree with the table's path.
    EXPECT_EQ(engine::Format("{0:F2}/{1}/{2}", 0.125, 3, "x"), "0.13/3/x");
    // A whole double prints without a decimal point, the same as the integer 616 in the table.
    EXPECT_EQ(engine::ToText(FormatValue(616.0)), "616");
}

}  // namespace
