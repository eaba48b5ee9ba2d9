-- File and folder helpers from Lua, in the host's temporary folder: fixed answers for empty and nil paths,
-- round trips, one report per failure, listings, and downloads written through the Safe helpers.
local T = require("assert")
local G = velko.GameUtility
local tests = {}

local function path(rel) return host.tempDir .. "/" .. rel end
local function sorted(list) table.sort(list) return list end

function tests.empty_and_nil_paths_get_fixed_answers_and_no_report()
    host.ResetLogger()
    local cases = {
        {"SafeWriteAllBytes", function() return G.SafeWriteAllBytes(nil, "x") end, false},
        {"SafeWriteAllLines", function() return G.SafeWriteAllLines("", {"x"}) end, false},
        {"SafeWriteAllText", function() return G.SafeWriteAllText(nil, "x") end, false},
        {"SafeWriteAllBytesForDecode", function() return G.SafeWriteAllBytesForDecode("", "x") end, ""},
        {"SafeReadAllBytes", function() return G.SafeReadAllBytes(nil) end, nil},
        {"SafeReadAllLines", function() return G.SafeReadAllLines("") end, nil},
        {"SafeReadAllText missing", function() return G.SafeReadAllText(path("missing.txt")) end, nil},
        {"SafeClearDir", function() return G.SafeClearDir(nil) end, true},
        {"SafeDeleteDir", function() return G.SafeDeleteDir("") end, true},
        {"SafeDeleteFile", function() return G.SafeDeleteFile(nil) end, true},
        {"SafeRenameFile", function() return G.SafeRenameFile(nil, path("x")) end, false},
        {"SafeRenameFile missing", function() return G.SafeRenameFile(path("missing"), path("x")) end, true},
        {"SafeCopyFile", function() return G.SafeCopyFile("", path("x")) end, false},
        {"SafeCopyFile missing", function() return G.SafeCopyFile(path("missing"), path("x")) end, false},
        {"GetSpecifyFilesInFolder", function() return G.GetSpecifyFilesInFolder(nil) end, nil},
        {"GetAllFilesInFolder", function() return G.GetAllFilesInFolder("") end, nil},
    }
    for _, c in ipairs(cases) do T.eq(c[2](), c[3], c[1]) end
    G.CheckFileAndCreateDirWhenNeeded(nil)
    G.CheckDirAndCreateWhenNeeded("")
    T.eq(host.QueuedLines(), {})
    T.isnil(G.SafeReadAllBytes(path("x")), "nothing was written or moved")
end

function tests.writes_create_their_folders_and_read_back()
    T.eq(G.SafeWriteAllText(path("a/b/c.txt"), "héllo"), true)
    T.eq(G.SafeReadAllText(path("a/b/c.txt")), "héllo")
    T.eq(G.SafeWriteAllText(path("empty.txt"), nil), true)
    T.eq(G.SafeReadAllText(path("empty.txt")), "")
    T.eq(G.SafeWriteAllBytes(path("bin/x.bytes"), "\0\1\2\255"), true)
    T.eq(G.SafeReadAllBytes(path("bin/x.bytes")), "\0\1\2\255")
    T.eq(G.SafeWriteAllBytesForDecode(path("d/e.bytes"), "ab"), "")
    T.eq(G.SafeWriteAllLines(path("lines.txt"), {"a", "", "b"}), true)
    T.eq(G.SafeReadAllText(path("lines.txt")), "a\n\nb\n")
    G.SafeWriteAllText(path("mixed.txt"), "x\r\ny\rz\n")
    T.eq(G.SafeReadAllLines(path("mixed.txt")), {"x", "y", "z"})
    T.raises(function() G.SafeWriteAllLines(path("l2.txt"), nil) end, "table expected")
end

