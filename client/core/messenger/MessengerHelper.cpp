#include "client/core/messenger/MessengerHelper.h"

#include "client/core/messenger/Messenger.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

namespace velko {

namespace {
engine::Ref<MessengerHelper>& Helper() {
    static engine::Ref<MessengerHelper> helper;
    return helper;
}
}  // namespace

void MessengerHelper::EnsureCreated() {
    engine::Ref<MessengerHelper>& helper = Helper();
    if (helper && !helper->IsPendingDestroy()) return;
    if (!engine::Player::TryCurrent()) return;  // no scene to live in yet; made on the next use under a player
    engine::SceneObject* object = engine::SceneObject::Create(ClassName);
    helper = object->AddComponent<MessengerHelper>();
}

void MessengerHelper::OnCreate() { engine::DontDestroyOnLoad(GetSceneObject()); }

void MessengerHelper::OnSceneLoaded(const engine::Scene&) { Messenger::Cleanup(); }

}  // namespace velko
