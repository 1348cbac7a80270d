/*
 * Prepares a node loader that can build the new-game layout, then creates the screen from it. The
 * constructor makes the registrations, so they are in place before Create loads the layout.
 * Controllers made by one loader share one model, which serves as their delegate.
 */
#include "game/NewGameScene/LayerFactory.h"

#include "base/Required.h"
#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/TextField.h"
#include "game/NewGameScene/Context.h"
#include "game/NewGameScene/Controller.h"
#include "game/NewGameScene/ShadeComponent.h"

namespace Velmora::NewGameScene
{

namespace
{

constexpr kiln::Logger logger{"NEWGAME"};

// The "NameField" class: a text field over the model's validator.
struct NameFieldCreation
{
    kiln::Node* Create() const { return Kiln::TextField::Create(validator); }
    // Shared by the fields this factory creates, and kept alive by it.
    std::shared_ptr<Kiln::ITextValidator> validator;
};

} // namespace

LayerFactory::LayerFactory(std::shared_ptr<Context> model,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>())
{
    BindNodeLoader(model, *loader_);
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& model,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    // Checked before the first registration, since the validator is read from the model.
    const Context& required = Require(model, "NewGameScene", "model");
    loader.RegisterFactory("NameField", NameFieldCreation{required.GetNameValidator()});
    loader.RegisterHandler("Controller",
                           [model](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // The handler holds a share of the model, so the model lives at
                               // least as long as the handler. A controller that cannot be created
                               // leaves the node without one.
                               if (Controller* controller = Controller::Create(model))
                                   node->addComponent(controller);
                           });
    loader.RegisterHandler("ShadeComponent",
                           [](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (ShadeComponent* shade = ShadeComponent::Create())
                                   node->addComponent(shade);
                           });
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    // Each call builds a new node tree from the same loader.
    kiln::Node* root = loader_->Create(kLayout, size);
    if (root == nullptr)
        logger.warning("the new-game screen {} could not be loaded", kLayout);
    return root;
}

} // namespace Velmora::NewGameScene
