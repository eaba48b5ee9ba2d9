-- Engine objects: identity, destroyed objects, engine.IsNull, inheritance, dynamic types, extension methods,
-- handles as properties.
local T = require("assert")
local tests = {}

function tests.one_userdata_per_object()
    local a = world:Make("a")
    T.same(world:Find("a"), a)
    local set = {[a] = true}
    T.truthy(set[world:Find("a")])
    T.ne(world:Make("b"), a)
end

function tests.engine_members_follow_the_engine_casing()
    local n = world:Make("named")
    T.eq(n.name, "named")
    n.name = "renamed"
    T.same(world:Find("renamed"), n)
    T.type(n:GetInstanceID(), "number")
    T.eq(tostring(n), "renamed (test.Node)")
end

function tests.destroyed_objects_raise_on_any_access()
    local cases = {
        function(n) return n.name end,
        function(n) n.name = "x" end,
        function(n) return n:Kind() end,
        function(n) return n.Kind end,
        function(n) return world:Destroy(n) end,
    }
    for i, access in ipairs(cases) do
        local n = world:Make("doomed" .. i)
        T.falsy(engine.IsNull(n))
        world:Destroy(n)
        T.truthy(engine.IsNull(n), "IsNull after destroy")
        T.raises(access, "object destroyed", n)
    end
end

function tests.marked_destroyed_objects_read_as_destroyed_too()
    local n = world:Make("marked")
    world:MarkDestroyed(n)
    T.truthy(engine.IsNull(n))
    T.raises(function() return n.name end, "object destroyed")
    T.isnil(world:Find("marked"), "a destroyed object pushes as nil")
end

function tests.is_null_of_other_values()
    T.truthy(engine.IsNull(nil))
    T.truthy(engine.IsNull())
    T.falsy(engine.IsNull(0))
    T.falsy(engine.IsNull({}))
    T.falsy(engine.IsNull(engine.Vector3()))
end

function tests.base_members_reachable_on_derived_objects()
    local leaf = world:MakeLeaf("l1")
    T.eq(leaf:Kind(), "leaf")           -- virtual call through the base binding
    T.eq(leaf:LeafOnly(), "leaf l1")
    T.eq(leaf.name, "l1")               -- engine.Object's property, two levels up
    T.eq(test.Leaf.Family(), "nodes")   -- a base static through the derived class
end

function tests.objects_are_pushed_as_their_dynamic_type()
    -- Make returns a Node*; a Leaf behind it shows its Leaf members.
    local leaf = world:Make("l2", "leaf")
    T.eq(tostring(leaf), "l2 (test.Leaf)")
    T.eq(leaf:LeafOnly(), "leaf l2")
    -- Hidden is not registered: it shows as the nearest registered class, Leaf.
    local hidden = world:Make("h", "hidden")
    T.eq(tostring(hidden), "h (test.Leaf)")
    T.eq(hidden:Kind(), "hidden")
    -- A plain Node has no Leaf members.
    local node = world:Make("n")
    T.raises(function() return node:LeafOnly() end, "unknown member 'LeafOnly' of test.Node")
end

function tests.wrong_class_arguments_are_named()
    local node = world:Make("n2")
    local leaf = world:MakeLeaf("l3")
    T.raises(function() leaf.parent = velko.Counter() end, "test.Node expected, got velko.Counter")
    T.raises(function() return test.Leaf.LeafOnly(node) end, "unknown static member")
    local leafOnly = leaf.LeafOnly
    T.raises(leafOnly, "bad self for 'test.Leaf.LeafOnly' (test.Leaf expected, got test.Node)", node)
end

function tests.handles_read_as_nil_once_destroyed()
    local parent = world:Make("p")
    local leaf = world:MakeLeaf("child")
    T.isnil(leaf.parent)
    leaf.parent = parent
    T.same(leaf.parent, parent)
    world:Destroy(parent)
    T.isnil(leaf.parent)
    leaf.parent = nil
    T.isnil(leaf.parent)
end

function tests.extension_methods_from_another_module()
    local leaf = world:MakeLeaf("ext")
    T.eq(leaf:Shout(), "ext!")          -- added to test.Node after test.Leaf was registered
    T.eq(world:Make("ext2"):Shout(), "ext2!")
end

function tests.metatables_are_protected()
    T.eq(getmetatable(world:Make("m")), "bound object")
end

return T.run(tests)
