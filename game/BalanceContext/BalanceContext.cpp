/*
 * Gives each label that names the handler a component that rewrites its text from the current coin
 * balance; the loader only carries the registration, and the work starts when a layout with such a
 * label is loaded.
 */
#include "game/BalanceContext/BalanceContext.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/ValueBinder.h"

namespace
{
constexpr kiln::Logger logger{"BALANCE"};
} // namespace

namespace Velmora::BalanceContext
{

void BindBalanceLabel(kiln::ui::Text* label, const BalanceValue& balance,
                      const QethGames::Text::Formatter<Coins>& formatter)
{
    // The callback ignores its flag and reads the balance again at each call, so the label shows
    // the current count and not the one at binding time.
    Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
        [label, balance, formatter](bool) { label->setString(formatter(balance.Get().first)); }, balance);
    if (binder != nullptr)
        (void)label->addComponent(binder); // a label carries one binder; a second one is refused
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
BindNodeLoader(BalanceValue balance, QethGames::Text::Formatter<Coins> formatter,
               std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    KILN_CHECK_RETURN(loader != nullptr, loader, logger, "no loader to bind the balance label to");
    // The handler keeps its own balance and formatter and copies them into a binder for each
    // label, so one registration serves several labels.
    loader->RegisterHandler<kiln::ui::Text>(BalanceLabelHandler,
                                            [balance = std::move(balance), formatter = std::move(formatter)](
                                                kiln::ui::Text* label, std::string_view, std::string_view)
                                            { BindBalanceLabel(label, balance, formatter); });
    return loader;
}

} // namespace Velmora::BalanceContext
