#pragma once

#include <functional>
#include <memory>

#include "framework/KilnStudio/NodeLoader.h"

namespace Velmora::TestersDialog
{
class IDialogFactory;
}
namespace Velmora::TutorialV3
{
class ITutorialContext;
}

namespace Velmora::FullVersion
{

class GameLoopExecutor;

// The developer controls of a play-through's screens: the speed-up button, the testers dialog button and
// the tutorial skip. Outside development mode every node that names one of them (or "DevIsNotTester")
// removes itself. Never grants a product. Main thread only.
class DevelopmentInstrumentsContext : public std::enable_shared_from_this<DevelopmentInstrumentsContext>
{
public:
    // Makes the testers dialog factory over the instruments context under construction; null fails.
    using DialogFactoryMaker = std::function<std::shared_ptr<TestersDialog::IDialogFactory>(
        DevelopmentInstrumentsContext& instruments)>;

    // Null when making the testers dialog factory fails (with a maker given) or the executor is null.
    [[nodiscard]] static std::shared_ptr<DevelopmentInstrumentsContext>
    Create(const DialogFactoryMaker& makeDialogFactory, std::shared_ptr<GameLoopExecutor> executor,
           std::weak_ptr<TutorialV3::ITutorialContext> tutorial);

    // Registers the four handlers on the loader; returns it.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                   bool developmentMode) const;

    const std::shared_ptr<TestersDialog::IDialogFactory>& GetDialogFactory() const { return dialogFactory_; }
    const std::shared_ptr<GameLoopExecutor>& GetExecutor() const { return executor_; }

private:
    DevelopmentInstrumentsContext(std::shared_ptr<GameLoopExecutor> executor,
                                  std::weak_ptr<TutorialV3::ITutorialContext> tutorial);

    std::shared_ptr<TestersDialog::IDialogFactory> dialogFactory_;
    std::shared_ptr<GameLoopExecutor> executor_;
    std::weak_ptr<TutorialV3::ITutorialContext> tutorial_;
};

} // namespace Velmora::FullVersion
