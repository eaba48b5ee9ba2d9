/*
 * Finds the parts of a dialog template, fills them for each notice and turns a button click into
 * an answer index plus an optional callback. A template must be set before a show; the show clears
 * the last answer and the old listeners, then switches on and binds the buttons it needs. The
 * answer is static, so WaitForResponse can poll it without holding the component.
 */
#include "client/launch/UINoticeTip.h"

#include <utility>

#include "client/core/logging/Logger.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qirn {

namespace {

engine::SceneObject* ChildObject(engine::SceneObject* root, const char* path) {
    engine::Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetSceneObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::SceneObject* root, const char* path) {
    engine::SceneObject* o = ChildObject(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}

// An answer left from an earlier notice ends the wait at once, so the wait has to start after the
// show that resets it to -1.
engine::Routine WaitForAnswer() {
    if (UINoticeTip::LastClickIndex() != -1) co_return;
    engine::WaitUntil answered{[] { return UINoticeTip::LastClickIndex() != -1; }};
    co_await answered;
}

}  // namespace

void UINoticeTip::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UINoticeTip>("qirn.UINoticeTip");
        return true;
    }();
    (void)registered;
}

// Setting the same dialog again returns early, because InitGo would strip the listeners of a
// notice still on screen.
void UINoticeTip::SetUIGameObject(engine::SceneObject* value) {
    if (go.Get() == value) return;
    go = value;
    if (value) InitGo(value);
}

void UINoticeTip::InitGo(engine::SceneObject* dialog) {
    if (!dialog) return;
    titleText = ChildComponent<engine::Text>(dialog, "BgRoot/titleText");
    noticeText = ChildComponent<engine::Text>(dialog, "BgRoot/ContentRoot/msgText");
    buttonOneText = ChildComponent<engine::Text>(dialog, "BgRoot/ContentRoot/btnGrid/One_BTN/ButtonOneText");
    buttonTwoText = ChildComponent<engine::Text>(dialog, "BgRoot/ContentRoot/btnGrid/Two_BTN/ButtonTwoText");
    buttonOneGo = ChildObject(dialog, "BgRoot/ContentRoot/btnGrid/One_BTN");
    buttonTwoGo = ChildObject(dialog, "BgRoot/ContentRoot/btnGrid/Two_BTN");
    buttonOne = ChildComponent<engine::Button>(dialog, "BgRoot/ContentRoot/btnGrid/One_BTN");
    buttonTwo = ChildComponent<engine::Button>(dialog, "BgRoot/ContentRoot/btnGrid/Two_BTN");
    // m_isShowing starts false, so a template handed in before the first notice is hidden here.
    ResetView(m_isShowing);
}

// Without this a one-button notice after a two-button one could keep the first button visible, and
// callbacks of earlier notices would still run on a click.
void UINoticeTip::HideButtonsAndUnbind() {
    if (engine::SceneObject* b = buttonOneGo.Get()) b->SetActive(false);
    if (engine::SceneObject* b = buttonTwoGo.Get()) b->SetActive(false);
    if (engine::Button* b = buttonOne.Get()) b->onClick.RemoveAllListeners();
    if (engine::Button* b = buttonTwo.Get()) b->onClick.RemoveAllListeners();
}

void UINoticeTip::ResetView(bool isShow) {
    m_isShowing = isShow;
    // Only a show resets the answer: hiding after a click on the second of two buttons leaves the
    // 1 in place for the waiter to read.
    if (isShow) lastClickIndex = -1;
    if (engine::SceneObject* dialog = go.Get()) {
        dialog->SetActive(isShow);
        HideButtonsAndUnbind();
    }
}

bool UINoticeTip::BeginShow() {
    if (!go.Get()) {
        velko::Logger::LogError("You should set UIGameObject first!");
        return false;
    }
    SetBlockGOActive(false);
    // ResetView hides both buttons, so the show methods may switch theirs on only after BeginShow
    // has returned.
    ResetView(true);
    return true;
}

void UINoticeTip::ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                                   Callback callback) {
    if (!BeginShow()) return;
    // The single button takes the second slot.
    if (engine::SceneObject* b = buttonTwoGo.Get()) b->SetActive(true);
    if (engine::Text* t = titleText.Get()) t->SetText(title);
    if (engine::Text* t = noticeText.Get()) t->SetText(content);
    if (engine::Text* t = buttonTwoText.Get()) t->SetText(btnText);
    // The index is 0 although the button sits in the second slot: the answer counts the buttons
    // shown, not the slots.
    BindCallback(0, buttonTwo.Get(), std::move(callback));
}

void UINoticeTip::ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                                   const std::string& btnText2, Callback callback1, Callback callback2) {
    if (!BeginShow()) return;
    if (engine::SceneObject* b = buttonOneGo.Get()) b->SetActive(true);
    if (engine::SceneObject* b = buttonTwoGo.Get()) b->SetActive(true);
    if (engine::Text* t = titleText.Get()) t->SetText(title);
    if (engine::Text* t = noticeText.Get()) t->SetText(content);
    if (engine::Text* t = buttonOneText.Get()) t->SetText(btnText1);
    if (engine::Text* t = buttonTwoText.Get()) t->SetText(btnText2);
    BindCallback(0, buttonOne.Get(), std::move(callback1));
    BindCallback(1, buttonTwo.Get(), std::move(callback2));
}

void UINoticeTip::BindCallback(int index, engine::Button* button, Callback callback) {
    if (!button) return;
    // A Ref, not this: the dialog template may outlive the component.
    engine::Ref<UINoticeTip> self(this);
    // An empty callback is bound as well, since the click must still store the answer and close
    // the dialog.
    button->onClick.AddListener([self, index, callback = std::move(callback)] {
        if (UINoticeTip* tip = self.Get()) tip->OnButtonClick(index, callback);
    });
}

void UINoticeTip::OnButtonClick(int index, const Callback& callback) {
    // Removing the listeners below destroys the closure that holds `callback`; keep a copy.
    const Callback run = callback;
    lastClickIndex = index;
    SetBlockGOActive(true);
    ResetView(false);
    // A callback that shows another notice puts the answer back to -1, so a routine that polls
    // once per frame goes on to wait for that next notice.
    if (run) run();
}

void UINoticeTip::SetBlockGOActive(bool value) { blockRaycastLayer.SetActive(value); }

void UINoticeTip::HideTip() {
    if (engine::SceneObject* dialog = go.Get()) dialog->SetActive(false);
}

engine::Routine UINoticeTip::WaitForResponse() { return WaitForAnswer(); }

// Takes the dialog down together with the component, unlike OnDestroy, which only unbinds the
// buttons.
void UINoticeTip::Dispose() {
    if (engine::SceneObject* dialog = go.Get()) engine::Destroy(dialog);
    ComponentSingleton<UINoticeTip>::Dispose();
}

void UINoticeTip::OnDestroy() {
    // The dialog may outlive this component: leave no listener bound to it.
    if (engine::Button* b = buttonOne.Get()) b->onClick.RemoveAllListeners();
    if (engine::Button* b = buttonTwo.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace qirn
