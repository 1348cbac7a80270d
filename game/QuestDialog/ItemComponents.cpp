#include "game/QuestDialog/ItemComponents.h"

#include <array>
#include <new>
#include <utility>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/SharedResources.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/ItemCategory.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/Quest.h"
#include "game/Scene/Dialogs.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::QuestDialog
{

namespace
{

struct Group
{
    const char* sheet;
    ItemCategory category;
    Scene::Location location;
};

using L = Scene::Location;
constexpr std::array<Group, 16> kGroups = {{
    {"MaritalIcons.plist", ItemCategory::Marital, L::MaritalScene},
    {"TransportIcons.plist", ItemCategory::Transport, L::TransportScene},
    {"FoodIcons.plist", ItemCategory::Food, L::FoodScene},
    {"AccommodationIcons.plist", ItemCategory::Accommodation, L::AccommodationScene},
    {"ClothesIcons.plist", ItemCategory::Clothes, L::ClothesScene},
    {"EducationIcons.plist", ItemCategory::Education, L::EducationScene},
    {"", ItemCategory::Marital, L::StartScene},
    {"Job1Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job2Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job3Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job4Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job5Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job6Icons.plist", ItemCategory::Job, L::JobScene},
    {"Job7Icons.plist", ItemCategory::Job, L::JobScene},
    {"", ItemCategory::Job, L::JobScene},
    {"IconsGUI.plist", ItemCategory::Garage, L::GarageScene},
}};

const Group& GroupOf(int group)
{
    return kGroups[group >= 0 && group < static_cast<int>(kGroups.size()) ? static_cast<std::size_t>(group)
                                                                          : 6];
}

constexpr const char* kWinQuest = "Quest48";
constexpr const char* kUpgradeAllQuest = "Quest.GarageUpgradeAll";
constexpr float kIconWidth = 200.0f;

std::vector<kiln::Node*> FindAll(kiln::Node* node, std::string_view name)
{
    std::vector<kiln::Node*> found;
    QethGames::Kiln::FindNodes(node, name, found);
    return found;
}

} // namespace

Scene::Location GetGroupLocation(int group)
{
    return GroupOf(group).location;
}

std::string GetGroupIconSheet(int group)
{
    return GroupOf(group).sheet;
}

namespace Details
{

QuestItemBase::QuestItemBase(Section section, std::shared_ptr<Context> context, Transfer transfer,
                             Localize localize, PointAt pointAt)
    : context_(std::move(context)), section_(section), transfer_(std::move(transfer)),
      localize_(std::move(localize)), pointAt_(std::move(pointAt))
{
    if (context_ && context_->dispatcher)
        context_->dispatcher->AddHandler(this, 0);
}

QuestItemBase::~QuestItemBase()
{
    if (context_ && context_->dispatcher)
        context_->dispatcher->RemoveHandler(this);
}

void QuestItemBase::SetQuestId(std::string id)
{
    id_ = std::move(id);
    if (context_)
        Update(context_->FindQuest(id_));
}

void QuestItemBase::Update(const std::shared_ptr<IQuest>& quest)
{
    kiln::Node* node = GetItemNode();
    if (!quest || node == nullptr || !context_)
        return;
    const std::string& id = quest->GetId();
    const int group = context_->GetLocation(quest->GetTarget());

    // 1. Where the target is obtained.
    Scene::Location location = GetGroupLocation(group);
    if (section_ == Section::Garage)
        location = GetGroupLocation(id == kWinQuest ? 7 : 15);
    else if (section_ == Section::Win && id != kWinQuest)
        location = GetGroupLocation(15);
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(node, "TransferButton")))
    {
        // A regular quest's screen opens at its target.
        PointAt point = section_ == Section::Regular ? pointAt_ : PointAt();
        button->addClickEventListener(
            [transfer = transfer_, location, point = std::move(point),
             target = quest->GetTarget()](kiln::Ref*)
            {
                if (point)
                    point(location, target);
                if (transfer)
                    transfer(location);
            });
        if (section_ == Section::Regular)
            button->setEnabled(!quest->IsAchieved());
    }

    // 2. and 3. The state and the collection.
    QethGames::Kiln::PlayAnimation(node, quest->IsAvailable() || quest->IsAchieved() ? "Enabled" : "Disabled",
                                   false);
    if (auto* action = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(node, "ActionButton")))
    {
        const bool collects = section_ != Section::Win || id == kWinQuest || id == kUpgradeAllQuest;
        if (collects)
            action->addClickEventListener(
                [this, context = context_, quest,
                 info = section_ == Section::Win && id == kWinQuest](kiln::Ref* sender)
                {
                    // Disabled first: a second press while the entry fades out collects nothing.
                    if (auto* pressed = dynamic_cast<kiln::ui::Widget*>(sender))
                        pressed->setEnabled(false);
                    if (context->Consume(*quest) && info)
                        ShowInfo();
                });
        action->setVisible(quest->IsAchieved());
    }

    // 4. to 6. The texts, the icon and the reward.
    for (kiln::Node* description : FindAll(node, "Description"))
        if (auto* formatter = Kiln::FormatterComponent<std::string>::Of(description))
            formatter->Set(id);
    if (kiln::Node* icon = QethGames::Kiln::FindNode(node, "Icon"))
    {
        if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon))
            item->Set(quest->GetTarget());
        const kiln::Size size = icon->getContentSize();
        if (section_ != Section::Regular && size.width > kIconWidth)
        {
            const float factor = kIconWidth / size.width;
            icon->setContentSize(kiln::Size(size.width * factor, size.height * factor));
        }
    }
    const Coins reward = quest->GetReward();
    for (kiln::Node* label : FindAll(node, "CoinsLabel"))
    {
        if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(label))
            formatter->Set(reward);
        if (RawCoins(reward) != 0)
            continue;
        if (kiln::Node* coin = QethGames::Kiln::FindNode(node, "IconCoin"))
            coin->setVisible(false);
        const char* key = section_ == Section::Garage ? "Quest.BestReward" : "Quest.Win";
        if (auto* text = dynamic_cast<kiln::ui::Text*>(label))
            text->setString(localize_ ? localize_(key) : std::string(key));
    }
    QethGames::Kiln::RunLayoutPass(node);
}

} // namespace Details

