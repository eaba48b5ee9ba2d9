/*
 * Loads a Lua test module once the game has started and shows a button for each function in its
 * table. Loading is triggered from the drawer, which polls the Lua manager until the game is up.
 * The sorted name list fixes the button order, and the map finds the function for a pressed name.
 * Until loading succeeds the list is empty and no button appears.
 */
#include "client/devtools/LuaTest.h"

#include <algorithm>
#include <exception>

#include "client/luahost/LuaManager.h"
#include "engine/base/Debug.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DebugGui.h"

namespace velko {

void LuaTest::RegisterType() { engine::ComponentRegistry::Register<LuaTest>("velko.LuaTest").TemplateOnly(); }

void LuaTest::OnCreate() {
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

// Lets go of the Lua functions at destruction instead of holding them until the object's memory is
// freed.
void LuaTest::OnDestroy() { funcDic.clear(); }

void LuaTest::Init() {
    // Set before the load, so a failed attempt is not repeated at every GUI pass.
    init = true;
    qirn::LuaManager* manager = qirn::LuaManager::Live();
    manager->SafeDoString("GameTestMain = require \"GameTest/GameTestMain\"");
    const engine::LuaEnv* env = manager->GetLuaEnv();
    if (!env) return;
    for (auto& [name, function] : env->TableFunctions(env->GlobalRef("GameTestMain"))) {
        nameList.push_back(name);
        funcDic[name] = std::move(function);
    }
    // Lua gives no fixed order for a table's keys; sorting keeps the buttons in the same places.
    std::sort(nameList.begin(), nameList.end());
}

void LuaTest::OnGUI() {
    using engine::DebugGui;
    if (!init) {
        const qirn::LuaManager* manager = qirn::LuaManager::Live();
        if (manager && manager->HasGameStart()) Init();
    }
    const int perRow = engine::Screen::Width() / ButtonWidth;
    if (perRow <= 0) return;  // narrower than one button
    const int count = static_cast<int>(nameList.size());
    // Rounds up: 7 names at 3 per row make (7 + 2) / 3 = 3 rows, and the min below ends the last
    // row after one button.
    const int rows = (count + perRow - 1) / perRow;
    DebugGui::BeginVertical();
    DebugGui::Space(60);
    for (int row = 0; row < rows; ++row) {
        DebugGui::BeginHorizontal();
        for (int i = row * perRow; i < std::min(count, (row + 1) * perRow); ++i) {
            const std::string& name = nameList[static_cast<std::size_t>(i)];
            const bool pressed = DebugGui::Button(name, {DebugGui::MinWidth(ButtonWidth), DebugGui::MaxWidth(ButtonWidth),
                                                         DebugGui::MinHeight(ButtonHeight), DebugGui::MaxHeight(ButtonHeight)});
            if (!pressed) continue;
            // An error in a test is logged here, so the loop goes on and the layout groups opened
            // above still get closed.
            try {
                funcDic[name].Call<void>();
            } catch (const std::exception& e) {
                engine::Debug::LogError("LuaTest " + name + ": " + e.what());
            }
        }
        DebugGui::EndHorizontal();
    }
    DebugGui::EndVertical();
}

}  // namespace velko
