#include "client/launch/UILoading.h"

#include <utility>

#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/launch/LoadingLanguage.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kRotateSeconds = 3.0f;
constexpr const char* kBgPaths[5] = {"BgRoot/BG", "BgRoot/BG1", "BgRoot/BG2", "BgRoot/BG3", "BgRoot/BG4"};

engine::Transform* Child(engine::Transform* root, const char* path, bool required) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t && required) velko::Logger::LogError("UILoading: missing part {0} under the loading panel", path);
    return t;
}

template <class T>
T* Part(engine::Transform* root, const char* path) {
    engine::Transform* t = Child(root, path, true);
    if (!t) return nullptr;
    T* c = t->GetSceneObject()->GetComponent<T>();
    if (!c) velko::Logger::LogError("UILoading: part {0} has no {1}", path, engine::TypeOfComponent<T>().GetName());
    return c;
}

}  // namespace

UILoading::UILoading(engine::SceneObject* gameObject, std::string packageName)
    : m_gameObject(gameObject), m_packageName(std::move(packageName)) {
    if (!gameObject) {
        velko::Logger::LogError("UILoading: no loading panel");
    } else {
        engine::Transform* root = gameObject->GetTransform();
        m_transform = root;
        m_slider = Part<engine::Slider>(root, "ContentRoot/SliderBar");
        m_loadingTips = Part<engine::Text>(root, "ContentRoot/LoadingDesc");
        m_circleImage = Part<engine::Image>(root, "ContentRoot/circleImg");
        m_loadingImg = Part<engine::Image>(root, "ContentRoot/SliderBar/Fill Area/Fill");
        engine::Transform* notice = Child(root, "NoticeTipRoot", true);
        m_noticeTrans = notice;
        if (notice) {
            m_noticeTitleText = Part<engine::Text>(notice, "BgRoot/titleText");
            m_noticeMsgText = Part<engine::Text>(notice, "BgRoot/msgText");
            m_confirmBtnText = Part<engine::Text>(notice, "BgRoot/confirmBtn/confirmBtnText");
            if (engine::Transform* btn = Child(notice, "BgRoot/confirmBtn", true)) m_confirmBtnGo = btn->GetSceneObject();
            m_confirmButton = Part<engine::Button>(notice, "BgRoot/confirmBtn");
        }
        for (int i = 0; i < 5; ++i) {
            if (engine::Transform* bg = Child(root, kBgPaths[i], true)) m_bgArray[i] = bg->GetSceneObject();
        }
        m_18plusTrans = Child(root, "BgRoot/eighteen", false);
    }
    if (engine::Button* button = m_confirmButton.Get()) m_confirmListener = button->onClick.AddListener([this] { OnClick(); });
    if (IsChgLoading()) {
        if (engine::Image* fill = m_loadingImg.Get()) fill->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    ResetView(false);
}

UILoading::~UILoading() {
    // The listener captures this object; the button may well outlive it.
    if (engine::Button* button = m_confirmButton.Get()) button->onClick.RemoveListener(m_confirmListener);
    m_colorTweener.Kill();
    m_fillTweener.Kill();
}

bool UILoading::IsChgLoading() { return velko::Setting::isheshen; }

void UILoading::ResetView(bool isShow) {
    m_noticeClickCallback = nullptr;
    m_isNoticeShowing = isShow;
    if (engine::Transform* notice = m_noticeTrans.Get()) notice->GetSceneObject()->SetActive(isShow);
}

void UILoading::ShowLoadingTips(int id) {
    if (engine::Text* tips = m_loadingTips.Get()) tips->SetText(LoadingLanguage::Instance().GetLanguage(id));
}

void UILoading::Show18Plus() {
    if (engine::Transform* badge = m_18plusTrans.Get()) badge->GetSceneObject()->SetActive(true);
}

void UILoading::SetSliderActive(bool value) { SetSliderShown(value); }

void UILoading::UpdateSliderValue(float value) { SetSliderNormalizedValue(value); }

void UILoading::HideCircleAnimation() {
    if (engine::Image* circle = m_circleImage.Get()) circle->GetSceneObject()->SetActive(false);
    m_colorTweener.Kill();
    m_fillTweener.Kill();
}

void UILoading::SetSliderShown(bool value) {
    engine::Slider* slider = m_slider.Get();
    if (!slider) return;
    engine::SceneObject* go = slider->GetSceneObject();
    if (go->IsActiveSelf() != value) go->SetActive(value);
}

void UILoading::SetSliderNormalizedValue(float value) {
    if (engine::Slider* slider = m_slider.Get()) slider->SetNormalizedValue(value);
}

void UILoading::SetBlockGOActive(bool value) { m_blockRaycastLayer.SetActive(value); }

void UILoading::ShowNoticeTip(const std::string& title, const std::string& content, const std::string& btnText,
                              Callback callback) {
    if (m_isNoticeShowing) return;
    SetBlockGOActive(false);
    ResetView(true);
    if (engine::SceneObject* btn = m_confirmBtnGo.Get()) btn->SetActive(true);
    if (engine::Text* t = m_noticeTitleText.Get()) t->SetText(title);
    if (engine::Text* t = m_noticeMsgText.Get()) t->SetText(content);
    if (engine::Text* t = m_confirmBtnText.Get()) t->SetText(btnText);
    m_noticeClickCallback = std::move(callback);
}

void UILoading::OnClick() {
    if (!m_noticeClickCallback) return;
    // Closed before the callback runs, so the callback may show the next notice.
    Callback callback = std::move(m_noticeClickCallback);
    SetBlockGOActive(true);
    ResetView(false);
    callback();
}

void UILoading::Update() {
    if (!IsChgLoading()) return;
    const float dt = engine::Time::GetDeltaTime();
    m_bgChgTime += dt;
    if (m_bgChgTime > kRotateSeconds) {
        m_bgChgTime = 0.0f;
        const int previous = m_bgIndex;
        m_bgIndex = (m_bgIndex + 1) % static_cast<int>(m_bgArray.size());
        if (engine::SceneObject* bg = m_bgArray[m_bgIndex].Get()) bg->SetActive(true);
        if (engine::SceneObject* bg = m_bgArray[previous].Get()) bg->SetActive(false);
    }
    m_tipsChgTime += dt;
    if (m_tipsChgTime > kRotateSeconds) {
        m_tipsChgTime = 0.0f;
        m_tipsIndex = (m_tipsIndex + 1) % static_cast<int>(m_tipsIDArray.size());
        ShowLoadingTips(m_tipsIDArray[m_tipsIndex]);
    }
}

void UILoading::SetCircleTweeners(engine::TweenHandle colorTweener, engine::TweenHandle fillTweener) {
    m_colorTweener = colorTweener;
    m_fillTweener = fillTweener;
}