QuestItemComponent* QuestItemComponent::Create(std::shared_ptr<Context> context, Transfer transfer,
                                               Localize localize, PointAt pointAt)
{
    return Kiln::Initialized(new (std::nothrow) QuestItemComponent(
        Section::Regular, std::move(context), std::move(transfer), std::move(localize), std::move(pointAt)));
}

void QuestItemComponent::OnQuestChange(std::shared_ptr<IQuest> quest)
{
    if (quest && quest->GetId() == GetQuestId())
        Update(quest);
}

QuestGarageItemComponent* QuestGarageItemComponent::Create(std::shared_ptr<Context> context,
                                                           Transfer transfer, Localize localize)
{
    return Kiln::Initialized(new (std::nothrow) QuestGarageItemComponent(
        Section::Garage, std::move(context), std::move(transfer), std::move(localize)));
}

void QuestGarageItemComponent::OnGarageChange()
{
    if (context_)
        Update(context_->FindQuest(GetQuestId()));
}

QuestWinItemComponent*
QuestWinItemComponent::Create(std::shared_ptr<Context> context, Transfer transfer, Localize localize,
                              std::shared_ptr<SceneContext> scenes,
                              std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    return Kiln::Initialized(new (std::nothrow) QuestWinItemComponent(
        std::move(context), std::move(transfer), std::move(localize), std::move(scenes), std::move(loader)));
}

QuestWinItemComponent::QuestWinItemComponent(std::shared_ptr<Context> context, Transfer transfer,
                                             Localize localize, std::shared_ptr<SceneContext> scenes,
                                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : QuestItemBase(Section::Win, std::move(context), std::move(transfer), std::move(localize)),
      scenes_(scenes), loader_(loader)
{
    if (!loader)
        return;
    loader->RegisterHandler("GarageHardIcon",
                            [](kiln::Node* node, std::string_view, std::string_view argument)
                            {
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    "$0.png", QethGames::Kiln::SpriteAtlas::Create("CollectionIcons.plist"));
                                if (Kiln::ImageComponent* image =
                                        Kiln::ImageComponent::Create(std::move(atlas)))
                                {
                                    (void)node->addComponent(image);
                                    image->Set(argument);
                                }
                            });
}

void QuestWinItemComponent::OnQuestWinChange(std::shared_ptr<IQuest> /*quest*/)
{
    if (context_)
        Update(context_->FindQuest(GetQuestId()));
}

void QuestWinItemComponent::ShowInfo()
{
    const std::shared_ptr<SceneContext> scenes = scenes_.lock();
    if (!scenes || !scenes->presenter)
        return;
    const Scene::InfoDialogFactory info(scenes->presenter, loader_.lock(), std::string(kInfoLayout));
    (void)info.Create("", "", nullptr);
}

QuestImageComponent* QuestImageComponent::Create(std::shared_ptr<Context> context, std::string model)
{
    return Kiln::Initialized(new (std::nothrow) QuestImageComponent(std::move(context), std::move(model)));
}

QuestImageComponent::QuestImageComponent(std::shared_ptr<Context> context, std::string model)
    : context_(std::move(context)), model_(std::move(model))
{
}

void QuestImageComponent::Set(std::string_view id)
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(getOwner());
    if (sprite == nullptr || !context_)
        return;
    const int group = context_->GetLocation(id);
    const Group& entry = GroupOf(group);
    if (*entry.sheet == '\0')
    {
        sprite->setVisible(false);
        return;
    }
    // The bundle keeps each sheet at its root and the image folder in the frame names ("Food/Food3.png").
    const std::string pattern = GetImageFolder(static_cast<int>(entry.category)) +
                                (group == 4 ? model_ + "$0Icon.png" : std::string("$0.png"));
    atlas_ = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        pattern, QethGames::Kiln::SpriteAtlas::Create(entry.sheet));
    kiln::SpriteFrame* frame = atlas_->GetSpriteFrame(id);
    sprite->setVisible(frame != nullptr);
    if (frame == nullptr)
        return;
    const kiln::BlendFunc blend = sprite->getBlendFunc();
    sprite->setSpriteFrame(frame);
    sprite->setBlendFunc(blend);
    QethGames::Kiln::RunLayoutPass(sprite);
}

} // namespace Velmora::QuestDialog