function tests.failures_report_once_and_answer_neutrally()
    host.ResetLogger()
    G.SafeWriteAllText(path("plain"), "a file where a folder should be")
    T.eq(G.SafeWriteAllText(path("plain/under.txt"), "x"), false)
    T.ne(G.SafeWriteAllBytesForDecode(path("plain/under.bytes"), "x"), "")
    G.SafeWriteAllText(path("target.txt"), "t")
    G.SafeWriteAllText(path("source.txt"), "s")
    T.eq(G.SafeRenameFile(path("source.txt"), path("target.txt")), false)
    T.eq(G.SafeReadAllText(path("target.txt")), "t")
    local lines = host.QueuedLines()
    T.int(#lines, 3)
    local expected = {
        "SafeWriteAllText failed! path = " .. path("plain/under.txt") .. " with err = ",
        "SafeWriteAllBytesForDecode failed! path = " .. path("plain/under.bytes") .. " with err = ",
        "SafeRenameFile failed! path = " .. path("source.txt") .. " with err: ",
    }
    for i, text in ipairs(expected) do T.truthy(lines[i]:find(text, 1, true), lines[i]) end
end

function tests.listings_by_extension_and_by_pattern()
    local d = path("list")
    for _, name in ipairs({"a.TXT", "b.md", "c", "sub/d.txt"}) do G.SafeWriteAllText(d .. "/" .. name, "") end
    local all = {d .. "/a.TXT", d .. "/b.md", d .. "/c", d .. "/sub/d.txt"}
    T.eq(sorted(G.GetSpecifyFilesInFolder(d)), all)
    T.eq(sorted(G.GetAllFilesInFolder(d)), all)
    T.eq(sorted(G.GetSpecifyFilesInFolder(d, {".txt"})), {d .. "/a.TXT", d .. "/sub/d.txt"})
    T.eq(sorted(G.GetSpecifyFilesInFolder(d, {".txt"}, true)), {d .. "/b.md", d .. "/c"})
    T.eq(G.GetSpecifyFilesInFolder(d, {"TXT"}), {})
    T.eq(sorted(G.GetSpecifyFilesInFolder(d, "*.*")), all)
    T.eq(G.GetSpecifyFilesInFolder(d, "?.md"), {d .. "/b.md"})
    T.eq(G.GetAllDirsInFolder(d), {d .. "/sub"})
    T.raises(function() G.GetAllDirsInFolder("") end, "")
    T.raises(function() G.GetAllDirsInFolder(nil) end, "string expected")
end

function tests.paths_and_extensions()
    T.eq(G.FormatToEnginePath("a\\b\\c"), "a/b/c")
    T.eq(G.FormatToSysFilePath("a/b"), "a\\b")
    local cases = {{"x/Y.TXT", ".txt"}, {".bashrc", ".bashrc"}, {"a.", ""}, {"dir.d/file", ""}}
    for _, c in ipairs(cases) do T.eq(G.GetFileExtension(c[1]), c[2], c[1]) end
    T.isnil(G.FullPathToAssetPath("/nowhere/x.png"))
    T.raises(function() G.FormatToEnginePath(nil) end, "string expected")
end

function tests.delete_clear_copy_and_create()
    G.SafeWriteAllText(path("del/x/y.txt"), "y")
    T.eq(G.SafeCopyFile(path("del/x/y.txt"), path("copy/z.txt")), true)
    T.eq(G.SafeReadAllText(path("copy/z.txt")), "y")
    T.eq(G.SafeClearDir(path("del")), true)
    T.eq(G.GetAllFilesInFolder(path("del")), {})
    T.eq(G.SafeDeleteDir(path("del")), true)
    T.eq(G.SafeDeleteDir(path("del")), true)
    T.eq(G.SafeClearDir(path("fresh")), true)
    T.eq(G.GetAllFilesInFolder(path("fresh")), {})
    T.eq(G.SafeDeleteFile(path("copy/z.txt")), true)
    T.isnil(G.SafeReadAllText(path("copy/z.txt")))
    G.CheckDirAndCreateWhenNeeded(path("made/deep"))
    G.CheckFileAndCreateDirWhenNeeded(path("made2/deep/file.txt"))
    T.eq({G.GetAllDirsInFolder(path("made")), G.GetAllDirsInFolder(path("made2"))},
         {{path("made/deep")}, {path("made2/deep")}})
    G.DeleteDirectory(path("made"))
    T.raises(function() G.DeleteDirectory(path("made")) end, "")
end

function tests.downloads_are_written_through_the_safe_helpers()
    G.SafeWriteAllBytes(path("src.txt"), "\239\187\191bom text")
    local www = engine.Download(path("src.txt"))
    T.eq({www.isDone, www.error, www.url}, {true, "", path("src.txt")})
    T.eq(G.SafeWriteWWWBytes(path("www/bytes"), www), true)
    T.eq(G.SafeReadAllBytes(path("www/bytes")), "\239\187\191bom text")
    T.eq(G.SafeWriteWWWText(path("www/text"), www), true)
    T.eq(G.SafeReadAllBytes(path("www/text")), "bom text")
    T.eq(G.SafeWriteWWWBytes(path("www/none"), nil), false)
    T.raises(function() G.SafeWriteWWWText(path("www/none"), nil) end, "")
    T.isnil(G.SafeReadAllBytes(path("www/none")))
end

return T.run(tests)
