/*
 * Keeps the texts in an in-memory map that stays empty until Init runs, so the updater calls Init
 * before it builds a view or dialog.
 */
#include "client/launch/LoadingLanguage.h"

LoadingLanguage& LoadingLanguage::Instance() {
    static LoadingLanguage instance;
    return instance;
}

// Ids are a contract: FirstRunCopy uses 6 to 10, the updater's retry dialog 2 to 4.
void LoadingLanguage::Init() {
    languageDict = {
        {1, "游戏初始化中..."},
        {2, "网络错误"},
        {3, "游戏更新失败，请确认网络已经连接！"},
        {4, "重试"},
        {5, "遇到过不去的关卡可以雇佣好友的协战武将试一试"},
        {6, "正在解压资源，此过程不消耗流量，请确保磁盘空间足够"},
        {7, "解压失败"},
        {8, "请确保磁盘空间足够，错误："},
        {9, "退出"},
        {10, "敌人施放技能时，可用带有眩晕、冰冻、恐惧、击飞等效果的技能打断"},
        {11, "武将每次突破，都会随机选择一个技能提升等级"},
        {12, "武将处于被控制状态时，无法施放技能"},
        {13, "尝试给武将搭配不同的命签、坐骑、神兵，组合出不一样的武将特性"},
        {14, "每消耗1体力就可以获得1点主公经验"},
    };
}

std::string LoadingLanguage::GetLanguage(int id) const {
    const auto it = languageDict.find(id);  // never operator[]: it would insert
    return it == languageDict.end() ? std::string() : it->second;
}
