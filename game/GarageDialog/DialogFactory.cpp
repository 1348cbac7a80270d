/*
 * Each dialog is built in the same steps: copy the factory's loader, bind the car's handler on the
 * copy, load the frame and then the panel through it, fill in the panel, and show the dialog last.
 * Open does the shared part and returns borrowed pointers, and the Create overloads do what
 * differs between dialogs. Handlers capture copies of what they need, so they do not refer back to
 * the factory. Closing goes through a small shared object, because the handlers have to exist
 * before the node they close.
 */
#include "game/GarageDialog/DialogFactory.h"

#include <array>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Game/Garage.h"
#include "game/GarageDialog/StoreComponent.h"
#include "game/GarageDialog/Support.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"

namespace Velmora::GarageDialog
{

namespace
{

constexpr kiln::Logger logger{"GARAGE"};

using Loader = QethGames::KilnStudio::NodeLoader;

// With an empty item the image component is attached without a picture, to be set later through
// the component, as the showcase does for its "Icon". A named item is set at once.
void AttachIcon(kiln::Node* node, std::string_view item)
{
    if (auto* image = Kiln::ImageComponent::Create(CollectionIconAtlas()))
    {
        node->addComponent(image);
        if (!item.empty())
            image->Set(item);
    }
}

// The coins in the placeholder of a pattern parsed once.
struct PatternFormat
{
    // Held by shared pointer so that a formatter attached to a node keeps its texts for as long as
    // it exists.
    std::shared_ptr<const TextContext> texts;
    QethGames::Text::Format::Parsed pattern;
    std::string Print(Coins coins) const { return pattern.Print(texts->FormatCoins(coins)); }
};

// Closes the dialog at most once, and only while its node lives.
struct Closer
{
    // A plain pointer that must not be followed until `alive` has been checked.
    Scene::DialogComponent* dialog = nullptr;
    // Empty until the frame is loaded. An empty weak pointer counts as expired, so a close
    // requested before then does nothing.
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive;
    // Shared, so copies of a closer agree on whether the dialog has been closed.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);

    void operator()() const
    {
        // The flag is set before Close is called, so a second request arriving from inside Close
        // returns here.
        if (*closed || alive.expired())
            return;
        *closed = true;
        dialog->Close();
    }
};

void Start(kiln::ParticleSystem* particle)
{
    if (particle != nullptr)
        particle->resetSystem();
}

void Stop(kiln::ParticleSystem* particle)
{
    if (particle != nullptr)
        particle->stopSystem();
}

// Each call adds its own independent sequence to the node, so several delays set together are all
// measured from the same moment and do not queue behind each other.
void After(kiln::Node* node, float seconds, std::function<void()> step)
{
    node->runAction(kiln::Sequence::create(kiln::DelayTime::create(seconds), kiln::CallFunc::create(step)));
}

} // namespace

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CollectionIconAtlas()
{
    return std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        "$0.png", QethGames::Kiln::SpriteAtlas::Create("CollectionIcons.plist"));
}

// A null root means that nothing was opened. A null panel with a root means that the frame loaded
// without its content, so callers test the two separately.
struct DialogFactory::Opened
{
    Scene::PresentableNode* root = nullptr;
    kiln::Node* panel = nullptr;
    Scene::DialogComponent* dialog = nullptr;
};

// The panel handlers are registered on a copy of the given loader, or on a fresh one when none is
// given, so that binding them is not done on the caller's own loader.
DialogFactory::DialogFactory(SharedContext context, const std::shared_ptr<Velmora::TextContext>& text,
                             std::shared_ptr<IStore> store, std::shared_ptr<Scene::Presenter> presenter,
                             const std::shared_ptr<Loader>& loader)
    : loader_(loader ? std::make_shared<Loader>(*loader) : std::make_shared<Loader>()),
      presenter_(std::move(presenter)), context_(std::move(context)), text_(text, "GarageDialog", "text")
{
    // The panels' roots carry their component, whatever loader this one descends from.
    loader_->RunRootHandlers(true);
    // An open dialog keeps the context; the store is the composition's and held weakly.
    loader_->RegisterHandler(
        "StoreComponent",
        [context = context_, weakStore = std::weak_ptr<IStore>(store)](kiln::Node* node, std::string_view,
                                                                       std::string_view)
        {
            // The store is looked up when a node is loaded, not when the handler is registered. If
            // the store has gone by then, the component is created with null.
            if (StoreComponent* component = StoreComponent::Create(context, weakStore.lock(), {}))
                node->addComponent(component);
        });
    loader_->RegisterHandler("GarageIcon", [](kiln::Node* node, std::string_view, std::string_view)
                             { AttachIcon(node, {}); });
    // The sale buttons' titles, which the panels' component sets to the car's sale price.
    loader_->RegisterHandler(
        "SellFormat",
        [texts = Share(std::make_shared<const TextContext>(*text_))](kiln::Node* node, std::string_view,
                                                                     std::string_view)
        {
            // The pattern is parsed once for each node loaded, and later prints reuse the parsed
            // form. The text context copy is made once, at registration, and shared by these
            // nodes.
            Support::AttachFormatter(
                node, PatternFormat{
                          texts, QethGames::Text::Format::Parsed(texts->Localize("DailyBonus.CoinsFormat"))});
        });
    if (loader)
        loader->RegisterHandler("GarageHardIcon", [](kiln::Node* node, std::string_view,
                                                     std::string_view item) { AttachIcon(node, item); });
}

