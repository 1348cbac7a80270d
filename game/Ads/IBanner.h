#pragma once

namespace Velmora::Ads
{

class IBannerHandler
{
public:
    virtual ~IBannerHandler() = default;
    virtual void OnStatusChanged(bool) {}
    virtual void OnChangeVisibility(bool) {}
    virtual void OnClicked() {}
};

// The banner channel: a strip of GetHeightInPoints screen points at a location code (0 top, else bottom).
class IBanner
{
public:
    virtual ~IBanner() = default;
    virtual float GetHeightInPoints() = 0;
    virtual int GetLocation() = 0;
    virtual void SetLocation(int location) = 0;
    virtual bool IsVisible() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsTablet() = 0;
    virtual void AddHandler(IBannerHandler* handler) = 0;
    virtual void RemoveHandler(IBannerHandler* handler) = 0;
};

} // namespace Velmora::Ads
