#pragma once
// One copy of a packaged bundle into the persistent bundle folder, decoded on the way.
//
//   auto copy = std::make_shared<WWWFile>(type, "ui/a.assetbundle", "ui/a.assetbundle");
//   host->StartRoutine(copy->Load([](const std::string& error) { ... }));
//   ... copy->IsOver() ...                  // true once it has ended, with or without success
//
// Every failure (unreadable or empty source, undecodable bytes, a name that would leave its root, a failed write)
// calls errorCallBack once with the error text and leaves no copy behind: the destination is written atomically
// and a failed read removes a stale one, so later loads never prefer a damaged copy over the packaged bundle.
// The routine uses the object after each wait: keep it alive until IsOver. Main thread only.

#include <functional>
#include <string>

#include "engine/runtime/Routine.h"

class WWWFile {
public:
    using ErrorCallBack = std::function<void(const std::string&)>;

    WWWFile(int abCompressType, std::string srcABName, std::string destABName);

    engine::Routine Load(ErrorCallBack errorCallBack);
    bool IsOver() const { return isDecodeOver; }

    // ---- native only ----
    int AbCompressType() const { return m_abCompressType; }
    const std::string& SrcABName() const { return m_srcABName; }
    const std::string& DestABName() const { return m_destABName; }

private:
    void Fail(const ErrorCallBack& errorCallBack, const std::string& error) const;

    int m_abCompressType = 0;
    std::string m_srcABName;
    std::string m_destABName;
    bool isDecodeOver = false;
};
