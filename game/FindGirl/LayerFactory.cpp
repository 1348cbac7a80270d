// The card game's screen. The layer keeps borrowed pointers to the nodes of its own layout; the ads
// panel's video completions hold the panel's node weakly and the game shared, so a video that ends after
// the screen has gone still pays its bonus once and touches no node.

#include "game/FindGirl/LayerFactory.h"

#include <new>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Kiln/Creation.h"
#include "game/RurirodeScene/LayerFactory.h"

namespace Velmora::FindGirl
{

namespace
{

constexpr kiln::Logger logger{"FINDGIRL"};
// Play puts every timeline it starts on this one track, whether the node is a card, the bubble,
// the top girl or the ads panel.
constexpr std::size_t kTrack = 1;

// A null node is skipped, so callers can pass the result of a lookup directly and a layout without
// that node loses only its animation.
void Play(kiln::Node* node, std::string_view timeline)
{
    if (node != nullptr)
        QethGames::Kiln::PlayAnimationOnTrack(kTrack, node, timeline, false);
}

// The timelines of an outcome: ads panel, bubble, top girl and card face.
struct Looks
{
    // The views point at string literals in LooksOf, so a Looks stays valid after that function
    // returns.
    std::string_view ads;
    std::string_view bubble;
    std::string_view girl;
    std::string_view face;
};

// The default branch covers NotMyGirl and any other value, None included, so each outcome gets a
// full set of timeline names.
Looks LooksOf(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::MyGirl:
        return {"Button_X3", "PanelLove", "MyGirl", "ShowGirl1"};
    case Outcome::Coins:
        return {"Button_X2", "PanelCash", "Coins", "ShowMoney"};
    default:
        return {"Reconcile", "PanelFail", "NotMyGirl", "ShowGirl2"};
    }
}

// The loader's factory object for the layer class. Create passes copies of both pointers, so the
// stored ones remain for the next layer the loader builds.
struct LayerCreation
{
    kiln::Node* Create() const { return FindGirlGameLayer::Create(session, blocker); }

    std::shared_ptr<SessionContext> session;
    std::shared_ptr<Blocker> blocker;
};

} // namespace

// ---- Factory ----------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<SessionContext> session,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      session_(std::move(session), "FindGirl", "session")
{
    // One blocker is made per factory and goes to the layer and the ads panel alike. Layers built
    // by the same loader therefore share one blocked flag.
    BindNodeLoader(*loader_, session_, std::make_shared<Blocker>());
}

// The session is required before anything is registered, because the job listener's handler
// dereferences it without a check. The registered callbacks hold session and blocker shared, which
// keeps both alive as long as the registrations.
void LayerFactory::BindNodeLoader(QethGames::KilnStudio::NodeLoader& loader,
                                  const std::shared_ptr<SessionContext>& session,
                                  const std::shared_ptr<Blocker>& blocker)
{
    (void)Require(session, "FindGirl", "session");
    loader.RegisterFactory("FindGirlGameLayer", LayerCreation{session, blocker});
    loader.RegisterHandler("FindGirlAdsPanel",
                           [session, blocker](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (auto* panel = FindGirlAdsPanelComponent::Create(session, blocker))
                                   (void)node->addComponent(panel);
                           });
    // The job and the loop are read from the session when a node is loaded, not at registration,
    // so the listener gets the ones the session holds at that moment.
    loader.RegisterHandler("JobValueListener",
                           [session](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (auto* listener =
                                       RurirodeScene::JobListener::Create(session->job, session->loop))
                                   (void)node->addComponent(listener);
                           });
}

// The play-through is checked on each call and before loading, since FindGirlGameLayer::Create
// gives null without a game.
kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    KILN_CHECK_RETURN(session_->game != nullptr, nullptr, logger, "the card game has no play-through");
    kiln::Node* root = loader_->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the card game {} could not be loaded", kLayout);
    return root;
}

// ---- Layer ------------------------------------------------------------------------------------------------

FindGirlGameLayer* FindGirlGameLayer::Create(std::shared_ptr<SessionContext> session,
                                             std::shared_ptr<Blocker> blocker)
{
    if (session == nullptr || session->game == nullptr || blocker == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) FindGirlGameLayer(std::move(session), std::move(blocker)));
}

