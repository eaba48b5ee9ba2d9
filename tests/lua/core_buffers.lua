-- Byte buffers and binary helpers from Lua: the bytes each typed write produces, range checks on numbers, the
-- reader, the pools, block copies and the byte/text helpers. Byte arrays are Lua strings.
local T = require("assert")
local Pool = CustomDataStruct.StreamBufferPool
local StreamBuffer = CustomDataStruct.StreamBuffer
local tests = {}

-- The bytes that write(writer) leaves in a fresh pooled buffer.
local function written(write)
    local buf = Pool.GetStream(256, true, true)
    write(buf:GetBinaryWriter())
    local n = buf:Position()
    local out = n > 0 and buf:ToArray(0, n) or ""
    Pool.RecycleStream(buf)
    return out
end

function tests.each_typed_write_produces_its_little_endian_bytes()
    local cases = {
        {"WriteBool", {true}, "\1"},
        {"WriteByte", {255}, "\255"},
        {"WriteSbyte", {-1}, "\255"},
        {"WriteShort", {-2}, "\254\255"},
        {"WriteUShort", {0x1234}, "\x34\x12"},
        {"WriteInt", {1}, "\1\0\0\0"},
        {"WriteUInt", {0xFFFFFFFF}, "\255\255\255\255"},
        {"WriteLong", {-1}, string.rep("\255", 8)},
        {"WriteULong", {2.0}, "\2" .. string.rep("\0", 7)},
        {"WriteFloat", {1.5}, string.pack("<f", 1.5)},
        {"WriteDouble", {0.1}, string.pack("<d", 0.1)},
        {"WriteChar", {0x4E2D}, "中"},
        {"WriteChars", {{0x61, 0xD83D, 0xDE00}}, "a😀"},
        {"WriteChars", {{0x61, 0x62, 0x63}, 1, 1}, "b"},
        {"WriteString", {"hé"}, "\3hé"},
        {"WriteString", {string.rep("x", 200)}, "\200\1" .. string.rep("x", 200)},
        {"WriteDecimal", {1.5}, "\15\0\0\0" .. string.rep("\0", 8) .. "\0\0\1\0"},
        {"WriteDecimal", {-2}, "\2\0\0\0" .. string.rep("\0", 8) .. "\0\0\0\128"},
        {"WriteBuffer", {"\0\1\2"}, "\0\1\2"},
        {"WriteBuffer", {"abcd", 1, 2}, "bc"},
    }
    for _, c in ipairs(cases) do
        local name, args, expected = c[1], c[2], c[3]
        T.eq(written(function(w) w[name](w, table.unpack(args)) end), expected, name)
    end
    T.eq(written(function(w) velko.BinaryWriterExtentions.WriteInt(w, 7) end), "\7\0\0\0")
end

function tests.writes_check_their_numbers_and_their_room()
    local buf = StreamBuffer(8, true, false)
    local w = buf:GetBinaryWriter()
    local cases = {
        {function() w:WriteByte(256) end, "out of range"},
        {function() w:WriteShort(40000) end, "out of range"},
        {function() w:WriteInt(2.5) end, "no integer representation"},
        {function() w:WriteChar(0xD800) end, "surrogate"},
        {function() w:WriteBuffer("abc", 2, 2) end, ""},
        {function() w:WriteString(nil) end, "string expected"},
    }
    for _, c in ipairs(cases) do T.raises(c[1], c[2]) end
    T.int(buf:Position(), 0)
    w:WriteDouble(1)
    T.raises(function() w:WriteBool(true) end, "")
    T.int(buf:Position(), 8)
end

