#pragma once

// The vibration service: one light haptic impact per call while it is switched on.
namespace Velmora::Vibration
{
class IVibration
{
public:
    virtual ~IVibration() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Vibrate() = 0;
};

class Vibration : public IVibration
{
public:
    explicit Vibration(bool enabled) : enabled_(enabled) {}

    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void Vibrate() override;

private:
    bool enabled_;
};
} // namespace Velmora::Vibration
