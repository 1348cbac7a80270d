#pragma once

#include "engine/2d/Scene.h"

namespace kiln
{

// A scene that switches from one scene to another; the director recognises it by type.
class TransitionScene : public Scene
{
public:
    [[nodiscard]] static TransitionScene* create()
    {
        auto* scene = new TransitionScene();
        scene->autorelease();
        return scene;
    }
};

} // namespace kiln