// Returns an empty result when there is no layer, no dialog component or no presentable root. It
// does not show the dialog: the caller calls Show after filling in the panel.
DialogFactory::Opened DialogFactory::Open(std::string_view name, std::string_view panelPath,
                                          const std::string& carId, const DialogType* type) const
{
    Opened opened;
    if (!presenter_ || presenter_->GetLayer() == nullptr)
    {
        logger.warning("the dialog {} has no presenter to show it", name);
        return opened;
    }
    // This reference keeps the component alive while the frame and panel load, before the root
    // takes it. On the early returns below it is simply released.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(name)));
    if (dialog == nullptr)
        return opened;
    // Filled in once the frame exists: the component's callback closes through it.
    auto closer = std::make_shared<Closer>();
    closer->dialog = dialog.get();
    // The handlers receive the closer by shared pointer, so the node handle stored in it further
    // down is visible to them as well.
    const std::shared_ptr<Loader> loader = Scene::MakeDialogLoader(
        LoaderFor(carId, type, [closer] { (*closer)(); }), dialog.get(), presenter_, name);
    kiln::Node* frame = loader->Create(kFrame, kiln::Vec2(presenter_->GetLayer()->getContentSize()));
    auto* root = dynamic_cast<Scene::PresentableNode*>(frame);
    if (root == nullptr)
    {
        logger.warning("the dialog {} could not be shown: {} gives no presentable root", name, kFrame);
        return opened;
    }
    // Set before the panel is loaded, so the closer is already usable when the panel's component
    // is created.
    closer->alive = QethGames::Kiln::GetWeakReference(root);
    kiln::Node* panel = loader->Create(panelPath);
    if (panel != nullptr)
    {
        // The panel is placed by the middle of its left edge. Without an "Anchor" node it goes
        // directly under the root instead of being dropped.
        panel->setAnchorPoint(kiln::Vec2(0.0f, 0.5f));
        if (kiln::Node* anchor = QethGames::Kiln::FindNode(root, "Anchor"))
            anchor->addChild(panel);
        else
            root->addChild(panel);
    }
    // From here the root holds the component, which is why the plain pointer returned below stays
    // valid after the local reference ends.
    root->addComponent(dialog.get());
    opened.root = root;
    opened.panel = panel;
    opened.dialog = dialog.get();
    return opened;
}

// Works on a new copy for each dialog, because the handler is bound to one car and one type;
// registering it on the shared loader would mix dialogs up. The type is copied into the handler,
// so the caller's pointer is needed only during this call. A null type, as for the notification,
// adds no handler and drops `close`.
std::shared_ptr<Loader> DialogFactory::LoaderFor(const std::string& carId, const DialogType* type,
                                                 std::function<void()> close) const
{
    auto loader = std::make_shared<Loader>(*loader_);
    if (type == nullptr)
        return loader;
    loader->RegisterHandler("GarageDialogComponent",
                            [context = context_, texts = Share(std::make_shared<const TextContext>(*text_)),
                             carId, dialogType = *type,
                             close = std::move(close)](kiln::Node* node, std::string_view, std::string_view)
                            {
                                GarageDialogComponent* component =
                                    GarageDialogComponent::Create(context, texts, carId, dialogType);
                                if (component == nullptr)
                                    return;
                                // An upgrade dialog stays open after its action, so it does not
                                // get the closing callback here. Create gives it a refreshing one
                                // once the panel exists.
                                if (dialogType != DialogType::Upgrade)
                                    component->SetCallback(close);
                                node->addComponent(component);
                            });
    return loader;
}

std::shared_ptr<Loader> DialogFactory::MakeLoader(const std::string& carId, DialogType type) const
{
    // No dialog to close: the component's close does nothing, the standard buttons close one never shown.
    return Scene::MakeDialogLoader<Scene::DialogComponent>(LoaderFor(carId, &type, [] {}), nullptr,
                                                           presenter_, "GarageDialog");
}

