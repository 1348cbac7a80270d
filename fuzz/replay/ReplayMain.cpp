// Replays a fuzz target's corpus without libFuzzer: every file named on the command line, and every
// regular file inside a named folder, is fed to LLVMFuzzerTestOneInput. The sanitizers of the test build
// turn any fault into a failing exit. Under the address sanitizer an input is then fed again until a run
// frees on the main thread at least as many blocks as it allocates, as libFuzzer expects of every run: after
// a run that leaves blocks behind it reruns the input and scans the whole heap for leaks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// GCC names the address sanitizer with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_REPLAY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_REPLAY_UNDER_ASAN 1
#endif
#endif
#ifndef VELMORA_REPLAY_UNDER_ASAN
#define VELMORA_REPLAY_UNDER_ASAN 0
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if VELMORA_REPLAY_UNDER_ASAN
// The sanitizer runtime's, declared here as GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace
{
#if VELMORA_REPLAY_UNDER_ASAN
// Blocks the main thread allocates and frees while an input runs; other threads are not counted.
thread_local bool t_counting = false;
std::size_t g_mallocs = 0;
std::size_t g_frees = 0;

void countMalloc(const volatile void*, std::size_t)
{
    if (t_counting)
        ++g_mallocs;
}

void countFree(const volatile void*)
{
    if (t_counting)
        ++g_frees;
}

// Runs an input again until one run frees on the main thread at least as many blocks as it allocates. The
// first runs may still fill caches (the graphics driver's take several frames); an input that leaves objects
// behind never gets there. False when no run within the bound does.
bool leavesNothingBehind(const std::filesystem::path& path, const std::vector<std::uint8_t>& input)
{
    constexpr int kRuns = 16;
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    if (!installed)
        return true;
    std::size_t fewestLeft = SIZE_MAX;
    for (int run = 0; run < kRuns; ++run)
    {
        g_mallocs = g_frees = 0;
        t_counting = true;
        LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
        t_counting = false;
        if (g_mallocs <= g_frees)
            return true;
        fewestLeft = std::min(fewestLeft, g_mallocs - g_frees);
    }
    std::fprintf(stderr, "%s leaves at least %zu blocks behind on each of %d runs\n", path.c_str(),
                 fewestLeft, kRuns);
    return false;
}
#else
bool leavesNothingBehind(const std::filesystem::path&, const std::vector<std::uint8_t>&)
{
    return true;
}
#endif

bool replayFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A heap copy of exactly the input's size, so an over-read is caught.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return leavesNothingBehind(path, input);
}
} // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error))
        {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                ok = replayFile(file) && ok, ++replayed;
        }
        else
        {
            ok = replayFile(arg) && ok;
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    if (replayed == 0)
    {
        std::fprintf(stderr, "empty corpus\n");
        return 1;
    }
    return ok ? 0 : 1;
}
