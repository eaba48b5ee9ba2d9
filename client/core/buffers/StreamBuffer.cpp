/*
 * Holds a fixed block of bytes and builds one stream over it on demand; the reader and the writer
 * are both built over that same stream. The mode flags are tested when a stream, reader or writer
 * is asked for, not when bytes move, and the block copies ignore them. The stream keeps a raw
 * pointer into the storage, so the storage must not be resized, and the stream must be closed
 * before the storage goes.
 */
#include "client/core/buffers/StreamBuffer.h"

#include <cstring>
#include <stdexcept>

#include "client/core/buffers/StreamBufferPool.h"

namespace CustomDataStruct {
namespace {

// Offsets and lengths come from scripts: test them in 64 bits so that no sum wraps.
void CheckRange(std::int64_t offset, std::int64_t length, std::size_t size, const char* what) {
    // With a size of 8, offset 6 and length 2 pass (6 + 2 = 8), while length 3 gives 9 and throws.
    // Offset 8 with length 0 also passes.
    if (offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(size))
        throw std::out_of_range(std::string(what) + " range is outside the array.");
}

}  // namespace

StreamBuffer::StreamBuffer(int bufferSize, bool canWrite, bool canRead) {
    if (bufferSize <= 0) throw std::invalid_argument("expectedSize must > 0!");
    // The sign test has to come first: a negative int cast to size_t would ask for an enormous
    // block.
    mBuffer.assign(static_cast<std::size_t>(bufferSize), 0);
    // Runs after the storage is filled, because SetOperate refuses a non-writable buffer that is
    // still empty.
    SetOperate(canWrite, canRead);
}

StreamBuffer::~StreamBuffer() {
    // Readers and writers handed out may outlive the buffer: closing the stream makes them throw, not dangle.
    if (mMemStream) mMemStream->Close();
}

void StreamBuffer::ThrowIfDisposed() const {
    if (m_disposed) throw std::logic_error("The stream buffer is disposed!");
}

// Changes the modes for later Get calls; a reader or writer already handed out is not revoked. The
// storage is never empty between construction and Dispose, so the throw concerns a disposed
// buffer.
void StreamBuffer::SetOperate(bool canWrite, bool canRead) {
    if (!canWrite && mBuffer.empty()) throw std::invalid_argument("bufferSize must > 0 when can not write");
    m_canWrite = canWrite;
    m_canRead = canRead;
}

std::shared_ptr<MemoryStream> StreamBuffer::GetMemStream() {
    ThrowIfDisposed();
    if (!m_canRead && !m_canWrite) throw std::logic_error("The stream buffer can not read and can not write!");
    // The pointer stays good because nothing reallocates mBuffer before Dispose, which closes this
    // stream first.
    if (!mMemStream) mMemStream = std::make_shared<MemoryStream>(mBuffer.data(), mBuffer.size());
    return mMemStream;
}

std::shared_ptr<BinaryReader> StreamBuffer::GetBinaryReader() {
    ThrowIfDisposed();
    if (!m_canRead) throw std::logic_error("The stream buffer can not read!");
    if (!mBinaryReader) mBinaryReader = std::make_shared<BinaryReader>(GetMemStream());
    return mBinaryReader;
}

std::shared_ptr<BinaryWriter> StreamBuffer::GetBinaryWriter() {
    ThrowIfDisposed();
    if (!m_canWrite) throw std::logic_error("The stream buffer can not write!");
    if (!mBinaryWriter) mBinaryWriter = std::make_shared<BinaryWriter>(GetMemStream());
    return mBinaryWriter;
}

int StreamBuffer::GetSize() const {
    ThrowIfDisposed();
    return static_cast<int>(mBuffer.size());
}

// The span is a bare view: it dangles once Dispose or the destructor frees the storage.
std::span<std::uint8_t> StreamBuffer::GetBuffer() {
    ThrowIfDisposed();
    return mBuffer;
}

std::span<const std::uint8_t> StreamBuffer::GetBuffer() const {
    ThrowIfDisposed();
    return mBuffer;
}

void StreamBuffer::CopyFrom(std::span<const std::uint8_t> src, int srcOffset, int dstOffset, int length) {
    ThrowIfDisposed();
    CheckRange(srcOffset, length, src.size(), "Source");
    CheckRange(dstOffset, length, mBuffer.size(), "Destination");
    // memmove lets src be a view of this same buffer with overlapping ranges. The length test
    // keeps a possibly null pointer of an empty span out of the call.
    if (length > 0) std::memmove(mBuffer.data() + dstOffset, src.data() + srcOffset, static_cast<std::size_t>(length));
}

void StreamBuffer::CopyTo(std::span<std::uint8_t> dst, int srcOffset, int dstOffset, int length) const {
    ThrowIfDisposed();
    CheckRange(srcOffset, length, mBuffer.size(), "Source");
    CheckRange(dstOffset, length, dst.size(), "Destination");
    if (length > 0) std::memmove(dst.data() + dstOffset, mBuffer.data() + srcOffset, static_cast<std::size_t>(length));
}

std::int64_t StreamBuffer::Position() const {
    ThrowIfDisposed();
    if (!mMemStream) throw std::logic_error("The stream buffer has no stream!");
    return mMemStream->Position();
}

void StreamBuffer::SetPosition(std::int64_t pos) {
    ThrowIfDisposed();
    if (!mMemStream) throw std::logic_error("The stream buffer has no stream!");
    mMemStream->SetPosition(pos);
}

ByteArrayPtr StreamBuffer::ToArray() const { return StreamBufferPool::GetBuffer(*this); }

// The pool rejects a length of 0 as well as a negative one, so an empty slice throws instead of
// giving an empty array.
ByteArrayPtr StreamBuffer::ToArray(int start, int length) const { return StreamBufferPool::GetBuffer(*this, start, length); }

// Leaves the stream position alone; the pool rewinds the stream as a separate step when it
// recycles a buffer.
void StreamBuffer::ClearBuffer() {
    ThrowIfDisposed();
    std::memset(mBuffer.data(), 0, mBuffer.size());
}

// Makes the stream if there is none, and so throws when both modes are off.
void StreamBuffer::ResetStream() { GetMemStream()->Seek(0, SeekOrigin::Begin); }

void StreamBuffer::Dispose() {
    if (m_disposed) return;
    // Set before the clean-up, so a repeated call returns at once.
    m_disposed = true;
    if (mBinaryReader) mBinaryReader->Close();
    if (mBinaryWriter) mBinaryWriter->Close();
    if (mMemStream) mMemStream->Close();
    mBinaryReader.reset();
    mBinaryWriter.reset();
    mMemStream.reset();
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(mBuffer);
}

}  // namespace CustomDataStruct
