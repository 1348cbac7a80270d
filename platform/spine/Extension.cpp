/*
 * Routes the runtime's memory and file access through one replaceable extension. The static
 * functions forward to the instance set by the host, or to a default made on first use, and
 * SpineObject's operators use the same route.
 */
#include "platform/spine/Extension.h"
#include "platform/spine/Containers.h"

#include <cstdio>
#include <cstdlib>

namespace spine
{

namespace
{
SpineExtension*& chosenExtension()
{
    // A local static is ready on first use, even from another file's static initialiser.
    static SpineExtension* chosen = nullptr;
    return chosen;
}

SpineExtension* defaultExtension()
{
    // Never destroyed: objects freed during the process's exit still reach it.
    static SpineExtension* const made = createDefaultExtension();
    return made;
}
} // namespace

// Weak: a host defines its own to hand its extension to the runtime.
[[gnu::weak]] SpineExtension* createDefaultExtension()
{
    // An ordinary definition elsewhere replaces this one at link time.
    return new DefaultSpineExtension();
}

SpineExtension* SpineExtension::getInstance()
{
    SpineExtension* chosen = chosenExtension();
    return chosen != nullptr ? chosen : defaultExtension();
}

void SpineExtension::setInstance(SpineExtension* extension)
{
    // Blocks are freed by whichever extension is current then, so set it before the first
    // allocation. Null brings back the default.
    chosenExtension() = extension;
}

void* SpineExtension::allocate(std::size_t size, const char* file, int line)
{
    return getInstance()->_alloc(size, file, line);
}

void SpineExtension::deallocate(void* memory, const char* file, int line)
{
    // Null stops here, so an array without storage can be released.
    if (memory != nullptr)
        getInstance()->_free(memory, file, line);
}

char* SpineExtension::readFile(const String& path, int* length)
{
    return getInstance()->_readFile(path, length);
}

// ---- The default ------------------------------------------------------------------------------------------

void* DefaultSpineExtension::_alloc(std::size_t size, const char*, int)
{
    // malloc may return null for 0 bytes, so asking for 1 keeps null meaning failure.
    void* memory = std::malloc(size > 0 ? size : 1);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void DefaultSpineExtension::_free(void* memory, const char*, int)
{
    std::free(memory);
}

char* DefaultSpineExtension::_readFile(const String& path, int* length)
{
    // The file is closed on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.buffer(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return nullptr;
    const long size = std::ftell(file.get());
    // An empty file fails like an unreadable one, and the size must fit the int `length`.
    if (size <= 0 || size > 0x7fffffff || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    // Taken through allocate so that it matches deallocate.
    OwnedBlock block(static_cast<char*>(allocate(static_cast<std::size_t>(size), __FILE__, __LINE__)));
    if (std::fread(block.get(), 1, static_cast<std::size_t>(size), file.get()) !=
        static_cast<std::size_t>(size))
        return nullptr;
    if (length != nullptr)
        *length = static_cast<int>(size);
    // The caller now owns the block, which has no terminating null.
    return block.release();
}

// ---- Objects ----------------------------------------------------------------------------------------------

void* SpineObject::operator new(std::size_t size, const char* file, int line)
{
    return SpineExtension::allocate(size, file, line);
}

void SpineObject::operator delete(void* memory, const char* file, int line)
{
    // Called by the language when a constructor throws after the matching new.
    SpineExtension::deallocate(memory, file, line);
}

void SpineObject::operator delete(void* memory)
{
    SpineExtension::deallocate(memory, "", 0);
}

} // namespace spine
