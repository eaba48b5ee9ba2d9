#pragma once
// The client's modal message box over a dialog template handed in through UIGameObject: a title, a message and
// one or two buttons, each optionally running a callback. A click closes the dialog (answer index, hidden,
// listeners removed) before it runs the callback, so a callback may open the next dialog. Main thread only.
//
//   qirn::UINoticeTip::Instance()->SetUIGameObject(dialog);
//   qirn::UINoticeTip::Instance()->ShowOneButtonTip(title, msg, "重试", [] { ... });
//   co_await qirn::UINoticeTip::WaitForResponse();   // then read LastClickIndex()
#include <functional>
#include <string>

#include "client/core/utility/ComponentSingleton.h"
#include "client/launch/BlockRaycastLayer.h"
#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace qirn {

class UINoticeTip : public ComponentSingleton<UINoticeTip> {
public:
    static constexpr const char* ClassName = "UINoticeTip";
    using Callback = std::function<void()>;

    // Registers "qirn.UINoticeTip"; idempotent.
    static void RegisterType();

    engine::SceneObject* GetUIGameObject() const { return go.Get(); }
    void SetUIGameObject(engine::SceneObject* value);
    // -1 from each show until its click; then the clicked button's index. Process-wide.
    static int LastClickIndex() { return lastClickIndex; }
    // Tests start from a clean answer.
    static void ResetLastClickIndex() { lastClickIndex = -1; }
    bool IsShowing() const { return m_isShowing; }

    void InitGo(engine::SceneObject* dialog);
    void ResetView(bool isShow);
    void ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                          Callback callback);
    void ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                          const std::string& btnText2, Callback callback1, Callback callback2);
    void BindCallback(int index, engine::Button* button, Callback callback);
    void SetBlockGOActive(bool value);
    void HideTip();
    // Ends on the first frame on which LastClickIndex is not -1 (at once when it is not -1 already).
    static engine::Routine WaitForResponse();
    void Dispose() override;
    void OnDestroy() override;

private:
    bool BeginShow();
    void OnButtonClick(int index, const Callback& callback);
    void HideButtonsAndUnbind();

    static inline int lastClickIndex = -1;

    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> noticeText;
    engine::Ref<engine::Text> buttonOneText;
    engine::Ref<engine::Text> buttonTwoText;
    engine::Ref<engine::SceneObject> buttonOneGo;
    engine::Ref<engine::SceneObject> buttonTwoGo;
    engine::Ref<engine::Button> buttonOne;
    engine::Ref<engine::Button> buttonTwo;
    BlockRaycastLayer blockRaycastLayer;
    bool m_isShowing = false;
};

}  // namespace qirn
