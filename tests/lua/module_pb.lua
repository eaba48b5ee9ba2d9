-- pb: protocol-buffer messages between Lua tables and bytes. The descriptor sets come from
-- tests/lua/fixtures/modules/*.proto, built by protoc at build time: pbsets.full (game.proto with its import),
-- pbsets.game (game.proto alone), pbsets.common (common.proto alone).
local T = require("assert")

-- A new module instance: its own, empty registry.
local function freshPb()
    package.loaded.pb = nil
    return require("pb")
end

local pb = freshPb()
assert(pb.load(pbsets.full))

local function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end

-- What an empty game.Player decodes to: every field without presence at its default, lists and maps empty.
local function emptyPlayer()
    return {
        id = 0, exp = 0, level = 0, guid = 0, delta = 0, stamp = 0, x = 0.0, speed = 0.0, online = false,
        name = "", token = "", job = 0, items = {}, scores = {}, attrs = {}, slots = {}, jobs = {},
    }
end

local function with(base, extra)
    for k, v in pairs(extra) do base[k] = v end
    return base
end

local tests = {}

function tests.wire_format_is_standard()
    -- The classic example: field 1 = 150 is 08 96 01.
    T.eq(hex(pb.encode("game.Item", {id = 150})), "089601")
    T.eq(hex(pb.encode("game.Item", {id = -1})), "08ffffffffffffffffff01", "negative int32 as ten bytes")
    T.eq(hex(pb.encode("common.Vec2", {x = -1, y = 1})), "08011002", "sint32 zigzag")
    T.eq(pb.encode("game.Item", {}), "", "defaults are not written in proto3")
    T.eq(pb.decode("game.Item", "\x08\x96\x01"), {id = 150, count = 0})
end

function tests.round_trip_of_every_kind_of_field()
    local player = {
        id = -42, exp = math.maxinteger, level = 4294967295, guid = -1, delta = -7, stamp = math.mininteger,
        x = 0.1, speed = 1.5, online = true, name = "Zoë", token = "\0\255\1", job = 2,
        items = {{id = 1, count = 3}, {id = 2, count = 0}},
        scores = {5, -5, 0},
        attrs = {str = 10, agi = -1},
        slots = {[1] = {id = 7, count = 1}, [-3] = {id = 8, count = 2}},
        pos = {x = -3, y = 4},
        title = 0,
        npc = 12,
        jobs = {1, 2, 1},
        header = {seq = 9, color = 1, note = "hi"},
        created = {seconds = 1700000000, nanos = 5},
    }
    local back = pb.decode("game.Player", pb.encode("game.Player", player))
    T.eq(back, player)
    T.int(back.exp, math.maxinteger)
    T.int(back.guid, -1, "uint64 2^64-1: the same 64 bits")
    T.eq(math.type(back.speed), "float")
end

function tests.decoded_tables_fill_defaults_and_skip_unset_presence_fields()
    T.eq(pb.decode("game.Player", ""), emptyPlayer())
    -- An explicit zero of a presence field is kept; a proto3 plain zero is indistinguishable from unset.
    T.eq(pb.decode("game.Player", pb.encode("game.Player", {title = 0, id = 0})), with(emptyPlayer(), {title = 0}))
    -- proto2 optional fields appear only when set, also with a declared default.
    T.eq(pb.decode("common.Header", pb.encode("common.Header", {seq = 1})), {seq = 1})
    T.eq(pb.decode("game.Player", pb.encode("game.Player", {pos = {}})).pos, {}, "an empty sub-message is present")
end

function tests.enums_take_integers_and_names()
    local cases = {
        {{job = "MAGE"}, 2}, {{job = 1}, 1},
        {{job = 7}, 7},            -- proto3 enums are open: unknown numbers are kept
    }
    for _, c in ipairs(cases) do T.eq(pb.decode("game.Player", pb.encode("game.Player", c[1])).job, c[2]) end
    T.eq(pb.decode("game.Player", pb.encode("game.Player", {jobs = {"WARRIOR", 2}})).jobs, {1, 2})
    T.raises(pb.encode, "no value named 'PRIEST' in game.Job", "game.Player", {job = "PRIEST"})
    T.raises(pb.encode, "no value 5 in common.Color", "common.Header", {seq = 1, color = 5})
end

function tests.oneof_members()
    T.eq(pb.decode("game.Player", pb.encode("game.Player", {player_name = "bob"})), with(emptyPlayer(), {player_name = "bob"}))
    T.raises(pb.encode, "of oneof 'target'", "game.Player", {npc = 1, player_name = "bob"})
end

function tests.maps_encode_deterministically()
    local a, b = {}, {}
    for i = 1, 50 do a["k" .. i] = i end
    for i = 50, 1, -1 do b["k" .. i] = i end
    local ea, eb = pb.encode("game.Player", {attrs = a}), pb.encode("game.Player", {attrs = b})
    T.eq(ea, eb, "same content, same bytes")
    T.eq(pb.decode("game.Player", ea).attrs, a)
end

function tests.wrong_field_values_raise()
    local cases = {
        {{id = 2147483648}, "field 'id' expects an int32 integer, got 2147483648 (out of range)"},
        {{id = 1.5}, "field 'id' expects an int32 integer, got a number with a fraction"},
        {{id = "1"}, "field 'id' expects an int32 integer, got string"},
        {{level = -1}, "field 'level' expects a uint32 integer"},
        {{online = 1}, "field 'online' expects a boolean, got number"},
        {{name = 5}, "field 'name' expects a string, got number"},
        {{name = "\xff"}, "field 'name' expects UTF-8 text"},
        {{speed = 1e39}, "field 'speed' expects a number in float range"},
        {{x = "0"}, "field 'x' expects a number, got string"},
        {{items = 5}, "field 'items' expects a list, got number"},
        {{items = {{id = 1}, extra = 2}}, "field 'items' expects a list (keys 1..n only)"},
        {{items = {{id = "x"}}}, "field 'items[1].id' expects an int32 integer, got string"},
        {{items = {5}}, "field 'items[1]' expects a table for game.Item, got number"},
        {{attrs = {[1] = 2}}, "field 'attrs[1]' expects a string, got number"},
        {{attrs = {a = "b"}}, "field 'attrs[a]' expects an int32 integer, got string"},
        {{slots = {x = {}}}, "field 'slots[x]' expects an int32 integer, got string"},
        {{pos = 1}, "field 'pos' expects a table for common.Vec2, got number"},
        {{nope = 1}, "has unknown field 'nope' of game.Player"},
        {{[1] = 1}, "has a key of type number"},
        {{header = {}}, "lacks required fields: header.seq"},
    }
    for i, c in ipairs(cases) do
        local err = T.raises(pb.encode, c[2], "game.Player", c[1])
        T.truthy(err:find("pb.encode: ", 1, true), "case " .. i .. ": " .. err)
    end
    T.raises(pb.encode, "table expected", "game.Player", "x")
end

function tests.bad_bytes_and_types_raise()
    T.raises(pb.decode, "pb.decode: the bytes do not parse as game.Player", "game.Player", "\xff\xff\xff")
    T.raises(pb.decode, "the bytes do not parse", "game.Player", "\x52\x05ab")    -- truncated string
    T.raises(pb.decode, "the bytes do not parse", "game.Player", "\x52\x02\xff\xfe")  -- name not UTF-8
    T.raises(pb.decode, "lacks required fields: seq", "common.Header", "")
    T.raises(pb.encode, "pb.encode: unknown message type 'game.Nope'", "game.Nope", {})
    T.raises(pb.decode, "pb.decode: unknown message type 'Item'", "Item", "")
    T.raises(pb.decode, "string expected, got number", "game.Item", 5)
    T.eq(pb.decode(".game.Item", ""), {id = 0, count = 0}, "a leading dot is allowed")
end

function tests.nesting_is_limited()
    local function chain(n)
        local top = {value = 1}
        local t = top
        for i = 2, n do t.next = {value = i}; t = t.next end
        return top
    end
    local bytes = pb.encode("common.Node", chain(100))
    local back = pb.decode("common.Node", bytes)
    local depth, t = 0, back
    while t do depth = depth + 1; t = t.next end
    T.eq(depth, 100)
    T.raises(pb.encode, "nests deeper than 100 messages", "common.Node", chain(101))
    local cyclic = {value = 1}
    cyclic.next = cyclic
    T.raises(pb.encode, "a cyclic table?", "common.Node", cyclic)
end

function tests.load_is_all_or_nothing()
    local p = freshPb()
    local ok, err = p.load(pbsets.game)
    T.isnil(ok)
    T.truthy(err:find("pb.load: ", 1, true) and err:find("common.proto", 1, true), err)
    T.raises(p.encode, "unknown message type 'game.Item'", "game.Item", {})
    T.raises(p.encode, "unknown message type 'common.Vec2'", "common.Vec2", {})

    T.eq(p.load(pbsets.common), true)
    T.eq(p.load(pbsets.game), true, "the import is there now; the well-known timestamp type always is")
    T.eq(p.load(pbsets.full), true, "loading the same files again is fine")
    T.eq(p.decode("game.Item", "\x08\x01"), {id = 1, count = 0})

    local cases = {
        {"\xff\xff", "not a serialized FileDescriptorSet"},
        -- FileDescriptorSet{file = {name = "common.proto", package = "other"}}: the name is taken.
        {"\x0a\x15\x0a\x0ccommon.proto\x12\x05other", "file 'common.proto' is already loaded with other content"},
        -- A file without a name.
        {"\x0a\x02\x12\x00", "has no name"},
    }
    for _, c in ipairs(cases) do
        local okc, errc = p.load(c[1])
        T.isnil(okc)
        T.truthy(errc:find(c[2], 1, true), errc)
    end
    T.eq(p.decode("common.Vec2", "\x08\x01"), {x = -1}, "a failed load changes nothing")
    T.raises(p.load, "string expected, got no value")
    T.raises(p.load, "string expected, got table", {})
end

function tests.module_instances_are_independent()
    local p = freshPb()
    T.raises(p.decode, "unknown message type", "game.Item", "")
    T.eq(pb.decode("game.Item", ""), {id = 0, count = 0}, "the first instance keeps its types")
end

return T.run(tests)
