#pragma once

#include <functional>

#include "app/linux/LaunchGeometry.h"
#include "engine/math/Vec2.h"
#include "engine/platform/Application.h"

namespace kiln
{
class Node;
}

// The engine application of the game: sizes the design resolution and chooses the resource folder for
// the view's frame, shows the launch layer and, once the layer reports its textures loaded, replaces the
// launch scene by a scene holding the application's root node. Moving to the background stops frame
// drawing, coming back starts it again. One lives at a time (kiln::Application). Main thread only.
class AppDelegate : public kiln::Application
{
public:
    // What the application shows; both return autoreleased nodes, null when they cannot be made.
    struct Screens
    {
        // The launch layer of the given size, which calls the completion once when it is done.
        std::function<kiln::Node*(const kiln::Vec2& size, std::function<void()> completion)> launchLayer;
        // The application's root node: scene context, application contexts and the start scene.
        std::function<kiln::Node*()> rootWidget;
        // The tester's skip of the open play-through's main and triggered tutorials, from the running
        // scene; false when none is left. Empty when the screens have none.
        std::function<bool(kiln::Node* scene)> finishTutorial;
    };

    explicit AppDelegate(Screens screens);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The launch completion: the root scene in place of the launch scene; a root that cannot be built
    // ends the program (logged, see Failed). Runs once.
    void CompleteLaunch();
    bool Failed() const { return failed_; }
    const LaunchGeometry& GetGeometry() const { return geometry_; }

private:
    void Fail(const char* why);

    Screens screens_;
    LaunchGeometry geometry_;
    bool completed_ = false;
    bool failed_ = false;
};
