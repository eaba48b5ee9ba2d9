-- GameUtility's picking and indicator meshes from Lua: a tap on a unit, the ground under a point, the builders.
local T = require("assert")
local G = velko.GameUtility
local SO = engine.SceneObject
local V2, V3 = engine.Vector2, engine.Vector3
local tests = {}

function tests.a_tap_on_a_unit_gives_its_index()
    local eye = SO("Eye")
    eye.transform.position = V3(0, 0, -10)
    local camera = eye:AddComponent("engine.Camera")
    local unit = SO("-3")
    unit.layer = 9
    unit:AddComponent("engine.BoxCollider").size = V3(2, 2, 2)
    local e = engine.PointerEventData()
    T.int(G.TouchWujiangIndex(9, camera, e), 0, "no tap yet")
    local w, h = engine.Screen.width, engine.Screen.height
    host.Tap(w / 2, h / 2)
    T.int(G.TouchWujiangIndex(9, camera, e), -3)
    T.int(G.TouchWujiangIndex(9, nil, e), 0)
    T.int(G.TouchWujiangIndex(9, camera, nil), 0)
    T.falsy(G.CheckGuiRaycastObjects(e), "no event system")
    T.falsy(G.CheckGuiRaycastObjects(nil))

    T.raises(function() G.ScreenPos2TerrainPos(V2(1, 1), "Water") end, "no main camera")
    eye.tag = "MainCamera"
    T.eq(G.ScreenPos2TerrainPos(V2(w / 2, h / 2), "NoSuchLayer"), V3(-1000, -1000, -1000))
    unit.layer = engine.LayerMask.NameToLayer("Water")
    T.near(G.ScreenPos2TerrainPos(V2(w / 2, h / 2), "Water").z, -1, 1e-4)
end

function tests.indicator_builders()
    local parent = SO("Parent")
    parent.transform.localScale = V3(2, 2, 2)
    local line = G.CreateLine(parent.transform, nil, 8)
    T.eq(line.sceneObject.name, "Line")
    T.int(line.childCount, 3)
    T.eq(line:GetChild(1).sceneObject.name, "Part2")
    T.int(line:GetChild(1).sceneObject.layer, 8)
    T.int(line.sceneObject.layer, 0)
    T.near(line.lossyScale.x, 1, 1e-6)
    local ring = G.CreateRingSector(nil, nil, 0)
    T.int(#ring, 2)
    T.eq({ring[1].sceneObject.name, ring[2].sceneObject.name}, {"RingSector", "Part1"})
    T.eq(G.CreateRange(nil, nil, 0):GetChild(0).sceneObject.name, "RangePart1")
    local quad = G.CreateMeshGo("Quad", {V3(0, 0, 0), V3(0, 0, 1), V3(1, 0, 1), V3(1, 0, 0)},
                                {V2(0, 0), V2(0, 1), V2(1, 1), V2(1, 0)}, nil, 4)
    T.int(quad.layer, 4)
    T.raises(function() G.CreateMeshGo("Bad", {V3(0, 0, 0), V3(0, 0, 1), V3(1, 0, 1)}, {V2(0, 0), V2(0, 1), V2(1, 1)}, nil, 0) end,
             "at least 4 vertices")
    T.raises(function() G.CreateCircle(nil, nil, 40) end, "layer must be 0 to 31")
end

return T.run(tests)
