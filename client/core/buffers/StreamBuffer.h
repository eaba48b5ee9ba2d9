#pragma once
// A fixed-size byte buffer with a memory stream, a binary reader and a binary writer over it, made on first need.
// Not thread-safe: one thread uses a buffer at a time. After Dispose every use but Dispose itself throws.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "client/core/buffers/BinaryReader.h"
#include "client/core/buffers/BinaryWriter.h"
#include "client/core/buffers/ByteArray.h"
#include "client/core/buffers/MemoryStream.h"

namespace CustomDataStruct {

class StreamBuffer {
public:
    // bufferSize <= 0 throws "expectedSize must > 0!".
    StreamBuffer(int bufferSize, bool canWrite, bool canRead);
    virtual ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Throws "bufferSize must > 0 when can not write" when canWrite is false and there is no buffer.
    void SetOperate(bool canWrite, bool canRead);
    bool canWrite() const { return m_canWrite; }
    bool canRead() const { return m_canRead; }

    // The stream is always writable and exposes the whole buffer, whatever the modes; it needs one of them.
    std::shared_ptr<MemoryStream> GetMemStream();
    std::shared_ptr<BinaryReader> GetBinaryReader();
    std::shared_ptr<BinaryWriter> GetBinaryWriter();

    int GetSize() const;
    // The buffer itself, no copy.
    std::span<std::uint8_t> GetBuffer();
    std::span<const std::uint8_t> GetBuffer() const;

    // Block copies; ranges outside either side throw std::out_of_range before any byte moves.
    void CopyFrom(std::span<const std::uint8_t> src, int srcOffset, int dstOffset, int length);
    void CopyTo(std::span<std::uint8_t> dst, int srcOffset, int dstOffset, int length) const;

    // Both need the stream to exist already (GetMemStream, ResetStream, the reader or the writer made it).
    std::int64_t Position() const;
    void SetPosition(std::int64_t pos);

    // Pooled copies (StreamBufferPool::GetBuffer).
    ByteArrayPtr ToArray() const;
    ByteArrayPtr ToArray(int start, int length) const;

    void ClearBuffer();
    void ResetStream();
    virtual void Dispose();
    bool IsDisposed() const { return m_disposed; }

private:
    friend class StreamBufferPool;
    void ThrowIfDisposed() const;

    std::vector<std::uint8_t> mBuffer;
    std::shared_ptr<MemoryStream> mMemStream;
    std::shared_ptr<BinaryReader> mBinaryReader;
    std::shared_ptr<BinaryWriter> mBinaryWriter;
    bool m_canWrite = false;
    bool m_canRead = false;
    bool m_disposed = false;
    bool m_pooled = false;  // guarded by the stream pool's lock
};

using StreamBufferPtr = std::shared_ptr<StreamBuffer>;

}  // namespace CustomDataStruct
