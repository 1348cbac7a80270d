/*
 * Implements the file stream on a POSIX descriptor. Reading, seeking, closing and sizing go
 * through a table of functions, while writing calls the system directly. The table is attached by
 * a successful open and dropped by close, so a null table marks a closed stream, on which those
 * operations stop before reaching the system.
 */
#include "engine/platform/FileStream.h"

#include "platform/filesystem/WritableFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kiln
{
namespace
{
// May return fewer bytes than asked for, 0 at the end of the file and -1 on failure.
long long posixRead(int* descriptor, void* buffer, std::uint32_t count)
{
    // One call moves at most INT_MAX bytes so the count always fits the signed 32-bit result.
    const std::size_t n = count > INT_MAX ? INT_MAX : count;
    return ::read(*descriptor, buffer, n);
}

long long posixSeek(int* descriptor, long long offset, int origin)
{
    return ::lseek(*descriptor, static_cast<off_t>(offset), origin);
}

// The descriptor is cleared before the system call, so a close that fails is not repeated on a
// number the system may have reused.
int posixClose(int* descriptor)
{
    if (*descriptor == -1)
        return 0;
    const int old = *descriptor;
    *descriptor = -1;
    return ::close(old);
}

long long posixSize(int* descriptor)
{
    struct stat info
    {
    };
    if (::fstat(*descriptor, &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size);
}

constexpr PosixIoOps kPosixIoOps = {posixRead, posixSeek, posixClose, posixSize};
} // namespace

PosixFileStream::PosixFileStream(PosixFileStream&& other) noexcept
    : _descriptor(other._descriptor), _ops(other._ops)
{
    // The source ends up closed, so its destructor leaves the moved file alone.
    other._descriptor = -1;
    other._ops = nullptr;
}

PosixFileStream& PosixFileStream::operator=(PosixFileStream&& other) noexcept
{
    // Without this test, moving a stream onto itself would close the file it should keep.
    if (this != &other)
    {
        close();
        _descriptor = other._descriptor;
        _ops = other._ops;
        other._descriptor = -1;
        other._ops = nullptr;
    }
    return *this;
}

PosixFileStream::~PosixFileStream()
{
    close();
}

bool PosixFileStream::open(std::string_view path, Mode mode)
{
    // Happens before the mode is checked, so even a failed open leaves the earlier file closed.
    close();
    int flags = 0;
    switch (mode)
    {
    case Mode::READ:
        flags = O_RDONLY;
        break;
    case Mode::WRITE:
        // Writing modes also allow reading back. WRITE empties an existing file, APPEND puts data
        // at the end whatever the position, and UPDATE keeps the content and starts at the
        // beginning.
        flags = O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::APPEND:
        flags = O_RDWR | O_CREAT | O_APPEND;
        break;
    case Mode::UPDATE:
        flags = O_RDWR | O_CREAT;
        break;
    default:
        _descriptor = -1;
        return false;
    }
    // Only regular files: a FIFO, a socket or a device would block or never end, a folder reads nothing.
    _descriptor = platform::filesystem::openRegularFile(path, flags, 0600);
    if (_descriptor == -1)
        return false;
    // Attached once the descriptor is valid, so a failed open leaves the stream in its closed
    // state.
    if (_ops == nullptr)
        _ops = &kPosixIoOps;
    return true;
}

int PosixFileStream::close()
{
    if (_ops == nullptr)
    {
        _descriptor = -1;
        return 0;
    }
    // The stream counts as closed afterwards even if this reports an error.
    const int result = _ops->close(&_descriptor);
    _descriptor = -1;
    _ops = nullptr;
    return result;
}

int PosixFileStream::seek(std::int32_t offset, int origin)
{
    if (_ops == nullptr)
        return -1;
    // Success is 0, not the new position; tell() gives that.
    return _ops->seek(&_descriptor, offset, origin) < 0 ? -1 : 0;
}

std::int32_t PosixFileStream::read(void* buffer, std::uint32_t count)
{
    if (_ops == nullptr)
        return -1;
    return static_cast<std::int32_t>(_ops->read(&_descriptor, buffer, count));
}

std::int32_t PosixFileStream::write(const void* buffer, std::uint32_t count)
{
    const std::size_t n = count > INT_MAX ? INT_MAX : count;
    // One call may write less than asked, so callers must compare the result with count. On a
    // closed stream the descriptor is -1 and the system call fails.
    const ssize_t written = ::write(_descriptor, buffer, n);
    return written < 0 ? -1 : static_cast<std::int32_t>(written);
}

long long PosixFileStream::tell()
{
    if (_ops == nullptr)
        return -1;
    // Moving by 0 from the current position reports it without changing it.
    return _ops->seek(&_descriptor, 0, SEEK_CUR);
}

long long PosixFileStream::size()
{
    if (_ops == nullptr)
        return -1;
    return _ops->size(&_descriptor);
}

} // namespace kiln
