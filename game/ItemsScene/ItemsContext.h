#pragma once

#include "framework/Utils/Factory.h"
#include "framework/Utils/Value.h"
#include "game/ItemsScene/State.h"
#include "game/Quantities/ItemCategory.h"

#include <functional>
#include <memory>
#include <string_view>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Scene
{
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::Game
{
class Context;
class PredicateFactory;
template <class Category> class HintPredicate;
} // namespace Velmora::Game

namespace Velmora::WishesSystem
{
class Context;
} // namespace Velmora::WishesSystem

namespace Velmora::QuestDialog
{
class Context;
} // namespace Velmora::QuestDialog

namespace Velmora::FullVersion
{

class ExpensesAnalyzer;
class HintDetector;
class NextJobDetector;

// The items screen's share of a play-through: its two career-hint detectors and the badges over them,
// the observable state and availability of every item row, and the activation of an item, which asks
// for confirmation first when the purchase would strain the player's money. Main thread only.
//
// The detectors' requirement and hint functions, the activation action and the badge handlers hold shared
// references to what they use, so a badge that keeps a detector after this object has gone stays sound.
class ItemsContext
{
public:
    // Shows the confirmation dialog for an item id; the dialog reports the player's decision.
    using DialogFactory = QethGames::Utils::Factory<Scene::PresentableNode*, std::string_view,
                                                    const std::function<void(bool)>&>;
    using HintPredicate = Game::HintPredicate<ItemCategory>;

    // The wishes and quest contexts may be empty (no wish or quest badges then); the play-through's
    // installer requires the quests and the dialog factory.
    ItemsContext(const DialogFactory& dialogFactory, const std::shared_ptr<SettingsContext>& settings,
                 const std::shared_ptr<Game::Context>& game,
                 const std::shared_ptr<WishesSystem::Context>& wishes,
                 const std::shared_ptr<Game::PredicateFactory>& predicates,
                 const std::shared_ptr<QuestDialog::Context>& quests);
    ~ItemsContext();

    ItemsContext(const ItemsContext&) = delete;
    ItemsContext& operator=(const ItemsContext&) = delete;

    // Registers the six badge handlers ("JobBadge", "HintBadge(<category>)", "WishBadge(<category>)",
    // "QuestBadge", "BusinessBadge", "BusinessHintBadge") and returns the loader.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
    BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader) const;

    // Performs the item (buys, uses, starts, takes or invests) at most once per call: at once, or once
    // the player confirms when the purchase is too expensive. Without a dialog factory it performs at
    // once.
    std::function<void(std::string_view)> GetActivationAction() const;
    // Unsuitable, without change source, for an id the catalogue does not know.
    QethGames::Utils::Value<ItemsScene::State> CreateStateValue(std::string_view id) const;
    // True while every requirement of the item holds; a constant false for an unknown id.
    QethGames::Utils::Value<bool> CreateRequirements(std::string_view id) const;
    // The career hint of a job; an id that is no job gives an empty hint.
    std::shared_ptr<HintPredicate> CreateHintPredicate(std::string_view jobId) const;

    const std::shared_ptr<NextJobDetector>& GetNextJobDetector() const { return nextJobDetector_; }
    const std::shared_ptr<HintDetector>& GetHintDetector() const { return hintDetector_; }
    const std::shared_ptr<ExpensesAnalyzer>& GetExpensesAnalyzer() const { return analyzer_; }
    // The play-through's wishes; may be empty.
    const std::shared_ptr<WishesSystem::Context>& GetWishes() const { return wishes_; }

private:
    DialogFactory dialogFactory_;
    std::shared_ptr<ExpensesAnalyzer> analyzer_;
    std::shared_ptr<Game::PredicateFactory> predicates_;
    std::shared_ptr<SettingsContext> settings_;
    std::shared_ptr<NextJobDetector> nextJobDetector_;
    std::shared_ptr<HintDetector> hintDetector_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<WishesSystem::Context> wishes_;
    std::shared_ptr<QuestDialog::Context> quests_;
};

} // namespace Velmora::FullVersion