function tests.the_reader_reads_back_what_the_writer_wrote()
    local buf = StreamBuffer(64, true, true)
    local w = buf:GetBinaryWriter()
    w:WriteInt(-7)
    w:WriteString("中文")
    w:WriteDouble(2.5)
    w:WriteBool(true)
    w:WriteDecimal(0.25)
    buf:ResetStream()
    local r = buf:GetBinaryReader()
    T.int(r:ReadInt32(), -7)
    T.eq(r:ReadString(), "中文")
    T.eq(r:ReadDouble(), 2.5)
    T.eq(r:ReadBoolean(), true)
    T.eq(r:ReadDecimal(), 0.25)
    T.int(buf:GetMemStream().position, buf:Position())
    T.eq(r:ReadBytes(3), "\0\0\0")
    buf:GetMemStream():Seek(-1, CustomDataStruct.SeekOrigin.End)
    T.int(r:ReadByte(), 0)
    T.raises(function() r:ReadByte() end, "")
end

function tests.pools_hand_out_zeroed_buffers_of_the_exact_size()
    T.eq(Pool.GetBuffer(16), string.rep("\0", 16))
    T.raises(function() Pool.GetBuffer(0) end, "expectedSize must > 0!")
    T.raises(function() Pool.GetStream(-1, true, true) end, "expectedSize must > 0!")
    local buf = Pool.GetStream(4, true, true)
    buf:GetBinaryWriter():WriteInt(0x01020304)
    Pool.RecycleStream(buf)
    local again = Pool.GetStream(4, false, true)
    T.same(again, buf)
    T.eq(again:GetBuffer(), "\0\0\0\0")
    T.int(again:Position(), 0)
    T.eq({again:canWrite(), again:canRead()}, {false, true})
    T.raises(function() again:GetBinaryWriter() end, "The stream buffer can not write!")
    T.raises(function() StreamBuffer(4, false, false):GetMemStream() end,
             "The stream buffer can not read and can not write!")

    local pooled = host.PooledBuffers()
    Pool.RecycleBuffer("abcd")
    Pool.RecycleBuffer(nil)
    Pool.RecycleBuffer("")
    T.int(host.PooledBuffers(), pooled + 1)
    T.eq(Pool.GetBuffer(4), "\0\0\0\0")
    T.int(host.PooledBuffers(), pooled)
    T.isnil(Pool.DeepCopy(nil))
    T.eq({Pool.DeepCopy(""), Pool.DeepCopy("ab")}, {"", "ab"})
end

function tests.block_copies_stay_inside_both_arrays()
    local buf = StreamBuffer(4, true, true)
    buf:CopyFrom("abcdef", 1, 0, 4)
    T.eq(buf:GetBuffer(), "bcde")
    T.eq(buf:CopyTo("....", 1, 2, 2), "..cd")
    T.eq({Pool.GetBuffer(buf, 1, 2), Pool.GetBuffer(buf), buf:ToArray()}, {"cd", "bcde", "bcde"})
    local cases = {
        function() buf:CopyFrom("ab", 0, 3, 2) end,
        function() buf:CopyTo("..", 0, 1, 2) end,
        function() buf:ToArray(3, 2) end,
        function() Pool.GetBuffer(buf, -1, 2) end,
    }
    for _, f in ipairs(cases) do T.raises(f, "outside") end
    T.eq(buf:GetBuffer(), "bcde")
    buf:Dispose()
    T.raises(function() buf:GetSize() end, "disposed")
    T.raises(function() buf:Position() end, "")
end

function tests.data_utils_over_bytes_and_text()
    local D = velko.DataUtils
    T.eq(D.HttpGetInfo("a=1&b=2&a=3&c"), {a = "1", b = "2"})
    T.isnil(D.HttpGetInfo(nil))
    T.isnil(D.HttpGetInfo(""))
    T.eq(D.BytesToString("  hi there \n\t"), "hi there")
    T.eq({D.StringToBytes("hé"), D.StringToUTFBytes("hé")}, {"hé", "hé"})
    T.eq(D.CopyBytes("....", 1, "xyz", 1, 2), ".yz.")
    T.raises(function() D.CopyBytes("..", 1, "xyz", 0, 2) end, "outside")
end

return T.run(tests)
