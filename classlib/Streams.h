// Byte streams: the interface that pictures and files are read from and written to, a stream in
// memory, a file stream and a read-only view of a resource.
#pragma once

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A read or write that did not move the bytes it had to, or a seek outside the stream.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
// A file that could not be created or opened; the message names it and the system's reason.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Sizes and positions are 64-bit byte counts.
class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream &) = delete;
    TStream &operator=(const TStream &) = delete;

    // Moves up to count bytes; the number moved (fewer at the end of the stream).
    virtual size_t Read(void *buffer, size_t count) = 0;
    virtual size_t Write(const void *buffer, size_t count) = 0;
    // The new position; a position before the start raises EStreamError.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    // Cuts or extends the stream; the position stays unless it is past the new end.
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t value) { Seek(value, soBeginning); }
    virtual int64_t Size();
    // Bytes between the position and the end.
    int64_t Remaining() { return Size() - Position(); }

    // Exactly count bytes or EReadError / EWriteError ("Stream read error").
    void ReadBuffer(void *buffer, size_t count);
    void WriteBuffer(const void *buffer, size_t count);
    template <class T> T ReadValue() {
        T value;
        ReadBuffer(&value, sizeof(value));
        return value;
    }
    template <class T> void WriteValue(const T &value) { WriteBuffer(&value, sizeof(value)); }

    // Copies count bytes from source's position; count 0 copies the whole source from its
    // start. Returns the bytes copied.
    int64_t CopyFrom(TStream &source, int64_t count);
};

// A stream held in memory; it grows as it is written.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    size_t Read(void *buffer, size_t count) override;
    size_t Write(const void *buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }

    uint8_t *Memory() { return FData.data(); }
    const uint8_t *Memory() const { return FData.data(); }
    const std::vector<uint8_t> &Bytes() const { return FData; }
    void Clear();
    // Replaces the contents with the rest of stream (from its position), or with a file.
    void LoadFromStream(TStream &stream);
    void LoadFromFile(const std::wstring &fileName);
    // Writes the whole contents, whatever the position.
    void SaveToStream(TStream &stream) const;
    void SaveToFile(const std::wstring &fileName) const;

private:
    std::vector<uint8_t> FData;
    size_t FPosition = 0;
};

enum TFileMode : unsigned {
    fmOpenRead = 0,
    fmOpenWrite = 1,
    fmOpenReadWrite = 2,
    fmCreate = 0xFF00, // creates or empties the file, opened for reading and writing
};

// A file opened for the stream's life; other programs may read it meanwhile.
class TFileStream : public TStream {
public:
    // Raises EFCreateError "Cannot create file "name". reason" or EFOpenError "Cannot open file
    // "name". reason".
    TFileStream(const std::wstring &fileName, unsigned mode);
    size_t Read(void *buffer, size_t count) override;
    size_t Write(const void *buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    const std::wstring &FileName() const { return FFileName; }

private:
    std::wstring FFileName;
    TFileHandle FHandle;
};

// A resource that the module does not have.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A read-only stream over a resource of a module, which must stay loaded meanwhile. Raises
// EResNotFound "Resource NAME not found" (the name, or the id in decimal).
class TResourceStream : public TStream {
public:
    TResourceStream(HMODULE module, LPCWSTR name, LPCWSTR type);
    size_t Read(void *buffer, size_t count) override;
    size_t Write(const void *buffer, size_t count) override; // raises EWriteError
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override; // raises EStreamError
    int64_t Size() override { return static_cast<int64_t>(FSize); }
    const uint8_t *Memory() const { return FData; }

private:
    const uint8_t *FData = nullptr;
    size_t FSize = 0;
    int64_t FPosition = 0;
};
