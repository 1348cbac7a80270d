#pragma once

#include <string_view>

namespace Velmora::Test
{

// Crash-report breadcrumbs left by gameplay code. Nothing is collected: no data leaves the device.
class ICrashlytic
{
public:
    virtual void Notify() = 0;
    virtual void Register(const void* object) = 0;
    virtual void Log(std::string_view text) = 0;

protected:
    constexpr ICrashlytic() = default;
    ~ICrashlytic() = default;
};

// The process-wide breadcrumb sink; every operation does nothing. Any thread.
class Crashlytic final : public ICrashlytic
{
public:
    constexpr Crashlytic() = default;

    // The one object: constant-initialised and never destroyed, so usable at any time, static
    // initialisation included (borrowed).
    static ICrashlytic& Instance();

    void Notify() override {}
    void Register(const void*) override {}
    void Log(std::string_view) override {}
};

} // namespace Velmora::Test
