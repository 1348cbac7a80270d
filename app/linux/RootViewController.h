#pragma once

#include <memory>

namespace platform::uikit
{
class KLEAGLView;
}

// The window's root view controller: its view is the engine's platform view, the one the engine's
// start-up attached or else one over the main screen's bounds made on first use with the engine's pixel
// and depth formats; multiple touch is switched off on it.
// The device's orientation and bar answers are kept for the platform's asking.
class RootViewController
{
public:
    // Orientation masks, as the platform counts them.
    enum InterfaceOrientationMask : unsigned
    {
        Portrait = 1u << 1,
        LandscapeLeft = 1u << 4,
        LandscapeRight = 1u << 3,
        PortraitUpsideDown = 1u << 2,
    };

    RootViewController() = default;
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    // The view (made by loadView on first use); null when no graphics device could be had.
    const std::shared_ptr<platform::uikit::KLEAGLView>& view();
    bool isViewLoaded() const { return _loaded; }

    unsigned supportedInterfaceOrientations() const { return Portrait | LandscapeLeft | LandscapeRight; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }
    bool prefersHomeIndicatorAutoHidden() const { return true; }

    // After a rotation: the engine application hears the platform view's new size in pixels, when the
    // director's view has a platform view under it.
    void didRotateFromInterfaceOrientation();

private:
    void loadView();

    std::shared_ptr<platform::uikit::KLEAGLView> _view;
    bool _loaded = false;
};
