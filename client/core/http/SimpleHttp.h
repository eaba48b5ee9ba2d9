#pragma once
// Fire-and-forget HTTP for the scripts: every request gets a fresh SimpleHttp on its own kept scene object, sends
// its body as a POST, calls the callback exactly once - with the finished download, or with null when the
// request outlives its time-out (game time) - and then destroys its object. Main thread only.
//
//   SimpleHttp::HttpPost(url, {}, body, [](engine::Download* www) { ... }, 10.0f);
//   SimpleHttp::HttpPost(url, "text body", 5.0f);   // nobody is called

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/core/http/HttpInfo.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/web/Download.h"

namespace velko {

class SimpleHttp : public engine::Behaviour {
public:
    // A new SimpleHttp on a new empty object kept across scene loads.
    static SimpleHttp* newInstance();

    static void HttpPost(const std::string& url, const std::map<std::string, std::string>& formData,
                         std::span<const std::uint8_t> byteData, HttpInfo::Callback callback, float timeOut);
    // The text's bytes as the body; no form data, no callback.
    static void HttpPost(const std::string& url, std::string_view msg, float timeOut);
    // Builds a GET request; the GET routine sends nothing (see StartHttp).
    static void HttpGet(const std::string& url, const std::map<std::string, std::string>& formData,
                        std::span<const std::uint8_t> byteData, HttpInfo::Callback callback, float timeOut);

    // Null is ignored. POST runs the POST routine; GET runs a routine that waits one frame and ends, leaving the
    // object in place. A second POST on an object whose request is still running throws std::logic_error.
    void StartHttp(std::shared_ptr<HttpInfo> info);

    // The time-out.
    void Update() override;

    const std::shared_ptr<HttpInfo>& Info() const { return m_info; }
    float During() const { return m_during; }

private:
    engine::Routine PostRoutine();
    engine::Routine GetRoutine();
    // Calls back with the download or null, clears the request and destroys the object now.
    void Finish(engine::Download* www, const char* exceptionPrefix);

    std::shared_ptr<HttpInfo> m_info;
    std::unique_ptr<engine::Download> m_www;
    float m_during = 0.0f;
};

}  // namespace velko
