#pragma once
// A button for every function of the Lua test module "GameTest/GameTestMain": once the game has started, the
// first GUI pass loads the module through the Lua host and keeps its functions; the buttons stand in rows of
// screen width / 100, each 100 by 50, and a press calls its function with no arguments.

#include <map>
#include <string>
#include <vector>

#include "engine/lua/LuaRef.h"
#include "engine/scene/Component.h"

namespace velko {

class LuaTest : public engine::Behaviour {
public:
    static constexpr int ButtonWidth = 100;
    static constexpr int ButtonHeight = 50;
    static void RegisterType();
    void OnCreate() override;
    void OnDestroy() override;

    bool init = false;
    std::vector<std::string> nameList;
    std::map<std::string, engine::LuaRef> funcDic;

private:
    void OnGUI();
    void Init();
};

}  // namespace velko
