#pragma once

// The main screen's monthly result panel, experience timer and time panel, and the atlases of its item
// and collection pictures. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/Utils/Value.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"
#include "game/Quantities/ItemCategory.h"

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace Velmora
{
class TextContext;
namespace Game
{
class IEducation;
class IJob;
} // namespace Game
namespace Kiln
{
struct Creation;
class SpriteAtlasFormatDecorator;
} // namespace Kiln
} // namespace Velmora

namespace Velmora::MainScene
{

// Whether the monthly result grows: its mark "ImageIncrease" is opaque at load for a result of 0 or more
// (a falling mark "ImageDecrease", where the layout has one, for a result below 0), and every change plays
// "Increase" or "Decrease" by the sign of the new result.
class StatsPanel : public kiln::ui::Widget,
                   public QethGames::Kiln::ILoadable,
                   public QethGames::Utils::IValueHandler
{
public:
    // Null when the widget's init fails.
    [[nodiscard]] static StatsPanel* create(QethGames::Utils::Value<Coins> profit);
    ~StatsPanel() override;

    void OnLoad() override;
    void OnValueChanged() override;

private:
    explicit StatsPanel(QethGames::Utils::Value<Coins> profit);

    QethGames::Utils::Value<Coins> value_;
    bool registered_ = false;
};

// The months still needed for the next job (Job) or the education under way (Education), in the owner's
// descendant "Label"; the owner is hidden when there is nothing to count. Refreshed at load and at every
// month's end.
class ExperienceBar : public QethGames::Kiln::Component<ExperienceBar>,
                      public QethGames::Kiln::ILoadable,
                      public Game::ILoopHandler
{
public:
    // "PerMonthShort": the unit after the count.
    static constexpr std::string_view kUnitKey = "PerMonthShort";

    // Registers with the loop, when there is one, at priority 1. Autoreleased; null when init fails.
    [[nodiscard]] static ExperienceBar* Create(std::shared_ptr<Game::IJob> job,
                                               std::shared_ptr<Game::IEducation> education,
                                               const std::shared_ptr<TextContext>& text,
                                               std::shared_ptr<Game::Loop> loop, ItemCategory category);
    ~ExperienceBar() override;

    void OnLoad() override;
    void OnNextMonth() override;
    void Refresh();

    // 0 for a category that counts nothing.
    int GetMonths() const;

private:
    friend struct Kiln::Creation;
    ExperienceBar(std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::IEducation> education,
                  const std::shared_ptr<TextContext>& text, std::shared_ptr<Game::Loop> loop,
                  ItemCategory category);

    kiln::ui::Text* label_ = nullptr;
    std::function<std::string(int)> formatter_;
    std::shared_ptr<Game::IJob> job_;
    std::shared_ptr<Game::IEducation> education_;
    ItemCategory category_;
    std::shared_ptr<Game::Loop> loop_;
    bool registered_ = false;
};

// Hides the owner's first descendant "Left" while the premium "Immortal" is active, and lays the owner
// out again at every refresh.
class TimePanelStoreComponent : public QethGames::Kiln::Component<TimePanelStoreComponent>,
                                public QethGames::Utils::IValueHandler,
                                public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static TimePanelStoreComponent* Create(QethGames::Utils::Value<bool> immortal);
    ~TimePanelStoreComponent() override;

    void OnValueChanged() override;
    void OnLoad() override;
    void Refresh();

private:
    friend struct Kiln::Creation;
    explicit TimePanelStoreComponent(QethGames::Utils::Value<bool> immortal);

    QethGames::Utils::Value<bool> value_;
    bool registered_ = false;
};

// The pictures of an inventory category: "<folder>/<name>.png", ".jpg" for Accommodation, each a whole
// image file; "<name>.png" for a value outside the five categories.
std::shared_ptr<Kiln::SpriteAtlasFormatDecorator> CreateInventoryAtlas(InventoryCategory category);
// The character collections: the frame "<name>.png" of the sheet "CharactersCollection.plist".
std::shared_ptr<Kiln::SpriteAtlasFormatDecorator> CreateCollectionsAtlas();
// The pattern of CreateInventoryAtlas.
std::string InventoryImagePattern(InventoryCategory category);

} // namespace Velmora::MainScene