// The deck is filled here so that it is usable before OnLoad; the session must already carry its
// random source, which is dereferenced.
FindGirlGameLayer::FindGirlGameLayer(std::shared_ptr<SessionContext> session,
                                     std::shared_ptr<Blocker> blocker)
    : session_(std::move(session)), blocker_(std::move(blocker))
{
    deck_.Build(*session_->random);
}

// Card nodes are numbered from 1, so position 3 is looked up as "Card_3" under the cards panel.
kiln::Node* FindGirlGameLayer::Card(int position) const
{
    return QethGames::Kiln::FindNode(cards_, "Card_" + std::to_string(position));
}

// The node pointers must be found before the closing Deal, which resets the screen through them.
// Each one may stay null when the layout has no such node, and its users check for that or go
// through Play.
void FindGirlGameLayer::OnLoad()
{
    restart_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(this, "RestartButton"));
    if (restart_ != nullptr)
        restart_->addClickEventListener([this](kiln::Ref*) { Deal(); });
    adsPanel_ = QethGames::Kiln::FindNode(this, "FindGirlAdsPanel");
    topGirl_ = QethGames::Kiln::FindNode(this, "TopGirlPanel");
    bubble_ = QethGames::Kiln::FindNode(this, "BubblePanel");
    cards_ = QethGames::Kiln::FindNode(this, "CardsPanel");
    if (cards_ == nullptr)
        logger.warning("the card game has no \"CardsPanel\"");
    // The loop condition also tests cards_, so a layout without the panel gets the warning above
    // and no card listeners. The position is captured by value: a tap on "Panel_3" calls Pick(3)
    // long after the loop has ended.
    for (int position = 1; position <= kCards && cards_ != nullptr; ++position)
        if (auto* panel = dynamic_cast<kiln::ui::Widget*>(
                QethGames::Kiln::FindNode(cards_, "Panel_" + std::to_string(position))))
            panel->addClickEventListener([this, position](kiln::Ref*) { Pick(position); });
    Deal();
}

// Resets everything Pick changes: card faces, taken marks, bubble, top girl, ads panel and the
// blocked flag. It serves both the first deal from OnLoad and the restart button, so a new visual
// effect in Pick needs its counterpart here.
void FindGirlGameLayer::Deal()
{
    Play(cards_, "Mix");
    for (int position = 1; position <= kCards; ++position)
        if (kiln::Node* card = Card(position))
        {
            Play(card, "Normal");
            // The taken mark is hidden on all cards, because the layer doesn't remember which one
            // was picked.
            if (kiln::Node* taken = QethGames::Kiln::FindNode(card, "SetTouchable"))
                taken->setVisible(false);
        }
    // A fresh deck for every deal; the first call, from OnLoad, replaces the one built in the
    // constructor.
    deck_.Build(*session_->random);
    Play(bubble_, "PanelAbsent");
    blocker_->blocked = false;
    if (restart_ != nullptr)
        restart_->setVisible(true);
    if (adsPanel_ != nullptr)
        adsPanel_->setVisible(false);
    // With the outcome back at None, ApplyVideoBonus no longer finds NotMyGirl and leaves the top
    // girl alone.
    session_->context->SetOutcome(Outcome::None);
    Play(topGirl_, "Normal");
}

// The position decides only which card is turned; the outcome comes from the deck. If Pick(4)
// draws MyGirl, the ads panel plays "Button_X3", the bubble "PanelLove", the top girl "MyGirl",
// and "Card_4" plays "CardHide" and then "ShowGirl1".
void FindGirlGameLayer::Pick(int position)
{
    if (blocker_->blocked || position < 1 || position > kCards)
        return;
    kiln::Node* card = Card(position);
    const Outcome drawn = deck_.Draw(*session_->random);
    const Looks looks = LooksOf(drawn);
    if (adsPanel_ != nullptr)
        adsPanel_->setVisible(true);
    Play(adsPanel_, looks.ads);
    Play(bubble_, looks.bubble);
    Play(topGirl_, looks.girl);
    (void)session_->game->ApplyPick(drawn);
    if (kiln::Node* taken = QethGames::Kiln::FindNode(card, "SetTouchable"))
        taken->setVisible(true);
    Play(card, "CardHide");
    Play(card, looks.face);
    // From here on the guard at the top turns further taps away until Deal clears the flag.
    blocker_->blocked = true;
}

