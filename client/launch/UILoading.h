#pragma once
// The loading screen the launcher drives while it starts, copies and downloads: a progress bar, a text line, a
// spinning circle, five backgrounds and a small confirm dialog of its own. A plain object over the loading panel
// "UIRoot/LuanchLayer/UILoading"; it never outlives its use by its listener (the destructor removes it and kills
// the circle's tweens). Main thread only.
//
//   LoadingLanguage::Instance().Init();
//   auto view = std::make_unique<UILoading>(panel, packageName);
//   view->ShowLoadingTips(1);
//   view->SetSliderActive(true);
//   view->ShowNoticeTip(title, msg, btn, [] { ... });
//   view->Update();                                   // once per frame while the first-run copy runs
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "client/launch/BlockRaycastLayer.h"
#include "engine/base/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

class UILoading {
public:
    using Callback = std::function<void()>;

    UILoading(engine::SceneObject* gameObject, std::string packageName);
    virtual ~UILoading();
    UILoading(const UILoading&) = delete;
    UILoading& operator=(const UILoading&) = delete;

    // Review mode (the backgrounds and tips rotate, the bar's fill is black).
    static bool IsChgLoading();

    void ResetView(bool isShow);
    void ShowLoadingTips(int id);
    void Show18Plus();
    virtual void SetSliderActive(bool value);
    virtual void UpdateSliderValue(float value);
    virtual void HideCircleAnimation();
    void SetBlockGOActive(bool value);
    // Does nothing while a notice shows (its callback is not stored either).
    void ShowNoticeTip(const std::string& title, const std::string& content, const std::string& btnText,
                       Callback callback);
    // The confirm button: without a stored callback nothing happens.
    void OnClick();
    // The per-frame step: the review-mode rotation of backgrounds and tips.
    void Update();

    // The circle's tweens, killed by HideCircleAnimation.
    void SetCircleTweeners(engine::TweenHandle colorTweener, engine::TweenHandle fillTweener);

    bool IsNoticeShowing() const { return m_isNoticeShowing; }
    const std::string& PackageName() const { return m_packageName; }

protected:
    void SetSliderShown(bool value);
    void SetSliderNormalizedValue(float value);

private:
    engine::Ref<engine::SceneObject> m_gameObject;
    engine::Ref<engine::Transform> m_transform;
    std::string m_packageName;

    engine::Ref<engine::Slider> m_slider;
    engine::Ref<engine::Text> m_loadingTips;
    engine::Ref<engine::Image> m_circleImage;
    engine::Ref<engine::Image> m_loadingImg;
    engine::Ref<engine::Transform> m_noticeTrans;
    engine::Ref<engine::Text> m_noticeTitleText;
    engine::Ref<engine::Text> m_noticeMsgText;
    engine::Ref<engine::Text> m_confirmBtnText;
    engine::Ref<engine::SceneObject> m_confirmBtnGo;
    engine::Ref<engine::Button> m_confirmButton;
    engine::UIEvent<>::ListenerId m_confirmListener = 0;
    std::array<engine::Ref<engine::SceneObject>, 5> m_bgArray;
    engine::Ref<engine::Transform> m_18plusTrans;
    BlockRaycastLayer m_blockRaycastLayer;

    Callback m_noticeClickCallback;
    bool m_isNoticeShowing = false;

    float m_bgChgTime = 0.0f;
    int m_bgIndex = 0;
    float m_tipsChgTime = 0.0f;
    std::vector<int> m_tipsIDArray{5, 11, 12, 13, 14, 15};
    int m_tipsIndex = 0;

    engine::TweenHandle m_colorTweener;
    engine::TweenHandle m_fillTweener;
};