Scene::PresentableNode* DialogFactory::Create(const std::string& carId, DialogType type) const
{
    const Opened opened = Open("GarageDialog", kPanel, carId, &type);
    if (opened.root == nullptr)
        return nullptr;
    if (opened.panel != nullptr)
    {
        // Found on the panel's own root, which works because the constructor turned root handlers
        // on.
        auto* component = QethGames::Kiln::GetComponent<GarageDialogComponent>(opened.panel);
        if (component != nullptr && type == DialogType::Upgrade)
        {
            kiln::Node* panel = opened.panel;
            // Loads the component's content again, so the open dialog shows the car's new state,
            // then replays the celebration. The dialog is not closed.
            component->SetCallback(
                [component, panel]
                {
                    component->OnLoad();
                    IconAnimation(QethGames::Kiln::FindNode(panel, "IconPanel"));
                });
        }
        if (auto* store = QethGames::Kiln::GetComponent<StoreComponent>(
                QethGames::Kiln::FindNode(opened.panel, "ButtonPurchase")))
            store->SetCar(carId);
    }
    opened.dialog->Show();
    return opened.root;
}

// Picks the showcase type itself. The panel's opening timeline starts before Show, while the
// icon's celebration is delayed by 0.1 seconds after it.
Scene::PresentableNode* DialogFactory::Create(const std::string& carId) const
{
    const DialogType type = DialogType::Showcase;
    const Opened opened = Open("GarageDialog", kShowcasePanel, carId, &type);
    if (opened.root == nullptr)
        return nullptr;
    kiln::Node* panel = opened.panel;
    if (panel != nullptr)
    {
        QethGames::Kiln::PlayAnimation(panel, "Open", false);
        const Game::GarageItem* car = context_->GetGarage()->Find(carId);
        auto* icon =
            QethGames::Kiln::GetComponent<Kiln::ItemComponent>(QethGames::Kiln::FindNode(panel, "Icon"));
        // A car the garage does not know leaves the icon without a picture, but the showcase still
        // opens.
        if (icon != nullptr && car != nullptr)
            icon->Set(Game::GetGarageVariantId(*car));
    }
    opened.dialog->Show();
    if (panel != nullptr)
        After(panel, 0.1f, [panel] { IconAnimation(QethGames::Kiln::FindNode(panel, "IconPanel")); });
    return opened.root;
}

// Passes no type, so no car component is bound and the empty car id is not used.
Scene::PresentableNode* DialogFactory::Create(const std::function<void()>& onClose) const
{
    const Opened opened = Open("GarageNotificationDialog", kNotificationPanel, {}, nullptr);
    if (opened.root == nullptr)
        return nullptr;
    if (opened.panel != nullptr)
        QethGames::Kiln::PlayAnimation(opened.panel, "Open", false);
    // The on-hide callback runs on every hide request; the caller hears of the close once.
    opened.dialog->SetOnHide(
        [onClose, called = std::make_shared<bool>(false)]
        {
            if (*called || !onClose)
                return;
            *called = true;
            onClose();
        });
    opened.dialog->Show();
    return opened.root;
}

// Seconds from the call: glow at 0, smoke from 0.1 to 0.6, stars from 0.9 (0.6 plus the nested
// 0.3) to 2.5. The showcase calls this 0.1 seconds after Show, so there its stars run from 1.0 to
// 2.6.
void DialogFactory::IconAnimation(kiln::Node* panel)
{
    if (panel == nullptr)
        return;
    using QethGames::Kiln::Find;
    auto* glow = Find<kiln::ParticleSystem>(panel, "GlowParticle");
    auto* stars = Find<kiln::ParticleSystem>(panel, "StarsParticle");
    auto* smoke1 = Find<kiln::ParticleSystem>(panel, "SmokeParticle1");
    auto* smoke2 = Find<kiln::ParticleSystem>(panel, "SmokeParticle2");
    // All four are stopped first so that a replay, as after a second upgrade, does not begin with
    // particles still running. Missing systems are skipped.
    for (kiln::ParticleSystem* system : {glow, stars, smoke1, smoke2})
        Stop(system);
    if (kiln::Node* back = QethGames::Kiln::FindNode(panel, "BackAnimation"))
        QethGames::Kiln::PlayAnimation(back, "Rotate", true);
    QethGames::Kiln::PlayAnimation(panel, "Open", false);
    // The timed part needs all four systems, since the steps below hand over from one to the next.
    // The timelines above play even when one is missing.
    if (glow == nullptr || stars == nullptr || smoke1 == nullptr || smoke2 == nullptr)
        return;
    Start(glow);
    After(panel, 0.1f,
          [glow, smoke1, smoke2]
          {
              Stop(glow);
              Start(smoke1);
              Start(smoke2);
          });
    After(panel, 0.6f,
          [panel, smoke1, smoke2, stars]
          {
              Stop(smoke1);
              Stop(smoke2);
              After(panel, 0.3f, [stars] { Start(stars); });
          });
    After(panel, 2.5f, [stars] { Stop(stars); });
}

} // namespace Velmora::GarageDialog
