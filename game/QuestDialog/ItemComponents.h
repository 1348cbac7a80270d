#pragma once

// The components of the quest dialog's entries: each shows one quest on its item's named nodes and
// performs its two buttons, "TransferButton" (to the screen where the target is obtained) and
// "ActionButton" (collects the reward, once); and the quest icons' image component. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/Kiln/ItemComponents.h"
#include "game/QuestDialog/QuestDispatcher.h"
#include "game/Scene/Location.h"

namespace QethGames::Kiln
{
class ISpriteAtlas;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class SceneContext;
}

namespace Velmora::QuestDialog
{

class Context;
class IQuest;

using Transfer = std::function<void(Scene::Location)>;
// Asks the screen of the location to open at the item (a quest's target) when it is built next.
using PointAt = std::function<void(Scene::Location, std::string_view item)>;
// The text of a key, the key itself without one.
using Localize = std::function<std::string(std::string_view)>;

// The screen of a target group (0 to 15) and its icon sheet, "" for the groups without one.
Scene::Location GetGroupLocation(int group);
std::string GetGroupIconSheet(int group);

namespace Details
{
// What the three item components share: the quest id, the dispatcher registration and the filling.
class QuestItemBase : public IQuestHandler
{
public:
    void SetQuestId(std::string id);
    const std::string& GetQuestId() const { return id_; }

protected:
    enum class Section
    {
        Regular,
        Garage,
        Win,
    };
    QuestItemBase(Section section, std::shared_ptr<Context> context, Transfer transfer, Localize localize,
                  PointAt pointAt = {});
    ~QuestItemBase() override;
    void Update(const std::shared_ptr<IQuest>& quest);
    virtual kiln::Node* GetItemNode() const = 0;
    // The win item's quest info dialog; nothing for the others.
    virtual void ShowInfo() {}

    std::shared_ptr<Context> context_;

private:
    Section section_;
    std::string id_;
    Transfer transfer_;
    Localize localize_;
    PointAt pointAt_;
};
} // namespace Details

class QuestItemComponent : public QethGames::Kiln::Component<QuestItemComponent>,
                           public Details::QuestItemBase
{
public:
    // `pointAt`, when set, is told the quest's target and its screen just before the transfer there.
    [[nodiscard]] static QuestItemComponent* Create(std::shared_ptr<Context> context, Transfer transfer,
                                                    Localize localize, PointAt pointAt = {});
    void OnQuestChange(std::shared_ptr<IQuest> quest) override;

private:
    using QuestItemBase::QuestItemBase;
    kiln::Node* GetItemNode() const override { return getOwner(); }
};

class QuestGarageItemComponent : public QethGames::Kiln::Component<QuestGarageItemComponent>,
                                 public Details::QuestItemBase
{
public:
    [[nodiscard]] static QuestGarageItemComponent* Create(std::shared_ptr<Context> context, Transfer transfer,
                                                          Localize localize);
    void OnGarageChange() override;

private:
    using QuestItemBase::QuestItemBase;
    kiln::Node* GetItemNode() const override { return getOwner(); }
};

class QuestWinItemComponent : public QethGames::Kiln::Component<QuestWinItemComponent>,
                              public Details::QuestItemBase
{
public:
    static constexpr std::string_view kInfoLayout = "Scenes/QuestScene/Dialogs/QuestDialog2.ksb";

    // Registers "GarageHardIcon" on the loader.
    [[nodiscard]] static QuestWinItemComponent*
    Create(std::shared_ptr<Context> context, Transfer transfer, Localize localize,
           std::shared_ptr<SceneContext> scenes, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);
    void OnQuestWinChange(std::shared_ptr<IQuest> quest) override;

private:
    QuestWinItemComponent(std::shared_ptr<Context> context, Transfer transfer, Localize localize,
                          std::shared_ptr<SceneContext> scenes,
                          std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);
    kiln::Node* GetItemNode() const override { return getOwner(); }
    void ShowInfo() override;

    // Weak: the scenes own the node this component sits on.
    std::weak_ptr<SceneContext> scenes_;
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// The icon of a quest's target from its group's sheet; hidden when the sheet has no frame for it.
class QuestImageComponent : public Kiln::ItemComponent
{
public:
    [[nodiscard]] static QuestImageComponent* Create(std::shared_ptr<Context> context, std::string model);
    void Set(std::string_view id) override;

private:
    QuestImageComponent(std::shared_ptr<Context> context, std::string model);

    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> atlas_;
    std::string model_;
};

} // namespace Velmora::QuestDialog
