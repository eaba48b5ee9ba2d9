// The startup server's reply body.
#include <string>

#include "client/launch/StartupRequest.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A reply that ReadReply turns down skips dump; an accepted one is written out as text again.
    if (const auto reply = qirn::StartupRequest::ReadReply(std::string(fuzz::Text(data, size)))) (void)reply->dump();
    return 0;
}
