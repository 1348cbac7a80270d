/*
 * Builds the return-reward dialog from its layout and ties it to the reward's Context.
 * LayerFactory makes the dialog component first, because the loader needs it, then loads the
 * layout, attaches the components and runs the passes that bring the dialog up.
 * ReturnRewardComponent does its work in OnLoad: it finds the widgets by name, fills in the labels
 * and sets the button's handler, which collects and then closes.
 */
#include "game/ReturnReward/LayerFactory.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/ReturnReward/Context.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"

namespace Velmora::ReturnReward
{

namespace
{
constexpr kiln::Logger logger{"RETURNREWARD"};
}

LayerFactory::LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                           std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter)
    : loader_(std::move(loader)), context_(std::move(context)), presenter_(std::move(presenter))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

kiln::Node* LayerFactory::Create() const
{
    // The RefPtr keeps the dialog alive until the node takes it, and lets go of it if the layout
    // fails to load.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the return-reward dialog could not be made");
    Scene::PresentableNode* node =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kLayout, nullptr);
    KILN_CHECK_RETURN(node != nullptr, nullptr, logger, "the return-reward dialog {} could not be loaded",
                      kLayout);
    (void)node->addComponent(dialog.get());
    // Without a component the dialog is still shown, but its labels are not filled in and its
    // button collects nothing.
    if (ReturnRewardComponent* component = ReturnRewardComponent::Create(context_))
        (void)node->addComponent(component);
    // The load pass needs both components on the node, and the layout pass comes last so that it
    // measures the label texts set in OnLoad.
    QethGames::Kiln::RunLoadPass(node);
    dialog->Show();
    QethGames::Kiln::RunLayoutPass(node);
    return node;
}

ReturnRewardComponent* ReturnRewardComponent::Create(std::shared_ptr<Context> context)
{
    // The nothrow form gives null instead of throwing. A component with an empty context fails
    // init and is not returned, so OnLoad and the click handler use context_ without a test.
    return Kiln::Initialized(new (std::nothrow) ReturnRewardComponent(std::move(context)));
}

ReturnRewardComponent::ReturnRewardComponent(std::shared_ptr<Context> context) : context_(std::move(context))
{
}

void ReturnRewardComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    // FindNode's result goes straight into the cast, so a widget that is absent or of another type
    // is skipped and the rest still works. The handler shares the context but holds owner as a
    // plain pointer, which must still exist when a tap arrives.
    if (auto* activate = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ActivateButton")))
        activate->addClickEventListener(
            [context = context_, owner](kiln::Ref* sender)
            {
                // The first tap collects; the button takes no second one while the dialog closes.
                auto* button = dynamic_cast<kiln::ui::Widget*>(sender);
                if (button == nullptr || !button->isEnabled())
                    return;
                // Disabled before collecting, so a tap raised while Collect runs already stops at
                // the test above. Collect has no guard of its own, and a second call would add
                // another 500 coins.
                button->setEnabled(false);
                context->Collect();
                // Looked up at the tap; without a dialog component the coins are still collected
                // and nothing is closed.
                if (auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(owner))
                    dialog->Close();
            });
    if (auto* coins = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "CoinsLabel")))
        coins->setString(context_->FormatCoins(context_->GetAmount()));
    if (auto* details = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "TextDetails")))
        details->setString(context_->FormatDetails(context_->GetAmount()));
}

} // namespace Velmora::ReturnReward
