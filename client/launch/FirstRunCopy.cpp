/*
 * Copies the files named in a packaged list, several at a time, and reports progress to a view.
 * The coroutine DecodeAssetBundle downloads the list, sorts its entries into an ordinary queue and
 * a set of markers, and then opens the gate m_isDecodeABStart; until that, Pump returns at once.
 * Each Pump call collects ended copies, fills free slots, and starts the markers only when all
 * other copies have ended without a failure. When nothing is left, Finish reports the end once and
 * calls the callback.
 */
#include "client/launch/FirstRunCopy.h"

#include <string_view>
#include <utility>

#include "client/assetbundles/AssetBundleHelper.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "client/core/utility/StringHelper.h"
#include "client/launch/BuildUtils.h"
#include "client/launch/WWWFile.h"
#include "client/luahost/SDKHelper.h"
#include "engine/runtime/Application.h"
#include "engine/web/Download.h"

namespace qirn {
namespace {

using AssetBundles::AssetBundleUtility;
using velko::Logger;
using velko::Setting;

// Keeps empty fields, and an empty text gives one empty field, which is why the list text is
// tested for empty before it is split. The fields are copies and do not depend on text.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The texts of the quit dialog when the view brings none.
std::string DefaultText(int id) {
    switch (id) {
        case FirstRunCopy::TextDecodeFailedTitle:
            return "解压失败";
        case FirstRunCopy::TextDecodeFailedContent:
            return "请确保磁盘空间足够，错误：";
        case FirstRunCopy::TextQuit:
            return "退出";
        default:
            return "";
    }
}

}  // namespace

FirstRunCopy::FirstRunCopy(engine::Component& host, std::string packageName, View view, Action onFinished,
                           SdkCall sdkCall)
    : m_host(&host),
      m_packageName(std::move(packageName)),
      m_view(std::move(view)),
      m_onFinished(std::move(onFinished)),
      m_sdkCall(std::move(sdkCall)) {}

FirstRunCopy::~FirstRunCopy() {
    // The copies' error callbacks point here.
    if (engine::Component* host = m_host.Get()) {
        // Only started copies have a routine to stop; entries still waiting in the queues are
        // simply dropped.
        for (const Running& r : m_decodingList) host->StopRoutine(r.routine);
    }
}

void FirstRunCopy::Send(const std::string& message) const {
    // A call supplied at construction replaces SDKHelper altogether, so its instance is not even
    // asked for.
    if (m_sdkCall) {
        m_sdkCall(message);
    } else {
        SDKHelper::Instance()->LuaCallSDK(message);
    }
}

std::string FirstRunCopy::Text(int id) const { return m_view.text ? m_view.text(id) : DefaultText(id); }

void FirstRunCopy::SetBar(float value) {
    m_progress = value;
    if (m_view.updateSliderValue) m_view.updateSliderValue(value);
}

void FirstRunCopy::ShowLoadingTips() {
    if (m_view.showLoadingTips) m_view.showLoadingTips(Setting::isheshen ? TextReviewLoading : TextDecoding);
}

engine::Routine FirstRunCopy::DecodeAssetBundle() {
    ShowLoadingTips();
    if (m_view.setSliderActive) m_view.setSliderActive(true);
    Send(SDKHelper::ExtractStartedMessage);

    const std::string address = AssetBundleUtility::GetStreamingAssetsFilePath(Setting::compressName + ".bytes");
    auto download = std::make_unique<engine::Download>(address);
    co_await *download;
    std::string text;
    if (!download->Error().empty()) {
        // Nothing can be copied without the list; the boot goes on to the download step.
        Logger::LogError("DecodeAssetBundle cannot read " + address + " : " + download->Error());
    } else {
        // Trimming drops the final line break, which would otherwise produce an empty last line
        // and a skip message. Removing the carriage returns lets lists with Windows line ends
        // split cleanly.
        text = std::string(BuildUtils::Trim(download->Text()));
        std::erase(text, '\r');
    }
    download->Dispose();

    const int type = static_cast<int>(velko::PlatformConfig::GetABCompressType(m_packageName));
    const std::vector<std::string> lines = text.empty() ? std::vector<std::string>{} : Split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string decoded =
            StringHelper::DecodeString(lines[i], Setting::ABNameMapSplitCount(), Setting::ABNameMapSplitStartPos);
        const std::vector<std::string> fields = Split(decoded, ',');
        // Needs two names, both non-empty and accepted by IsSafeBundleName; further fields are
        // ignored. A line that fails is logged with its number counted from 1 and left out of the
        // total.
        const bool usable = fields.size() >= 2 && !fields[0].empty() && !fields[1].empty() &&
                            AssetBundleUtility::IsSafeBundleName(fields[0]) &&
                            AssetBundleUtility::IsSafeBundleName(fields[1]);
        if (!usable) {
            Logger::LogError("DecodeAssetBundle skip line {0} : {1}", static_cast<int>(i + 1), decoded);
            continue;
        }
        auto copy = std::make_shared<WWWFile>(type, fields[0], fields[1]);
        // The version file marks a complete copy, so it is held back until the other files are
        // done.
        if (fields[1] == BuildUtils::AppVersionFileName) {
            m_markers.push_back(std::move(copy));
        } else {
            m_waitDecodeQueue.push_back(std::move(copy));
        }
    }
    // Markers are counted too, so the bar does not reach 1 while they are still to be copied.
    m_totalDecodeCount = static_cast<int>(m_waitDecodeQueue.size() + m_markers.size());
    // Must stay after the download: a Pump call during the wait would find both queues empty and
    // finish at once. An empty list does take that way, straight to Finish.
    m_isDecodeABStart = true;
}

