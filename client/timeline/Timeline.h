#pragma once
// Lua's handle on one director (on the director's scene object, where the tracks find it): binds tracks by
// stream name, prepares camera and effect tracks, plays with five callbacks and answers time queries. The
// dialogue and command tracks hand it their clip lists while the graph builds; the clips report their starts
// through it. Main thread only.
//
//   auto* t = obj->AddComponent<qirn::Timeline>();
//   t->Init(director);
//   t->Play(onInited, onDialog, onPause, onSkip, onCommand);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/PlayableDirector.h"

namespace qirn {

struct DialogClipData {
    std::string uiName;
    std::string sParam1;
    std::string sParam2;
    float fParam1 = 0.0f;
    float fParam2 = 0.0f;
    int iParam1 = 0;
    int iParam2 = 0;
    double startTime = 0.0;
    int index = 0;
};

struct CommandClipData {
    int commandID = 0;
    std::string sParam1;
    int iParam1 = 0;
    float fParam1 = 0.0f;
    int index = 0;
    double startTime = 0.0;
};

using DialogClipList = std::vector<std::shared_ptr<DialogClipData>>;
using CommandClipList = std::vector<std::shared_ptr<CommandClipData>>;

class Timeline : public engine::Behaviour {
public:
    using OnDirectorInited = std::function<void(std::optional<DialogClipList>, CommandClipList)>;
    using OnDialogClipStart = std::function<void(int index, double startTime)>;
    using OnCommandClipStart = std::function<void(int index, double startTime)>;
    using OnPauseClipStart = std::function<void(int waitWhatEvent, std::string sParam1, int iParam1, float fParam1)>;
    using OnSkipClipStart = std::function<void(double time)>;

    static constexpr double kSkipMargin = 0.01;

    void Init(engine::PlayableDirector* playableDirector);
    engine::PlayableDirector* GetDirector() const { return m_playableDirector.Get(); }

    void Play(OnDirectorInited onDirectorInited, OnDialogClipStart onDialogClipStart,
              OnPauseClipStart onPauseClipStart, OnSkipClipStart onSkipClipStart,
              OnCommandClipStart onCommandClipStart);
    void Pause();
    void Resume();
    void SkipTo(double time, bool skipToEnd);
    bool IsTimelineEnd() const;
    double GetCurTime() const;

    engine::Object* SetTimelineBinding(const std::string& key, engine::Object* value);
    engine::Object* GetTimelineTrack(const std::string& key) const;
    void InitCameraTrack(engine::Object* trackObject);
    void InitVirtualCameraClip(engine::TimelineClip* clip);
    void InitEffectTrack(engine::Object* trackObject, const std::string& key, engine::SceneObject* parent,
                         engine::ObjectTemplate* templ);

    void DialogClipStart(int index, double startTime);
    void CommandClipStart(int index, double startTime);
    void PauseClipStart(int waitWhatEvent, const std::string& sParam1, int iParam1, float fParam1);
    void SkipClipStart(double timeSkipTo);
    void DialogTrackInited(const DialogClipList& dataList);
    void CommandTrackInited(const CommandClipList& dataList);

    const std::optional<DialogClipList>& GetDialogClipDataList() const { return m_dialogClipDataList; }
    const CommandClipList& GetCommandClipDataList() const { return m_commandClipDataList; }

    void OnDestroy() override;

    static void RegisterType();

private:
    // The output of that stream name (first match), or null; an error when the director holds no asset.
    engine::TrackAsset* FindTrack(const std::string& key, const char* member) const;
    bool Reporting() const { return !IsPendingDestroy(); }

    engine::Ref<engine::PlayableDirector> m_playableDirector;
    OnDialogClipStart m_onDialogClipStart;
    OnPauseClipStart m_onPauseClipStart;
    OnSkipClipStart m_onSkipClipStart;
    OnCommandClipStart m_onCommandClipStart;
    std::optional<DialogClipList> m_dialogClipDataList;
    CommandClipList m_commandClipDataList;
};

// The command order: null last; startTime ascending; commandID descending; iParam1 ascending.
bool CommandClipLess(const std::shared_ptr<CommandClipData>& a, const std::shared_ptr<CommandClipData>& b);

}  // namespace qirn
