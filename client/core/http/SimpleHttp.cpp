/*
 * Runs one web request per component and reports its end through a callback. The static helpers
 * copy their arguments into a request record and start it on a fresh object. For a POST, the
 * routine awaits the download while Update adds up frame time; whichever gets there first calls
 * Finish, which clears the request, calls back, disposes the download and destroys the object.
 * Both paths run on the main thread, so the shared members need no lock.
 */
#include "client/core/http/SimpleHttp.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "client/core/buffers/DataUtils.h"
#include "client/core/logging/Logger.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

namespace {

std::shared_ptr<HttpInfo> MakeInfo(const std::string& url, HTTP_TYPE type,
                                   const std::map<std::string, std::string>& formData,
                                   std::span<const std::uint8_t> byteData, HttpInfo::Callback callback, float timeOut) {
    auto info = std::make_shared<HttpInfo>();
    info->url = url;
    info->type = type;
    info->formData = formData;
    // The request outlives the caller's span, so the bytes are copied; an empty span gives an
    // empty body.
    info->byteData.assign(byteData.begin(), byteData.end());
    info->timeOut = timeOut;
    info->callbackDel = std::move(callback);
    return info;
}

}  // namespace

SimpleHttp* SimpleHttp::newInstance() {
    engine::SceneObject* object = engine::SceneObject::Create();
    // Without this a scene change would destroy the object and the request with it.
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<SimpleHttp>();
}

void SimpleHttp::HttpPost(const std::string& url, const std::map<std::string, std::string>& formData,
                          std::span<const std::uint8_t> byteData, HttpInfo::Callback callback, float timeOut) {
    newInstance()->StartHttp(MakeInfo(url, HTTP_TYPE::POST, formData, byteData, std::move(callback), timeOut));
}

void SimpleHttp::HttpPost(const std::string& url, std::string_view msg, float timeOut) {
    // The temporary bytes live until the end of this full expression, by which time MakeInfo has
    // copied them.
    HttpPost(url, {}, DataUtils::StringToBytes(msg), nullptr, timeOut);
}

void SimpleHttp::HttpGet(const std::string& url, const std::map<std::string, std::string>& formData,
                         std::span<const std::uint8_t> byteData, HttpInfo::Callback callback, float timeOut) {
    newInstance()->StartHttp(MakeInfo(url, HTTP_TYPE::GET, formData, byteData, std::move(callback), timeOut));
}

void SimpleHttp::StartHttp(std::shared_ptr<HttpInfo> info) {
    if (!info) return;
    // A second request would orphan the first one's callback.
    if (m_info || m_www) throw std::logic_error("SimpleHttp: a request is already in progress on this object");
    if (info->type == HTTP_TYPE::POST) {
        // Stored before the routine starts, since PostRoutine reads the address and body from
        // m_info and Update needs it for the time-out.
        m_info = std::move(info);
        StartRoutine(PostRoutine());
    } else if (info->type == HTTP_TYPE::GET) {
        StartRoutine(GetRoutine());
    }
}

engine::Routine SimpleHttp::PostRoutine() {
    // The raw body goes out as it is; the form data never does.
    m_www = std::make_unique<engine::Download>(
        m_info->url, std::string(m_info->byteData.begin(), m_info->byteData.end()));
    co_await m_www;
    // Must stay the last statement: Finish destroys the component that owns this routine, so no
    // member may be touched afterwards.
    Finish(m_www.get(), "http complete callback got exception ");
}

engine::Routine SimpleHttp::GetRoutine() { co_await engine::NextFrame{}; }

void SimpleHttp::Update() {
    // Time counts only while a POST is in flight; a GET never sets these members.
    if (!m_info || !m_www) return;
    m_during += engine::Time::GetDeltaTime();
    // With a time-out of 10 and frames of 0.5 seconds, the twentieth counted frame reaches 10.0
    // and ends the request. Zero or a negative value ends it on the first counted frame.
    if (m_during < m_info->timeOut) return;
    m_www->Dispose();
    // Dropped before Finish, so the callback gets null and the disposal step there finds nothing
    // to do.
    m_www.reset();
    Finish(nullptr, "http timeout callback got exception ");
}

void SimpleHttp::Finish(engine::Download* www, const char* exceptionPrefix) {
    // Both ends clear the request before anything can call back in, so the callback runs once at most.
    const std::shared_ptr<HttpInfo> info = std::move(m_info);
    m_info.reset();
    if (info && info->callbackDel) {
        // Moved to a local so that it lives through the call and is released on return. The caller
        // may still hold the record, which has lost its callback from here on and needs a new one
        // before reuse.
        const HttpInfo::Callback callback = std::move(info->callbackDel);
        info->callbackDel = nullptr;
        try {
            // An exception is logged and goes no further, so the disposal and destruction below
            // still happen.
            callback(www);
        } catch (const std::exception& e) {
            // A Lua callback's stack is its traceback.
            const engine::ExceptionDescription d = engine::DescribeException(e);
            Logger::LogException(exceptionPrefix + d.message, d.stackTrace);
        } catch (...) {
            Logger::LogException(std::string(exceptionPrefix) + "unknown exception", {});
        }
    }
    // On completion the download is disposed only now, because the callback was reading it; the
    // pointer it received is dead after this.
    if (m_www) {
        m_www->Dispose();
        m_www.reset();
    }
    // Ends the POST routine too: destroying the host stops its routines.
    engine::DestroyNow(GetSceneObject());
}

}  // namespace velko
