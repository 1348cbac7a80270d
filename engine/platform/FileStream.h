#pragma once

#include <cstdint>
#include <string_view>

namespace kiln
{

// One open file: opened on a path with one of four modes, then read, written, positioned and closed.
class FileStream
{
public:
    enum class Mode : std::uint32_t
    {
        READ = 0,
        WRITE = 1,
        APPEND = 2,
        UPDATE = 3,
    };

    virtual ~FileStream() = default;

    virtual bool open(std::string_view path, Mode mode) = 0;
    virtual int close() = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the end (SEEK_SET/CUR/END).
    virtual int seek(std::int32_t offset, int origin) = 0;
    virtual std::int32_t read(void* buffer, std::uint32_t count) = 0;
    virtual std::int32_t write(const void* buffer, std::uint32_t count) = 0;
    virtual long long tell() = 0;
    virtual long long size() = 0;
    virtual bool isOpen() const = 0;
    virtual std::intptr_t nativeHandle() const = 0;
    virtual explicit operator bool() const { return isOpen(); }
};

// The table through which a POSIX stream reads, seeks, closes and asks its size.
struct PosixIoOps
{
    long long (*read)(int* descriptor, void* buffer, std::uint32_t count);
    long long (*seek)(int* descriptor, long long offset, int origin);
    int (*close)(int* descriptor);
    long long (*size)(int* descriptor);
};

class PosixFileStream : public FileStream
{
public:
    PosixFileStream() = default;
    PosixFileStream(PosixFileStream&& other) noexcept;
    PosixFileStream& operator=(PosixFileStream&& other) noexcept;
    PosixFileStream(const PosixFileStream&) = delete;
    PosixFileStream& operator=(const PosixFileStream&) = delete;
    ~PosixFileStream() override;

    // Opening a stream that is already open closes the previous file first. Only regular files open
    // (links are followed); the open never waits, so a FIFO or a device is refused at once.
    bool open(std::string_view path, Mode mode) override;
    int close() override;
    int seek(std::int32_t offset, int origin) override;
    std::int32_t read(void* buffer, std::uint32_t count) override;
    std::int32_t write(const void* buffer, std::uint32_t count) override;
    long long tell() override;
    long long size() override;
    bool isOpen() const override { return _descriptor != -1; }
    std::intptr_t nativeHandle() const override { return _descriptor == -1 ? 0 : _descriptor; }

private:
    int _descriptor = -1;
    const PosixIoOps* _ops = nullptr;
};

} // namespace kiln
