#pragma once
// The first-run copy of the packaged bundles into the persistent bundle folder, run by the launcher when the
// persistent app version is missing or older than the package's.
//
//   qirn::FirstRunCopy copy(*launcher, packageName, view, [&] { launcher->StartRoutine(UpdateLuaAndStart()); });
//   co_await copy.DecodeAssetBundle();      // reads "KeyWujiangName.bytes" and queues the copies
//   ... copy.Pump();                          // every frame, from the launcher's step
//
// The list's lines are codec-scrambled "source,destination" pairs (packaged and persistent roots). Lines with
// fewer than two names, or with a name that would leave its root, are skipped with an error report; a missing or
// empty list finishes at the first pumped frame. At most 15 copies run at once. The entry whose destination is
// "app_version.bytes" marks a finished copy: it is copied last, and only when every other copy succeeded, so an
// interrupted or failed first run is redone at the next start. A failure outside review mode asks the view for
// the quit dialog; the pump goes on and finishes regardless. Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

class WWWFile;

namespace qirn {

class FirstRunCopy {
public:
    static constexpr std::size_t MaxDecodingCount = 15;
    static constexpr int TextDecoding = 6;
    static constexpr int TextDecodeFailedTitle = 7;
    static constexpr int TextDecodeFailedContent = 8;
    static constexpr int TextQuit = 9;
    static constexpr int TextReviewLoading = 10;

    using Action = std::function<void()>;

    // The loading view as the launcher wires it; an unset entry does nothing (a missing text reads "").
    struct View {
        std::function<void(int)> showLoadingTips;   // a loading text by id
        std::function<void(bool)> setSliderActive;
        std::function<void(float)> updateSliderValue;
        std::function<void()> step;                 // the view's per-frame step (tips rotation)
        std::function<void(const std::string& title, const std::string& content, const std::string& button,
                           Action action)>
            showNoticeTip;
        std::function<std::string(int)> text;       // loading texts by id
    };
    // Messages to the Android side; unset: SDKHelper::Instance()->LuaCallSDK.
    using SdkCall = std::function<void(const std::string&)>;

    FirstRunCopy(engine::Component& host, std::string packageName, View view, Action onFinished,
                 SdkCall sdkCall = {});
    // Stops the copies still in flight.
    ~FirstRunCopy();
    FirstRunCopy(const FirstRunCopy&) = delete;
    FirstRunCopy& operator=(const FirstRunCopy&) = delete;

    engine::Routine DecodeAssetBundle();
    // Loading text 10 in review mode, else 6.
    void ShowLoadingTips();
    // One frame of the copy; nothing unless it is running.
    void Pump();
    // The errorCallBack of every copy.
    void OnDecodeFailed(const std::string& error);
    // The quit dialog's action: deletes the persistent bundle folder, empties the bundle cache and quits.
    static void QuitAfterFailure();

    bool IsDecodeABStart() const { return m_isDecodeABStart; }
    bool IsFinished() const { return m_finished; }
    int TotalDecodeCount() const { return m_totalDecodeCount; }
    int DecodedCount() const { return m_decodedCount; }
    std::size_t DecodingCount() const { return m_decodingList.size(); }
    std::size_t WaitingCount() const { return m_waitDecodeQueue.size(); }
    int FailureCount() const { return m_failureCount; }
    // The loading bar's last value, 0..1.
    float Progress() const { return m_progress; }

private:
    struct Running {
        std::shared_ptr<WWWFile> copy;
        engine::Routine routine;
    };

    void StartCopy(std::shared_ptr<WWWFile> copy);
    void FillSlots();
    void SetBar(float value);
    void Send(const std::string& message) const;
    std::string Text(int id) const;
    void Finish();

    engine::Ref<engine::Component> m_host;
    std::string m_packageName;
    View m_view;
    Action m_onFinished;
    SdkCall m_sdkCall;
    std::deque<std::shared_ptr<WWWFile>> m_waitDecodeQueue;
    std::vector<Running> m_decodingList;
    std::vector<std::shared_ptr<WWWFile>> m_markers;  // held back until everything else is over
    int m_totalDecodeCount = 0;
    int m_decodedCount = 0;
    int m_failureCount = 0;
    bool m_isDecodeABStart = false;
    bool m_finished = false;
    float m_progress = 0.0f;
};

}  // namespace qirn
