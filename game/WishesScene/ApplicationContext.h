#pragma once

// The wishes page's model: its rows, the texts they show and the interface a play-through implements.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Text/Formatter.h"
#include "framework/Utils/EnumSet.h"
#include "framework/Utils/List.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/Game/Portrait.h"
#include "game/Quantities/InventoryCategory.h"

namespace kiln::ui
{
class Widget;
}
namespace Velmora
{
class TextContext;
}
namespace Velmora::Kiln
{
template <class T> class NodeCache;
}

namespace Velmora::WishesScene
{

using CategorySet = QethGames::Utils::EnumSet<InventoryCategory, 5>;

struct Item
{
    // The wish's debuff value; none on the job warning.
    std::optional<int> value;
    bool isJobWarning = false;
    std::string message;
};

struct ItemsComposer
{
    std::function<std::string(std::string_view)> wishText;
    std::function<std::string(CategorySet, int)> warningText;

    Item CreateWarning(CategorySet missing, int months) const;
    Item CreateWish(std::string_view name, int value) const;
};

struct ApplicationContext
{
    // Texts come from the text context's localization at the time they are asked for; the context is the
    // application's, held weakly: without one (an application without scenes) or once it is gone the
    // texts are empty.
    explicit ApplicationContext(const std::shared_ptr<TextContext>& text);

    std::shared_ptr<ItemsComposer> composer;
    std::function<std::string(int)> valueFormatter;

    // The value formatter for a label's formatter component; empty when it is.
    QethGames::Text::Formatter<int> GetValueFormatter() const;
};

using Items = QethGames::Utils::IList<const Item&>;

class GameContext
{
public:
    // Throws MissingService without the application's page.
    explicit GameContext(std::shared_ptr<ApplicationContext> application);
    virtual ~GameContext() = default;

    virtual QethGames::Utils::Value<Portrait> GetPortrait() const = 0;
    // The rows as the game stands now.
    virtual std::shared_ptr<Items> GetItems() const = 0;

    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> jobPool;
    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> oddPool;
    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> evenPool;
    FullVersion::Required<ApplicationContext> applicationContext;
};

} // namespace Velmora::WishesScene
