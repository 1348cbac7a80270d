#pragma once

// The card game's screen: "Scenes/FindGirl/Layer.ksb" with its layer class, which deals and takes the
// cards, the ads panel that offers the rewarded videos after a pick, and the job listener. Main thread
// only.

#include <array>
#include <memory>
#include <string_view>

#include "base/Required.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/FindGirl/Game.h"

namespace kiln::ui
{
class Widget;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::FindGirl
{

inline constexpr std::array<std::string_view, 3> kVideoPlacements{"findgirlfriend1", "findgirlfriend2",
                                                                  "findgirlfriend3"};

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/FindGirl/Layer.ksb";

    // Registers the layer class, the ads panel and the job listener on a child of the loader. The session
    // is required (MissingService naming it).
    LayerFactory(std::shared_ptr<SessionContext> session,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The registrations alone, on the given loader, with the screen's one blocker.
    static void BindNodeLoader(QethGames::KilnStudio::NodeLoader& loader,
                               const std::shared_ptr<SessionContext>& session,
                               const std::shared_ptr<Blocker>& blocker);

    // A new screen at the size, dealt; null (logged) when the layout does not load.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    Required<SessionContext> session_;
};

class FindGirlGameLayer : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static FindGirlGameLayer* Create(std::shared_ptr<SessionContext> session,
                                                   std::shared_ptr<Blocker> blocker);

    void OnLoad() override;
    // New cards face down; the ads panel goes, so no video is offered for nothing.
    void Deal();
    // The card at the position (1 to 6) taken; nothing after a pick until the next deal.
    void Pick(int position);

    const Deck& GetDeck() const { return deck_; }

private:
    FindGirlGameLayer(std::shared_ptr<SessionContext> session, std::shared_ptr<Blocker> blocker);
    kiln::Node* Card(int position) const;

    std::shared_ptr<SessionContext> session_;
    std::shared_ptr<Blocker> blocker_;
    kiln::Node* cards_ = nullptr;
    kiln::Node* adsPanel_ = nullptr;
    kiln::Node* bubble_ = nullptr;
    kiln::Node* topGirl_ = nullptr;
    kiln::ui::Widget* restart_ = nullptr;
    Deck deck_;
};

// The three video buttons shown after a pick; a watched video hides the panel and pays the bonus, once.
class FindGirlAdsPanelComponent : public QethGames::Kiln::Component<FindGirlAdsPanelComponent>,
                                  public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static FindGirlAdsPanelComponent* Create(std::shared_ptr<SessionContext> session,
                                                           std::shared_ptr<Blocker> blocker);

    void OnLoad() override;
    // Hides the panel, then the bonus of the deal's outcome.
    void ApplyVideoBonus();

private:
    FindGirlAdsPanelComponent(std::shared_ptr<SessionContext> session, std::shared_ptr<Blocker> blocker);
    void ShowVideo(std::string_view placement);

    std::shared_ptr<SessionContext> session_;
    std::shared_ptr<FullVersion::AdsContext> ads_;
    std::shared_ptr<Blocker> blocker_;
};

} // namespace Velmora::FindGirl