// ---- Ads panel --------------------------------------------------------------------------------------------

FindGirlAdsPanelComponent* FindGirlAdsPanelComponent::Create(std::shared_ptr<SessionContext> session,
                                                             std::shared_ptr<Blocker> blocker)
{
    if (session == nullptr || session->game == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow)
                                 FindGirlAdsPanelComponent(std::move(session), std::move(blocker)));
}

// The session's weak link to the advertising is locked once, at creation; if it is empty then,
// ShowVideo finds no video for the life of this panel. session_ must stay declared before ads_,
// whose initialiser reads it after the parameter has been moved from.
FindGirlAdsPanelComponent::FindGirlAdsPanelComponent(std::shared_ptr<SessionContext> session,
                                                     std::shared_ptr<Blocker> blocker)
    : session_(std::move(session)), ads_(session_->ads.lock()), blocker_(std::move(blocker))
{
}

void FindGirlAdsPanelComponent::OnLoad()
{
    // Each button is paired with the placement of its own number, so "Button2" gets index 1 and
    // "Button3" index 2, whatever the order of the rows.
    const std::array<std::pair<const char*, std::string_view>, 3> buttons{{{"Button1", kVideoPlacements[0]},
                                                                           {"Button3", kVideoPlacements[2]},
                                                                           {"Button2", kVideoPlacements[1]}}};
    // The placement is copied into the listener as a view; it points into the constant
    // kVideoPlacements, so it outlives this local table.
    for (const auto& [name, placement] : buttons)
        if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(getOwner(), name)))
            button->addClickEventListener([this, where = placement](kiln::Ref*) { ShowVideo(where); });
}

void FindGirlAdsPanelComponent::ShowVideo(std::string_view placement)
{
    // The video is asked for on every click, so one that becomes available later is found. Without
    // one the panel stays as it is.
    const std::shared_ptr<Ads::IRewardedVideo> video = ads_ != nullptr ? ads_->GetRewardedVideo() : nullptr;
    if (video == nullptr)
    {
        logger.warningOnce("no rewarded video for the card game's bonus");
        return;
    }
    kiln::Node* owner = getOwner();
    const std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
        QethGames::Kiln::GetWeakReference(owner);
    // The flag is shared, so copies of the completion see the same value and a repeated call pays
    // nothing more.
    auto granted = std::make_shared<bool>(false);
    video->Show(std::string(placement),
                [this, alive, granted, game = session_->game](bool rewarded)
                {
                    // A completion without a reward leaves the flag unset, so a later rewarded
                    // call of the same completion can still pay.
                    if (!rewarded || *granted)
                        return;
                    *granted = true;
                    // Once the node has gone, `this` must not be used, as the component belongs to
                    // that node; only the captured game is touched on this path.
                    if (alive.expired())
                    {
                        game->ApplyVideoBonus();
                        return;
                    }
                    ApplyVideoBonus();
                });
}

void FindGirlAdsPanelComponent::ApplyVideoBonus()
{
    kiln::Node* owner = getOwner();
    if (owner != nullptr)
        owner->setVisible(false);
    // After a lost pick the top girl returns to "Normal". She is outside this panel, so the loop
    // climbs from the owner to the nearest node named "Content" and searches down from there;
    // reaching the root without a match skips only the animation.
    if (session_->context->GetOutcome() == Outcome::NotMyGirl)
    {
        kiln::Node* content = owner;
        while (content != nullptr && content->getName() != "Content")
            content = content->getParent();
        if (content != nullptr)
            Play(QethGames::Kiln::FindNode(content, "TopGirlPanel"), "Normal");
    }
    // The bonus is paid whether or not the owner or the "Content" node was found.
    session_->game->ApplyVideoBonus();
}

} // namespace Velmora::FindGirl