void FirstRunCopy::StartCopy(std::shared_ptr<WWWFile> copy) {
    engine::Component* host = m_host.Get();
    engine::Routine load = copy->Load([this](const std::string& error) { OnDecodeFailed(error); });
    if (host) host->StartRoutine(load);
    if (!load.IsStarted()) {
        // The launcher is gone or inactive: the copy cannot run, and must not hold the pump for ever.
        OnDecodeFailed("cannot start the copy of " + copy->SrcABName());
        // The copy never enters m_decodingList, so Pump will not count it; it is counted here to
        // keep the progress right.
        ++m_decodedCount;
        return;
    }
    // Keeps both parts: Pump asks the copy whether it is over, and the destructor needs the
    // routine to stop it.
    m_decodingList.push_back({std::move(copy), std::move(load)});
}

void FirstRunCopy::FillSlots() {
    // A copy that fails to start takes no slot, so the loop moves on to the next one and a row of
    // such failures empties the queue in one call.
    while (m_decodingList.size() < MaxDecodingCount && !m_waitDecodeQueue.empty()) {
        std::shared_ptr<WWWFile> next = std::move(m_waitDecodeQueue.front());
        m_waitDecodeQueue.pop_front();
        StartCopy(std::move(next));
    }
}

void FirstRunCopy::Pump() {
    if (!m_isDecodeABStart) return;
    if (m_view.step) m_view.step();

    // Copies that ended since the last frame; the bar moves in whole copies.
    for (std::size_t i = m_decodingList.size(); i-- > 0;) {
        // The loop runs from the back, so erasing entry i does not shift the entries still to be
        // visited.
        if (!m_decodingList[i].copy->IsOver()) continue;
        ++m_decodedCount;
        // With 3 of 12 copies ended the bar shows 0.25. The total cannot be 0 here, because the
        // copy that ended was counted in it.
        SetBar(static_cast<float>(static_cast<double>(m_decodedCount) / m_totalDecodeCount));
        m_decodingList.erase(m_decodingList.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Runs before the test for the end, so slots freed in this call are used again at once.
    FillSlots();

    if (!m_decodingList.empty() || !m_waitDecodeQueue.empty()) return;
    if (!m_markers.empty()) {
        if (m_failureCount == 0) {
            for (auto& marker : m_markers) m_waitDecodeQueue.push_back(std::move(marker));
            m_markers.clear();
            // The markers now go through the same slots. A later call finds m_markers empty, and
            // once these copies have ended it goes on to Finish.
            FillSlots();
            return;
        }
        // Something failed: no completion marker, so the next start copies everything again.
        m_decodedCount += static_cast<int>(m_markers.size());
        m_markers.clear();
    }
    Finish();
}

void FirstRunCopy::Finish() {
    // Cleared first, so later Pump calls return at once and the end is reported only once. The
    // callback comes last, and no member is used after it.
    m_isDecodeABStart = false;
    m_finished = true;
    SetBar(1.0f);
    Send(SDKHelper::ExtractFinishedMessage);
    if (m_onFinished) m_onFinished();
}

void FirstRunCopy::OnDecodeFailed(const std::string& error) {
    // Counted before the early return, so the markers are held back even when no dialog is shown.
    // The other copies go on running either way.
    ++m_failureCount;
    if (Setting::isheshen) return;
    if (m_view.showNoticeTip) {
        m_view.showNoticeTip(Text(TextDecodeFailedTitle), Text(TextDecodeFailedContent) + error, Text(TextQuit),
                             &FirstRunCopy::QuitAfterFailure);
    }
}

// Uses no member, so the dialog's button does not depend on this object. The data folder and the
// cache are cleared before quitting, so the next start does not build on a partial copy.
void FirstRunCopy::QuitAfterFailure() {
    velko::GameUtility::SafeDeleteDir(AssetBundleUtility::GetPersistentDataPath());
    AssetBundles::AssetBundleHelper::ClearCache();
    engine::Application::Quit();
}

}  // namespace qirn
