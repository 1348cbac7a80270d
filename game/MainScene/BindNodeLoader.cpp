#include <memory>

#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/BalanceContext.h"
#include "game/MainScene/Context.h"
#include "game/Text/TextContext.h"

namespace Velmora::MainScene
{

namespace
{
constexpr kiln::Logger logger{"MAINSCENE"};
} // namespace

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
Context::BindNodeLoader(const std::shared_ptr<Context>& context,
                        const std::shared_ptr<AnimationContext>& animation,
                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    KILN_CHECK_RETURN(loader != nullptr, loader, logger, "no loader to bind");
    KILN_CHECK_RETURN(context != nullptr, loader, logger, "no context to bind");
    const std::shared_ptr<TextContext>& text = context->GetTextContext();
    const auto coins = text ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>();

    BalanceContext::BindNodeLoader(context->GetBalance(), coins, loader);
    if (animation)
        animation->BindNodeLoader(context->GetBalance(), coins, loader);
    return loader;
}

} // namespace Velmora::MainScene
