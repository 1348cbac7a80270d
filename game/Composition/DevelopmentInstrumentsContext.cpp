/*
 * Connects the development buttons of a layout to their actions, or takes them out of the layout.
 * BindNodeLoader registers handlers by node name: with development mode off they remove the node,
 * with it on they attach the speed-up component, open the testers dialog or finish the tutorial.
 * The click listeners hold the dialog factory and the tutorial weakly, so a button on screen keeps
 * neither alive.
 */
#include "game/Composition/DevelopmentInstrumentsContext.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "game/Composition/PlayThroughBindings.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/SpeedUpComponent.h"
#include "game/TestersDialog/DialogFactory.h"
#include "game/TestersDialog/IDialogFactory.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/Progress.h"

namespace Velmora::FullVersion
{
namespace
{

// The node leaves the tree, cleaned up, when the action runs (on the next frame).
void RemoveSelf(kiln::Node* node, std::string_view, std::string_view)
{
    // Removing through an action lets this handler return with the node still in place, so its
    // caller can go on using it.
    if (node != nullptr)
        node->runAction(kiln::RemoveSelf::create(true));
}

} // namespace

std::shared_ptr<DevelopmentInstrumentsContext>
DevelopmentInstrumentsContext::Create(const DialogFactoryMaker& makeDialogFactory,
                                      std::shared_ptr<GameLoopExecutor> executor,
                                      std::weak_ptr<TutorialV3::ITutorialContext> tutorial)
{
    // Null is returned without an executor, and also when a given maker yields no factory. An
    // empty maker is accepted and leaves dialogFactory_ null.
    if (!executor)
        return nullptr;
    std::shared_ptr<DevelopmentInstrumentsContext> instruments(
        new DevelopmentInstrumentsContext(std::move(executor), std::move(tutorial)));
    if (makeDialogFactory)
    {
        // While the maker runs, dialogFactory_ is still null in the instruments it receives.
        instruments->dialogFactory_ = makeDialogFactory(*instruments);
        if (!instruments->dialogFactory_)
            return nullptr;
    }
    return instruments;
}

DevelopmentInstrumentsContext::DevelopmentInstrumentsContext(
    std::shared_ptr<GameLoopExecutor> executor, std::weak_ptr<TutorialV3::ITutorialContext> tutorial)
    : executor_(std::move(executor)), tutorial_(std::move(tutorial))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> DevelopmentInstrumentsContext::BindNodeLoader(
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, bool developmentMode) const
{
    if (!loader)
        return loader;
    if (!developmentMode)
    {
        // DevIsNotTester is named in this branch alone; in development mode this method registers
        // nothing for it.
        for (const char* name :
             {"DevelopmentSpeedUpButton", "DevelopmentTestersDialogButton", "DevTutorSkip", "DevIsNotTester"})
            loader->RegisterHandler(name, RemoveSelf);
        return loader;
    }

    loader->RegisterHandler("DevelopmentSpeedUpButton", AttachingHandler<SpeedUpComponent>(executor_));
    loader->RegisterHandler<kiln::ui::Widget>(
        "DevelopmentTestersDialogButton",
        [factory = std::weak_ptr<TestersDialog::IDialogFactory>(dialogFactory_)](
            kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            widget->addClickEventListener(
                [factory](kiln::Ref*)
                {
                    // A click does nothing once the factory is gone, or when there was none at
                    // binding.
                    if (auto locked = factory.lock())
                        locked->Create();
                });
            widget->setVisible(true);
        });
    loader->RegisterHandler<kiln::ui::Widget>(
        "DevTutorSkip",
        [tutorial = tutorial_](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // This check runs when the handler is called and leaves the button without a listener
            // if the tutorial is already gone; the lock inside the listener covers a tutorial that
            // ends later.
            if (tutorial.expired())
                return;
            widget->addClickEventListener(
                [tutorial](kiln::Ref*)
                {
                    const auto locked = tutorial.lock();
                    // Held weakly: once the tutorial has ended there is nothing to skip.
                    const auto progress = locked ? locked->GetProgress() : nullptr;
                    if (progress)
                        progress->FinishAll();
                });
        });
    return loader;
}

} // namespace Velmora::FullVersion
