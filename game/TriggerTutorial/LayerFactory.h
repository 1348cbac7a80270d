#pragma once

#include "game/TriggerTutorial/Layer.h"
#include "game/Tutorial/ScreenDecorator.h"

#include <memory>
#include <string>

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::FullVersion
{
class PortraitValue;
} // namespace Velmora::FullVersion

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{

class Context;

// The layouts the tutorial layers are loaded from.
struct LayerLayouts
{
    std::string layer = "Scenes/TutorialV3/Layer.ksb";
    std::string dialogLayer = "Scenes/TutorialV3/DialogLayer.ksb";
    std::string dialogPanel = "Scenes/TutorialV3/DialogPanel.ksb";
};

// Decorates a screen's layer factory: while the triggered tutorials have work and the main tutorial is
// over, puts the tutorial layer over the screen's layer and a fresh dialog tutorial layer into the
// overlay above the dialogs. Its registrations live in a child loader of its own.
class LayerFactory : public Tutorial::ScreenDecorator
{
public:
    using BaseFactory = ScreenFactory;

    static constexpr int kLayerZ = 300;

    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial,
                 LayerServices services, std::shared_ptr<FullVersion::PortraitValue> portrait,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, BaseFactory base,
                 LayerLayouts layouts = {});

    // The screen layer, with the tutorial layer when it applies. A tutorial layout that cannot be loaded
    // leaves the screen without one (logged).
    kiln::Node* Create(const kiln::Vec2& size) const;

private:
    LayerServices services_;
    std::shared_ptr<Context> context_;
    std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial_;
    LayerLayouts layouts_;
};

// The services of the scene context.
LayerServices MakeLayerServices(const SceneContext& sceneContext);

} // namespace Velmora::TriggerTutorial
