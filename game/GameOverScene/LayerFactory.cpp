#include "game/GameOverScene/LayerFactory.h"

#include <cstddef>
#include <utility>

#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/GameComponent.h"
#include "game/Kiln/FormatterComponent.h"

namespace Velmora::GameOverScene
{

namespace
{

constexpr kiln::Logger logger{"GAMEOVER"};

// A handler attaching a formatter component over a copy of the formatter.
template <class... Args> auto Attaching(QethGames::Text::Formatter<Args...> formatter)
{
    return [formatter = std::move(formatter)](kiln::Node* node, std::string_view, std::string_view)
    {
        if (auto* component = Kiln::FormatterComponent<Args...>::Create(formatter))
            node->addComponent(component);
    };
}

} // namespace

LayerFactory::LayerFactory(const std::shared_ptr<Context>& context,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>())
{
    BindNodeLoader(context, *loader_);
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    const Context empty(nullptr);
    const Context& formatters = context != nullptr ? *context : empty;
    loader.RegisterHandler("StatisticsLabel", Attaching(formatters.statistics));
    loader.RegisterHandler("BequestLabel", Attaching(formatters.bequest));
    loader.RegisterHandler("BalanceLabel", Attaching(formatters.balance));
    loader.RegisterHandler("DatesLabel", Attaching(formatters.datesOfLife));
    loader.RegisterHandler("AgeLabel", Attaching(formatters.age));
    loader.RegisterHandler(
        "ItemLabel",
        [items = formatters.items](kiln::Node* node, std::string_view, std::string_view argument)
        {
            const std::optional<ItemCategory> category = ToItemCategory(argument);
            const auto index = category.has_value() ? static_cast<std::size_t>(*category) : items.size();
            KILN_CHECK_RETURN(index < items.size(), , logger,
                              "\"ItemLabel\" refused: \"{}\" names no item line", argument);
            Attaching(items[index].formatter)(node, {}, {});
        });
    loader.RegisterHandler("GameComponent",
                           [](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (GameComponent* component = GameComponent::Create())
                                   node->addComponent(component);
                           });
}

kiln::Node* LayerFactory::Create(const GameInfo& info, const kiln::Vec2& size) const
{
    kiln::Node* root = loader_->Create(kLayout, size);
    if (root == nullptr)
    {
        logger.warning("the game-over screen {} could not be loaded", kLayout);
        return nullptr;
    }
    if (GameComponent* component = QethGames::Kiln::GetComponent<GameComponent>(root))
        component->SetInfo(info);
    return root;
}

} // namespace Velmora::GameOverScene
