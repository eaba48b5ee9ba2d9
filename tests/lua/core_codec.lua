-- The string codec from Lua: the strand layout, round trips over UTF-16 code units, and bad input.
local T = require("assert")
local S = StringHelper
local tests = {}

function tests.the_seven_letter_example()
    T.eq(S.EncodeStringToArray("abcdefg", 3, 2), {"cfb", "dg", "ea"})
    T.eq(S.EncodeString("abcdefg", 3, 2), "cfbdgea")
    T.eq(S.DecodeString({"cfb", "dg", "ea"}, 3, 2), "abcdefg")
    T.eq(S.DecodeString("cfbdgea", 3, 2), "abcdefg")
    T.eq(S.EncodeStringToArray("abcdefg", 3, 7), S.EncodeStringToArray("abcdefg", 3, 0))
end

function tests.texts_round_trip_through_both_decoders()
    local cases = {
        {"https://one.example.test/startup", 5, 4},
        {"中文字符串测试", 3, 1},
        {"a😀b😀c", 2, 3},  -- characters outside the BMP split across strands
        {"abcdef", 4, 6},
        {"ab", 1, 0},
    }
    for _, c in ipairs(cases) do
        local text, n, s = c[1], c[2], c[3]
        T.eq(S.DecodeString(S.EncodeStringToArray(text, n, s), n, s), text, text)
        T.eq(S.DecodeString(S.EncodeString(text, n, s), n, s), text, text)
    end
end

function tests.bad_input_logs_and_answers_nothing()
    host.ClearConsole()
    T.isnil(S.EncodeStringToArray("abc", 2, 4))
    T.eq(S.EncodeString("abc", 3, 0), "")
    T.eq(S.DecodeString({"ab"}, 3, 0), "")
    T.eq(S.DecodeString("abc", 2, 9), "")
    local errors = host.Console("Error")
    T.eq({errors[1], errors[2]}, {"Input string is too short: abc, but want starts at 4", "Input string is too short, abc"})
    T.int(#errors, 4)
end

function tests.misuse_raises()
    T.raises(function() S.EncodeString("abc", 0, 0) end, "splitCount must be at least 1")
    T.raises(function() S.EncodeString("abc", 2.5, 0) end, "no integer representation")
    T.raises(function() S.DecodeString(nil, 2, 0) end, "no overload")
end

return T.run(tests)
