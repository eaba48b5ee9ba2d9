#pragma once
// One request of SimpleHttp: address, method, body, time-out and the callback that receives the finished
// one-shot download (null on time-out).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Download;
}

namespace velko {

enum class HTTP_TYPE : int { GET = 0, POST = 1 };

struct HttpInfo {
    using Callback = std::function<void(engine::Download* www)>;

    std::string url;
    HTTP_TYPE type = HTTP_TYPE::GET;
    // Carried with the request but never sent.
    std::map<std::string, std::string> formData;
    // The request body.
    std::vector<std::uint8_t> byteData;
    // Seconds of game time.
    float timeOut = 10.0f;
    Callback callbackDel;
};

}  // namespace velko
