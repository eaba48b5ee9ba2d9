-- What scripts get from the VM: no file loading, text chunks only, require through preload and the loaders.
local T = require("assert")
local tests = {}

function tests.file_loading_functions_are_gone()
    T.isnil(dofile)
    T.isnil(loadfile)
    T.isnil(package.loadlib)
    T.eq(#package.searchers, 2)
end

function tests.load_accepts_text_only()
    local f = load("return 1 + 1")
    T.eq(f(), 2)
    local binary = string.dump(function() return 1 end)
    for _, mode in ipairs({"b", "bt", "t"}) do
        local fn, err = load(binary, "bin", mode)
        T.isnil(fn, "mode " .. mode)
        T.truthy(err:find("attempt to load a binary chunk", 1, true), err)
    end
    local env = {x = 5}
    T.eq(load("return x", "withenv", "t", env)(), 5)
    T.eq(load("return 3", "noenv")(), 3)
end

function tests.require_uses_the_loaders()
    local m = require("fixtures.module")
    T.eq(m.name, "fixtures.module")
    T.same(require("fixtures.module"), m)
    T.raises(function() require("fixtures.missing") end, "no custom loader has 'fixtures.missing'")
end

function tests.loader_chunk_names_show_in_errors()
    local err = T.raises(function() require("fixtures.broken") end, "fixtures/broken.lua:2:")
    T.truthy(err:find("error loading module 'fixtures.broken'", 1, true), err)
end

return T.run(tests)
