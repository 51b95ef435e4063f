/*
 * Implements the streams declared in Streams.h. TStream builds Size, the exact-count ReadBuffer
 * and WriteBuffer, and CopyFrom on top of the Read, Write and Seek that each stream supplies.
 * TMemoryStream keeps a byte vector and a position, TFileStream passes each call to a Windows file
 * handle, and TResourceStream reads a locked resource block in place. The memory and resource
 * streams share SeekTarget, so a seek before the start or past the int64 range raises before their
 * position changes.
 */
#include "Streams.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// New position from an origin, refusing what lies before the start or overflows.
int64_t SeekTarget(int64_t position, int64_t size, int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
    // The overflow test comes before the addition. A target past the end is allowed: position 10,
    // offset -11 gives -1 and raises, while size 5, soEnd, offset 3 gives 8.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        throw EStreamError(L"Stream seek error");
    return base + offset;
}

std::wstring ResourceText(LPCWSTR nameOrId) {
    // An integer id prints in decimal, so id 101 reads "Resource 101 not found".
    if (IS_INTRESOURCE(nameOrId)) return IntToStr(reinterpret_cast<ULONG_PTR>(nameOrId));
    return nameOrId;
}

} // namespace

int64_t TStream::Size() {
    // The position is put back after seeking to the end, so asking for the size does not move the
    // stream; streams that store their size override this.
    int64_t position = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::ReadBuffer(void *buffer, size_t count) {
    // A zero count never calls Read. Any short read raises instead of returning the shortfall.
    if (count != 0 && Read(buffer, count) != count) throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void *buffer, size_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(L"Stream write error");
}

int64_t TStream::CopyFrom(TStream &source, int64_t count) {
    if (count == 0) {
        // A count of 0 rewinds the source and takes its whole size, so any earlier position of the
        // source is ignored.
        source.SetPosition(0);
        count = source.Size();
    }
    // The buffer holds at most 64 KiB, so a 200 KiB copy takes four passes: 64, 64, 64 and 8 KiB.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)));
    int64_t left = count;
    while (left > 0) {
        size_t n = static_cast<size_t>(std::min<int64_t>(left, int64_t(buffer.size())));
        // If the source ends early, ReadBuffer raises EReadError; bytes already written stay
        // written.
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= static_cast<int64_t>(n);
    }
    return count;
}

size_t TMemoryStream::Read(void *buffer, size_t count) {
    // After a seek past the end, the position can exceed the data, and a read then returns 0.
    if (FPosition >= FData.size()) return 0;
    size_t n = std::min(count, FData.size() - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += n;
    return n;
}

size_t TMemoryStream::Write(const void *buffer, size_t count) {
    if (count == 0) return 0;
    // Writing past the end grows the vector. resize fills any gap between the old end and the
    // position with zero bytes.
    if (FPosition + count > FData.size()) FData.resize(FPosition + count);
    std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = SeekTarget(static_cast<int64_t>(FPosition), Size(), offset, origin);
    // Where size_t is narrower than int64, a target it cannot hold raises instead of being
    // truncated.
    if (static_cast<uint64_t>(target) > std::numeric_limits<size_t>::max())
        throw EStreamError(L"Stream seek error");
    FPosition = static_cast<size_t>(target);
    return target;
}

void TMemoryStream::SetSize(int64_t size) {
    if (size < 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max())
        throw EStreamError(L"Stream size error");
    FData.resize(static_cast<size_t>(size));
    // Shrinking below the position moves the position to the new end.
    FPosition = std::min(FPosition, FData.size());
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream &stream) {
    int64_t count = stream.Remaining();
    // A position past the end gives a negative count, which becomes an empty load.
    std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(count, 0)));
    stream.ReadBuffer(data.data(), data.size());
    // The swap comes after ReadBuffer, so a failed read leaves the old contents and position as
    // they were.
    FData.swap(data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::wstring &fileName) {
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream &stream) const {
    stream.WriteBuffer(FData.data(), FData.size());
}

void TMemoryStream::SaveToFile(const std::wstring &fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

TFileStream::TFileStream(const std::wstring &fileName, unsigned mode) : FFileName(fileName) {
    if (mode == fmCreate) {
        FHandle.Reset(CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!FHandle)
            throw EFCreateError(Format(L"Cannot create file \"%ls\". %ls", fileName.c_str(),
                                       SysErrorMessage(GetLastError()).c_str()));
        return;
    }
    DWORD access = mode == fmOpenWrite       ? GENERIC_WRITE
                   : mode == fmOpenReadWrite ? GENERIC_READ | GENERIC_WRITE
                                             : GENERIC_READ;
    // A read-only stream lets others write the file as well; the write modes let others only read
    // it.
    DWORD share = mode == fmOpenRead ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    FHandle.Reset(CreateFileW(fileName.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!FHandle)
        throw EFOpenError(Format(L"Cannot open file \"%ls\". %ls", fileName.c_str(),
                                 SysErrorMessage(GetLastError()).c_str()));
}

size_t TFileStream::Read(void *buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        // Each call moves at most 1 GiB, because ReadFile takes a DWORD count. A read of 0 bytes
        // is the end of the file.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(FHandle.Get(), static_cast<uint8_t *>(buffer) + done, chunk, &got, nullptr))
            RaiseLastOSError();
        if (got == 0) break;
        done += got;
    }
    return done;
}

size_t TFileStream::Write(const void *buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(FHandle.Get(), static_cast<const uint8_t *>(buffer) + done, chunk, &put,
                       nullptr))
            RaiseLastOSError();
        // A write that moves nothing ends the loop, and the caller sees the short count.
        if (put == 0) break;
        done += put;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    DWORD method = origin == soBeginning ? FILE_BEGIN
                   : origin == soCurrent ? FILE_CURRENT
                                         : FILE_END;
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(FHandle.Get(), distance, &result, method))
        throw EStreamError(L"Stream seek error");
    return result.QuadPart;
}

void TFileStream::SetSize(int64_t size) {
    int64_t position = Position();
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer goes to size
    // first. The old position is then restored, clamped to the new end.
    Seek(size, soBeginning);
    if (!SetEndOfFile(FHandle.Get())) RaiseLastOSError();
    Seek(std::min(position, size), soBeginning);
}

TResourceStream::TResourceStream(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC info = FindResourceW(module, name, type);
    HGLOBAL global = info ? LoadResource(module, info) : nullptr;
    if (!global) throw EResNotFound(Format(L"Resource %ls not found", ResourceText(name).c_str()));
    FData = static_cast<const uint8_t *>(LockResource(global));
    // If the lock yields no data, the size is 0 and every read returns 0.
    FSize = FData ? SizeofResource(module, info) : 0;
}

size_t TResourceStream::Read(void *buffer, size_t count) {
    if (FPosition >= static_cast<int64_t>(FSize)) return 0;
    size_t at = static_cast<size_t>(FPosition);
    size_t n = std::min(count, FSize - at);
    std::memcpy(buffer, FData + at, n);
    FPosition += static_cast<int64_t>(n);
    return n;
}

size_t TResourceStream::Write(const void *, size_t) {
    throw EWriteError(L"Cannot write to a resource");
}

int64_t TResourceStream::Seek(int64_t offset, TSeekOrigin origin) {
    // Size() here is FSize, so seeking needs no system call.
    FPosition = SeekTarget(FPosition, Size(), offset, origin);
    return FPosition;
}

void TResourceStream::SetSize(int64_t) {
    throw EStreamError(L"Cannot change the size of a resource");
}
