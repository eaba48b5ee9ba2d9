#pragma once
// Where a web request puts the body it receives. DownloadHandlerBuffer keeps it in memory.

#include <span>
#include <string>
#include <string_view>

namespace engine {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Called inside WebCore::Pump, on the main thread, with the body that arrived since the last pump. Throwing
    // fails the request with a data-processing error carrying the message.
    virtual void ReceiveData(std::span<const char> data) = 0;

    // The body so far, for handlers that keep it; empty otherwise.
    virtual std::string_view Data() const { return {}; }
    // The body as UTF-8 text, a leading byte-order mark dropped.
    std::string Text() const;
};

class DownloadHandlerBuffer : public DownloadHandler {
public:
    void ReceiveData(std::span<const char> data) override { m_data.append(data.data(), data.size()); }
    std::string_view Data() const override { return m_data; }

private:
    std::string m_data;
};

// Drops a leading UTF-8 byte-order mark.
std::string_view WithoutBom(std::string_view bytes);

}  // namespace engine
