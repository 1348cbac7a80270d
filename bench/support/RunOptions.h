#pragma once

// The options both frame programs take: the scene's size, sprites and textures, how many frames to
// measure after how many unmeasured ones, a window instead of headless, and a PNG of the last frame.
// No engine code.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bench/support/SpriteField.h"

namespace velmora::bench
{

struct RunOptions
{
    SpriteField field;
    int frames = 200;
    int warmup = 20;
    bool window = false;
    std::string png;
};

// A whole decimal number from 0 to 10^9.
inline bool parseCount(const char* text, int& value)
{
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > 1000000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// A decimal number from `low` to `high`.
inline bool parseNumber(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// "WxH", each side over 64 pixels.
inline bool parseSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    if (x == nullptr)
        return false;
    const std::string w(text, x);
    return parseCount(w.c_str(), width) && parseCount(x + 1, height) && width > 64 && height > 64;
}

enum class Parsed
{
    Taken,   // the option (and its value) at argv[i] was read; i is at its last word
    Unknown, // not one of these options
    Bad,     // one of these with a missing or bad value
};

// Reads the option at argv[i] when it is one of RunOptions'; textures from 1 to `maxTextures`.
inline Parsed parseRunOption(int argc, char** argv, int& i, RunOptions& options, int maxTextures)
{
    const std::string_view arg = argv[i];
    if (arg == "--window")
    {
        options.window = true;
        return Parsed::Taken;
    }
    const bool valued = arg == "--size" || arg == "--sprites" || arg == "--textures" || arg == "--frames" ||
                        arg == "--warmup" || arg == "--png";
    if (!valued)
        return Parsed::Unknown;
    if (i + 1 >= argc)
        return Parsed::Bad;
    const char* value = argv[++i];
    bool ok = true;
    if (arg == "--size")
        ok = parseSize(value, options.field.width, options.field.height);
    else if (arg == "--sprites")
        ok = parseCount(value, options.field.count);
    else if (arg == "--textures")
        ok = parseCount(value, options.field.textures) && options.field.textures >= 1 &&
             options.field.textures <= maxTextures;
    else if (arg == "--frames")
        ok = parseCount(value, options.frames) && options.frames >= 1;
    else if (arg == "--warmup")
        ok = parseCount(value, options.warmup);
    else
        options.png = value;
    return ok ? Parsed::Taken : Parsed::Bad;
}

} // namespace velmora::bench
