// The Lua face of the shipped player: a VM built as the player builds it offers exactly the checked-in member
// list (tests/client/launch_luaface/lua_face.txt), and the README's reference is the one printed from it.
// After a deliberate change of the face: bash scripts/lua-reference.sh rewrites both.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/luaface/LuaFace.h"
#include "engine/lua/LuaEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Compares the members that the player's Lua VM offers with a checked-in list, and the README's
// reference with the text generated from the same catalog. Both sides of the list comparison
// become sets of lines, so order and duplicates do not matter; blank lines and lines starting with
// # are skipped in the file.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
}

std::string ListFile() { return (testsupport::SourceDir() / "tests/client/launch_luaface/lua_face.txt").string(); }

TEST(PlayerLuaFace, OffersExactlyTheCheckedInMembers) {
    std::set<std::string> actual;
    for (const auto& e : luaface::PlayerCatalog()) actual.insert(e.Line());
    const std::set<std::string> expected = Lines(testsupport::ReadFile(ListFile()));
    // Stops here with one clear message; otherwise a list that cannot be read would print nearly
    // the whole catalog as extra members.
    ASSERT_GT(expected.size(), 100u) << "the member list is missing or nearly empty: " << ListFile();
    std::string missing;
    // The sets are compared in both directions, and a line holds name, kind and value. If
    // "Networks.SOCKSTAT.CONNECTED value 2" became value 3, the old line would show up as missing
    // and the new one as extra.
    for (const std::string& line : expected)
        if (!actual.count(line)) missing += "  " + line + "\n";
    std::string extra;
    for (const std::string& line : actual)
        if (!expected.count(line)) extra += "  " + line + "\n";
    EXPECT_EQ(missing, "") << "in the list but not in the player's VM (left out, renamed or of another kind)";
    EXPECT_EQ(extra, "") << "in the player's VM but not in the list";
}

// The names the TCP client, the Lua helpers and the manifest must offer, by kind: a few lines of the list that
// a regenerated list must keep.
TEST(PlayerLuaFace, KeepsTheNamesGamesCallByKind) {
    std::set<std::string> actual;
    for (const auto& e : luaface::PlayerCatalog()) actual.insert(e.Line());
    // These lines are checked against the VM, not the file, so rewriting the list cannot hide a
    // lost name. The kind counts too: a property going from rw to r fails.
    for (const char* line : {
             "Networks.KtTcpNetwork class",
             "Networks.KtTcpNetwork.New ctor",
             "Networks.KtTcpNetwork.UpdateNetwork method",
             "Networks.KtTcpNetwork.OnConnect property rw",
             "Networks.KtTcpNetwork.ClientSocket property r",
             "Networks.SOCKSTAT.CONNECTED value 2",
             "Networks.ESocketError.ERROR_7 value -7",
             "Networks.KtSemaphore.ProduceResrouce method",
             "Networks.MessageQueue.MoveTo method",
             "velko.IPv6SupportMidleware.getIPType static",
             "velko.CoroutineRunner class engine.Behaviour",
             "velko.CoroutineRunner.YieldAndCallback method",
             "qirn.LuaManager class engine.Behaviour",
             "qirn.SDKHelper class engine.Behaviour",
             "engine.SceneObject.AddMissingComponent method",
             "velko.LuaHelper.AddMissingComponent static",
             "velko.LuaMessenger.MessageNameTypeMap static-property rw",
             "AssetBundles.Manifest.Length property r",
             "AssetBundles.Manifest.CompareTo method",
             "engine.Routine.isDone property r",
             "rapidjson.decode function",
         }) {
        EXPECT_TRUE(actual.count(line)) << line;
    }
}

TEST(PlayerLuaFace, ReadmeReferenceIsCurrent) {
    const std::string readme = testsupport::ReadFile(testsupport::SourceDir() / "README.md");
    // Puts the fresh reference into the README's own text. If the reference is current, this
    // changes nothing, and the text outside the markers cannot cause a difference.
    const std::string current = luaface::ReplaceReference(readme, luaface::ReferenceMarkdown(luaface::PlayerCatalog()));
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts in full.
    EXPECT_TRUE(readme == current) << "README.md's Lua reference is out of date: run bash scripts/lua-reference.sh";
}

TEST(PlayerLuaFace, ReferenceMarkersAreRequired) {
    EXPECT_THROW(luaface::ReplaceReference("no markers here", "x"), std::runtime_error);
    // Only "old" between the markers gives way to "new"; the markers, their line breaks and the
    // lines a and b stay.
    const std::string doc = std::string("a\n") + luaface::kBeginMarker + "\nold\n" + luaface::kEndMarker + "\nb\n";
    EXPECT_EQ(luaface::ReplaceReference(doc, "new"),
              std::string("a\n") + luaface::kBeginMarker + "\nnew\n" + luaface::kEndMarker + "\nb\n");
}

}  // namespace
