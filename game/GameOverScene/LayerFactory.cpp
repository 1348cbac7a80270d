/*
 * Loads the game-over layout and fills it with a record. While the layout loads, the registered
 * handlers attach a formatter to each value label and a GameComponent to the node that asks for
 * one. Create then passes the record to that component, which writes the values through those
 * formatters.
 */
#include "game/GameOverScene/LayerFactory.h"

#include <cstddef>
#include <utility>

#include "base/Required.h"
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

} // namespace

LayerFactory::LayerFactory(const std::shared_ptr<Context>& context,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>())
{
    // Binding to the loader made above leaves the one passed in without this screen's handlers.
    BindNodeLoader(context, *loader_);
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    // Checked before the first registration, so a missing context leaves the loader unchanged.
    const Context& formatters = Require(context, "GameOverScene", "context");
    loader.RegisterHandler("StatisticsLabel", Kiln::AttachingFormatter(formatters.statistics));
    loader.RegisterHandler("BequestLabel", Kiln::AttachingFormatter(formatters.bequest));
    loader.RegisterHandler("BalanceLabel", Kiln::AttachingFormatter(formatters.balance));
    loader.RegisterHandler("DatesLabel", Kiln::AttachingFormatter(formatters.datesOfLife));
    loader.RegisterHandler("AgeLabel", Kiln::AttachingFormatter(formatters.age));
    // One handler serves all item lines, with the layout's argument naming the category. The
    // formatters are copied into the handler, so it does not need the context to stay alive.
    loader.RegisterHandler(
        "ItemLabel",
        [items = formatters.items](kiln::Node* node, std::string_view, std::string_view argument)
        {
            const std::optional<ItemCategory> category = ToItemCategory(argument);
            // An unrecognised name becomes items.size(), one past the last index, so the single
            // range check below refuses both unknown names and categories beyond the array.
            const auto index = category.has_value() ? static_cast<std::size_t>(*category) : items.size();
            KILN_CHECK_RETURN(index < items.size(), , logger,
                              "\"ItemLabel\" refused: \"{}\" names no item line", argument);
            Kiln::AttachingFormatter(items[index].formatter)(node, {}, {});
        });
    loader.RegisterHandler("GameComponent",
                           [](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // If creation fails the node goes without the component, and Create
                               // returns the screen unfilled.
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
    // The component is looked for on the root alone, so the layout has to request "GameComponent"
    // there for the record to be shown.
    if (GameComponent* component = QethGames::Kiln::GetComponent<GameComponent>(root))
        component->SetInfo(info);
    return root;
}

} // namespace Velmora::GameOverScene
