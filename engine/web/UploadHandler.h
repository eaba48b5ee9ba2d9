#pragma once
// The body a web request sends, with its content type.

#include <string>
#include <utility>

namespace engine {

class UploadHandler {
public:
    explicit UploadHandler(std::string data, std::string contentType = "application/octet-stream")
        : m_data(std::move(data)), m_contentType(std::move(contentType)) {}

    const std::string& Data() const { return m_data; }
    const std::string& ContentType() const { return m_contentType; }

private:
    std::string m_data;
    std::string m_contentType;
};

}  // namespace engine
