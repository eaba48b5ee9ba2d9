-- Hashing, time, platform queries and bundle byte decoding from Lua.
local T = require("assert")
local G = velko.GameUtility
local tests = {}

function tests.md5_of_texts_and_bytes_matches_the_reference_digests()
    local cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {string.rep("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
    }
    for _, c in ipairs(cases) do
        T.eq(G.GetMD5(c[1]), c[2], c[1])
        T.eq(G.GetBytesMD5(c[1]), c[2], c[1])
    end
end

function tests.non_ascii_characters_hash_as_one_question_mark_each()
    local q = G.GetMD5("a?")
    T.eq({G.GetMD5("a中"), G.GetMD5("a文"), G.GetMD5("a😀")}, {q, q, q})
    T.ne(G.GetBytesMD5("a中"), G.GetMD5("a中"))
    T.raises(function() G.GetMD5(nil) end, "string expected")
    T.raises(function() G.GetBytesMD5(nil) end, "string expected")
end

function tests.file_digests()
    local file = host.tempDir .. "/hash/data.bytes"
    T.eq(G.SafeWriteAllBytes(file, "\0\1\2abc"), true)
    T.eq(G.GetFileMD5(file), G.GetBytesMD5("\0\1\2abc"))
    T.eq(G.GetFileMD5(host.tempDir .. "/hash/missing"), "")
    T.eq(G.GetFileMD5(host.tempDir .. "/hash"), "")
    T.eq(G.GetFileMD5(nil), "")
end

function tests.time_and_platform_queries()
    T.int(G.NowTimestamp(), host.unixSeconds)
    T.int(G.GetNewStartupVersion(), 1)
    T.eq(G.IsEditor(), false)
    T.type(G(), "userdata")
    G.RegisterIOSNotification(1.5, "8", "05", "title", "msg")
    G.ClearNotification()
    T.raises(function() G.RegisterIOSNotification(1, "25", "00", "t", "m") end, "is not a valid time")
    -- Native only.
    T.raises(function() return G.GetPlatformName end, "unknown static member")
    T.raises(function() return G.CreateLoaclNotifiaction end, "unknown static member")
end

-- A strategy-1 file: version, ten key bytes, filler length, filler, payload XORed with the key.
local KEY = "\1\2\3\4\5\6\7\8\9\10"
local function encode(payload, filler, version)
    local out = {}
    for i = 1, #payload do out[i] = string.char(payload:byte(i) ~ KEY:byte((i - 1) % 10 + 1)) end
    return string.pack("<i2", version or 1) .. KEY .. string.pack("<i4", #filler) .. filler .. table.concat(out)
end

function tests.strategy_one_files_decode()
    local payload = "0123456789AB"  -- bytes 10 and 11 use the first two key bytes again
    T.eq(G.DecodeStategy1(encode(payload, "")), payload)
    T.eq(G.DecodeStategy1(encode(payload, "filler")), payload)
    T.eq(G.DecodeStategy1(encode("", "xyz")), "")
    T.eq(G.DecodeStategy1(encode(payload, ""):sub(1, 16 + 12)), payload)
    T.raises(function() G.DecodeStategy1(nil) end, "string expected")
end

function tests.bad_strategy_one_files_give_nil_and_an_error_line()
    host.ClearConsole()
    T.isnil(G.DecodeStategy1(encode("x", "", 2)))
    T.isnil(G.DecodeStategy1(encode("x", "", -1)))
    local errors = host.Console("Error")
    T.eq({errors[1], errors[2]}, {" DecodeStategy1 failed of statege 2", " DecodeStategy1 failed of statege -1"})
    local cases = {
        "\1",
        string.pack("<i2", 1) .. KEY,
        string.pack("<i2", 1) .. KEY .. string.pack("<i4", 1),
        string.pack("<i2", 1) .. KEY .. string.pack("<i4", -1) .. "abc",
        string.pack("<i2", 1) .. KEY .. string.pack("<i4", 0x7FFFFFFF) .. "abc",
    }
    for i, bytes in ipairs(cases) do T.isnil(G.DecodeStategy1(bytes), "case " .. i) end
end

function tests.this_build_passes_bundles_through()
    local bytes = encode("payload", "")
    T.eq(G.DecodeAB(bytes), bytes)
    T.isnil(G.DecodeAB(nil))
end

return T.run(tests)
