#pragma once

// The runtime's hooks into its host: every allocation of a runtime object and every file read go through
// the process-wide extension. The host replaces the default by defining `spine::createDefaultExtension`
// (the runtime's own definition is weak), which the runtime calls once, the first time it needs the
// extension, and keeps for the life of the process.

#include <cstddef>
#include <memory>
#include <utility>

namespace spine
{

class String;

class SpineExtension
{
public:
    virtual ~SpineExtension() = default;

    // The extension in use: `createDefaultExtension`'s result unless one was set.
    static SpineExtension* getInstance();
    // Replaces the extension (not owned; null goes back to the default). For hosts and tests.
    static void setInstance(SpineExtension* extension);

    static void* allocate(std::size_t size, const char* file, int line);
    static void deallocate(void* memory, const char* file, int line);
    // The whole file in a block of this extension (freed with `deallocate`), or null; `length` is written
    // only when the file was read.
    static char* readFile(const String& path, int* length);

protected:
    virtual void* _alloc(std::size_t size, const char* file, int line) = 0;
    virtual void _free(void* memory, const char* file, int line) = 0;
    virtual char* _readFile(const String& path, int* length) = 0;
};

// Blocks of the C allocator (the engine's data buffers come from it too, so a file read by a host through
// its own buffers can be handed over), files through the C library.
class DefaultSpineExtension : public SpineExtension
{
public:
    DefaultSpineExtension() = default;
    ~DefaultSpineExtension() override = default;

protected:
    void* _alloc(std::size_t size, const char* file, int line) override;
    void _free(void* memory, const char* file, int line) override;
    char* _readFile(const String& path, int* length) override;
};

// The hook through which the runtime obtains its default extension (a DefaultSpineExtension unless the
// host defines its own).
SpineExtension* createDefaultExtension();

// Runtime objects: created through the extension with a source tag, owned by `Owned` handles that give
// the memory back through the extension.
class SpineObject
{
public:
    virtual ~SpineObject() = default;

    static void* operator new(std::size_t size, const char* file, int line);
    static void* operator new(std::size_t size) { return operator new(size, "", 0); }
    static void operator delete(void* memory, const char* file, int line);
    static void operator delete(void* memory);
};

struct SpineDeleter
{
    const char* file = "";
    int line = 0;
    void operator()(SpineObject* object) const
    {
        // The block starts at the whole object, which a second base class does not.
        void* block = dynamic_cast<void*>(object);
        std::destroy_at(object);
        SpineExtension::deallocate(block, file, line);
    }
};

template <typename T> using Owned = std::unique_ptr<T, SpineDeleter>;

// A new object of the extension, tagged with its creator's source and line.
template <typename T, typename... Args> Owned<T> makeOwned(const char* file, int line, Args&&... args)
{
    return Owned<T>(new (file, line) T(std::forward<Args>(args)...), SpineDeleter{file, line});
}

// A block of the extension (file contents), freed through it.
struct SpineBlockDeleter
{
    void operator()(char* block) const { SpineExtension::deallocate(block, "", 0); }
};
using OwnedBlock = std::unique_ptr<char, SpineBlockDeleter>;

} // namespace spine
