#include "game/BalanceContext.h"

#include "engine/ui/Text.h"
#include "game/Kiln/ValueBinder.h"

namespace Velmora::BalanceContext
{

void BindBalanceLabel(kiln::ui::Text* label, const BalanceValue& balance,
                      const QethGames::Text::Formatter<Coins>& formatter)
{
    Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
        [label, balance, formatter](bool) { label->setString(formatter(balance.Get().first)); }, balance);
    if (binder != nullptr)
        (void)label->addComponent(binder); // a label carries one binder; a second one is refused
}

} // namespace Velmora::BalanceContext
