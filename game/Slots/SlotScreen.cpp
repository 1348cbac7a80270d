/*
 * Builds and runs the slot screen. SessionContext ties one game to its bet controller and resets
 * both at the start of a play-through. LayerFactory registers the screen's nodes, labels,
 * components and clicks by name on its own loader, then loads the layout, which creates them.
 * SlotGameLayer turns a press into a spin, feeds cells to the animation and, at the third column
 * stop or on leaving the screen, tells the game to settle. The dialog functions at the end take
 * over a result or the way out, and settle at once when a result dialog cannot be shown. One
 * Blocker is shared between the layer and the bet panel.
 */
#include "game/Slots/SlotScreen.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/AdsContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SidePanels.h"
#include "game/Slots/SlotComponents.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr kiln::Logger logger{"SLOTS"};
// Play() puts every timeline of the layer (Main, Run, Win) on this one track of the root node.
constexpr std::size_t kLayerTrack = 1;

using QethGames::Kiln::Find;

// Gives a plain function the Print() member that the text formatter is built on. Calling an empty
// std::function throws, so a formatter that may be missing is tested before its label is
// registered.
template <class Arg> struct Printer
{
    std::string Print(Arg value) const { return function(value); }
    std::function<std::string(Arg)> function;
};

// A coin label's formatter over a copy of the function.
QethGames::KilnStudio::Context::Handler CoinsLabel(std::function<std::string(Coins)> function)
{
    return Kiln::AttachingFormatter(QethGames::Text::Formatter<Coins>(Printer<Coins>{std::move(function)}));
}

// Wraps a callable as an object with a const Create(), the shape in which node and cell factories
// are passed here. The auto return keeps the callable's own pointer type, so a maker of SlotCell*
// still yields SlotCell*.
template <class F> struct Maker
{
    auto Create() const { return function(); }
    F function;
};
// Lets Maker{lambda} deduce the closure type; C++17 does not deduce it for an aggregate without
// this guide.
template <class F> Maker(F) -> Maker<F>;

} // namespace

// Writes an amount in groups of three digits parted by spaces: 1234567 gives "1 234 567", -1234
// gives "-1 234", and 999 stays "999". The sign is put on at the end, so it never counts as a
// digit.
std::string GroupDigits(long long amount)
{
    const bool negative = amount < 0;
    // The magnitude as unsigned: the lowest value has no positive counterpart.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A space goes in wherever the digits still to come are a multiple of three. For "1234567"
        // that is at i = 1 (6 left) and i = 4 (3 left); i > 0 keeps "123" from starting with a
        // space.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

// ---- Session
// --------------------------------------------------------------------------------------------------

SessionContext::SessionContext(std::shared_ptr<GameContext> gameContext_,
                               std::shared_ptr<FullVersion::AdsContext> ads_,
                               std::shared_ptr<StoreScene::Store> store_,
                               std::shared_ptr<Velmora::Game::Loop> loop_,
                               std::shared_ptr<Velmora::Game::IJob> job_,
                               std::shared_ptr<TutorialV3::ITutorialContext> tutorial,
                               std::shared_ptr<NewLineGenerator> lines)
    : ads(std::move(ads_)), gameContext(std::move(gameContext_), "Slots", "game context"),
      store(std::move(store_)), loop(std::move(loop_)), job(std::move(job_))
{
    // A caller may pass a generator of its own. Without one, lines come from a uniform source over
    // 0 to 1 and a table random over the win tables. From here on the body must read the members:
    // the parameters ending in an underscore have been moved from.
    if (lines == nullptr)
        lines = std::make_shared<NewLineGenerator>(
            std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0),
            std::make_shared<NewTableRandom>(GetWinTables()));
    game = std::make_shared<Game>(gameContext, std::move(lines), MakeBoostLines(), std::move(tutorial));
    // The callback holds the game context weakly, so the bet controller does not keep it alive;
    // once the context is gone the notice is skipped.
    const std::weak_ptr<GameContext> notice = gameContext.Get();
    betController = std::make_shared<BetController>(
        game, gameContext->GetBalance(), gameContext->GetBetPolicy(), gameContext->GetWinBetPolicy(),
        [notice]
        {
            if (const std::shared_ptr<GameContext> locked = notice.lock())
                locked->ShowMaxBetNotice();
        });
}

// The order matters: the bet is reset first, and the game is given the controller's stake last,
// after its own reset, so both start the play-through with the same bet.
void SessionContext::Start()
{
    betController->ResetBet();
    game->Reset();
    game->SetBet(betController->GetBet());
}

// ---- Game layer
// -----------------------------------------------------------------------------------------------

SlotGameLayer* SlotGameLayer::create(std::shared_ptr<Game> game, std::shared_ptr<IAnimator> animation,
                                     CellFactory cellFactory, std::shared_ptr<Blocker> blocker,
                                     std::shared_ptr<BetController> betController)
{
    return Kiln::Initialized(new (std::nothrow)
                                 SlotGameLayer(std::move(game), std::move(animation), std::move(cellFactory),
                                               std::move(blocker), std::move(betController)));
}

// Takes its collaborators as they come, null or not; init() is where a missing one is refused.
SlotGameLayer::SlotGameLayer(std::shared_ptr<Game> game, std::shared_ptr<IAnimator> animation,
                             CellFactory cellFactory, std::shared_ptr<Blocker> blocker,
                             std::shared_ptr<BetController> betController)
    : betController_(std::move(betController)), game_(std::move(game)), animation_(std::move(animation)),
      cellFactory_(std::move(cellFactory)), blocker_(std::move(blocker))
{
}

// Checks every collaborator before it registers anything, so the rest of the class uses game_,
// animation_, blocker_ and betController_ without null checks. The two registrations are members
// and last as long as the layer.
bool SlotGameLayer::init()
{
    if (!kiln::Node::init() || game_ == nullptr || animation_ == nullptr || blocker_ == nullptr ||
        betController_ == nullptr || !cellFactory_)
        return false;
    // Just SlotAnimation reports column stops to handlers, so another IAnimator gets no
    // registration here. This one is made by hand with a raw pointer and has to be undone in the
    // destructor.
    if (auto* animation = dynamic_cast<SlotAnimation*>(animation_.get()))
        animation->AddHandler(this);
    betRegistration_ = HandlerRegistration<BetController, IBetHanlder>(betController_, this);
    gameRegistration_ = HandlerRegistration<Game, IGameHandler>(game_, this);
    return true;
}

// The animation is shared and may outlive the layer, so the layer takes itself off its handlers. A
// dynamic_cast of null gives null, which covers a layer whose init() failed for want of an
// animation.
SlotGameLayer::~SlotGameLayer()
{
    if (auto* animation = dynamic_cast<SlotAnimation*>(animation_.get()))
        animation->RemoveHandler(this);
}

void SlotGameLayer::onExit()
{
    // The reels stop with the screen; a spin left before they did is settled on its dealt line, since
    // its stake is already paid.
    for (kiln::Node* column : columns_)
    {
        column->stopAllActions();
        for (kiln::Node* cell : column->getChildren())
        {
            cell->unscheduleAllCallbacks();
            cell->stopAllActions();
        }
    }
    if (spinning_)
    {
        // Cleared before settling, so a column stop that still arrives finds no running spin and
        // cannot settle it a second time.
        spinning_ = false;
        game_->FinishSpin();
    }
    // The blocker belongs to the factory and outlives this layer. Left active, it would make
    // PerformAction() turn down every press on the next layer that is given it.
    blocker_->Activate(false);
    kiln::Node::onExit();
}

// Draws from the game's own line generator. Without a generator the result is 0.0, which the
// callers map to symbol 0.
double SlotGameLayer::NextRandom() const
{
    const std::shared_ptr<NewLineGenerator>& lines = game_->GetLineGenerator();
    return lines != nullptr ? lines->NextUniform() : 0.0;
}

void SlotGameLayer::Play(std::string_view timeline, bool loop)
{
    QethGames::Kiln::PlayAnimationOnTrack(kLayerTrack, QethGames::Kiln::GetRoot(this), timeline, loop);
}

// Looks up the layout's named children once and keeps them. The buttons and the line may be
// absent, so every use of them tests for null. Column1 comes first in columns_, which makes column
// indices start at 0 everywhere else. The columns are filled before the first spin so the reels do
// not start empty.
void SlotGameLayer::OnLoad()
{
    for (int i = 1; i <= kColumns; ++i)
        if (kiln::Node* column = QethGames::Kiln::FindNode(this, "Column" + std::to_string(i)))
            columns_.push_back(column);
    line_ = QethGames::Kiln::FindNode(this, "Line");
    spinButton_ = Find<kiln::ui::Widget>(this, "SpinButton");
    if (spinButton_ != nullptr)
        spinButton_->addClickEventListener([this](kiln::Ref*) { PerformAction(); });
    stopButton_ = Find<kiln::ui::Widget>(this, "StopButton");
    if (stopButton_ != nullptr)
        stopButton_->addClickEventListener([this](kiln::Ref*) { StopAction(); });
    consumeButton_ = Find<kiln::ui::Widget>(this, "ConsumeButton");
    if (consumeButton_ != nullptr)
    {
        consumeButton_->addClickEventListener([this](kiln::Ref*) { Consume(); });
        consumeButton_->setVisible(false);
    }
    cashbackButton_ = QethGames::Kiln::FindNode(this, "ButtonCashback");
    FillColumns();
    UpdateButtons();
    Play("Main", false);
}

// Gives each column its three cells at rest. The symbol is the draw scaled to the number of kinds,
// with the clamp catching a draw of exactly 1.0, which would land one past the last symbol.
void SlotGameLayer::FillColumns()
{
    for (kiln::Node* column : columns_)
        for (int row = 0; row < 3; ++row)
            (void)AddCell(std::min(static_cast<int>(NextRandom() * kSymbolKinds), kSymbolKinds - 1), column);
}

// Stacks a new cell on top of a column. Returns null when there is no column or the cell cannot be
// made, and the column is then left as it was.
kiln::Node* SlotGameLayer::AddCell(int symbol, kiln::Node* column)
{
    if (column == nullptr)
        return nullptr;
    SlotCell* cell = cellFactory_();
    if (cell == nullptr)
        return nullptr;
    const kiln::Size area = column->getContentSize();
    cell->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    cell->SetSymbol(symbol);
    const auto& children = column->getChildren();
    // The first cell is centred on the column's lower edge and each later one half a column height
    // above the last. With a height of 200 the centres are 0, 100 and 200, so the second of three
    // sits in the middle. The last child must stay the topmost cell: OnColumnStopped() and
    // GetShownLine() count from the end.
    const float y = children.empty() ? 0.0f : children.back()->getPositionY() + area.height * 0.5f;
    cell->setPosition(area.width * 0.5f, y);
    column->addChild(cell);
    return cell;
}

// Supplies the animation with the next cell of a column: a random symbol, or the one the dealt
// line has for that column. Without a line, or with one too short for the column, the random
// symbol stands in.
kiln::Node* SlotGameLayer::NextCell(bool random, int column)
{
    // Drawn before any check, so every call uses up exactly one random number, whether or not the
    // symbol comes from it.
    const double u = NextRandom();
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return nullptr;
    int symbol = std::min(static_cast<int>(u * kSymbolKinds), kSymbolKinds - 1);
    if (!random)
    {
        const Line& line = game_->GetLine();
        if (line != nullptr && static_cast<std::size_t>(column) < line->GetCells().size())
            symbol = line->GetCells()[static_cast<std::size_t>(column)];
    }
    return AddCell(symbol, columns_[static_cast<std::size_t>(column)]);
}

// Starts a spin: the screen switches to its running state, the game deals, then the reels run.
// While the blocker is active a further press does nothing.
void SlotGameLayer::PerformAction()
{
    if (blocker_->IsActive())
        return;
    // The stake is the controller's, and a spin waits for one (the game settles on what it is told).
    if (!betController_->HasAvailableBet())
        return;
    Play("Run", true);
    blocker_->Activate(true);
    if (line_ != nullptr)
        line_->setVisible(false);
    if (stopButton_ != nullptr)
        stopButton_->setVisible(true);
    if (spinButton_ != nullptr)
        spinButton_->setVisible(false);
    // Both are set before the reels run, because OnColumnStopped() counts up from zero and settles
    // only while spinning_ is true.
    stoppedColumns_ = 0;
    spinning_ = true;
    (void)game_->Spin();
    // Runs after Spin(), since for its non-random cells the supplier reads the line from the game.
    animation_->Run(columns_, [this](bool random, int column) { return NextCell(random, column); });
}

// Asks the animation to bring the reels to rest early; the spin is still settled by the column
// stops. The button is disabled so that it cannot be pressed twice in one spin, and
// OnColumnStopped() enables it again for the next.
void SlotGameLayer::StopAction()
{
    if (stopButton_ != nullptr)
        stopButton_->setEnabled(false);
    animation_->Stop(columns_, [this](bool random, int column) { return NextCell(random, column); });
    if (auto* label = QethGames::Kiln::FindOptional<kiln::ui::Text>(this, "SpinLabel"))
        label->setString(std::to_string(game_->GetDeckPosition()));
}

// Puts a shown win away. After a win the consume button stands in for the spin button, so the
// player has to pass through here, where the two swap back, before the next press on spin.
void SlotGameLayer::Consume()
{
    Play("Main", false);
    if (consumeButton_ != nullptr)
        consumeButton_->setVisible(false);
    if (spinButton_ != nullptr)
        spinButton_->setVisible(true);
    game_->ClearSpinning();
}

// Called by the animation for each column that comes to rest. The first two calls only trim their
// column; the third also ends the spin, shows the result and settles it.
void SlotGameLayer::OnColumnStopped(int column)
{
    const int previous = stoppedColumns_++;
    // previous is the count before this stop, so 2 means the third column. The spinning_ test
    // keeps further stops, or stops after onExit() has settled, from settling again.
    if (previous >= 2 && spinning_)
    {
        spinning_ = false;
        blocker_->Activate(false);
        if (stopButton_ != nullptr)
        {
            stopButton_->setVisible(false);
            stopButton_->setEnabled(true);
        }
        if (spinButton_ != nullptr)
            spinButton_->setVisible(true);
        const Line& line = game_->GetLine();
        // The jackpot line is tested on its own, so it counts as a win even with a multiplier of
        // 0.
        const bool win = line != nullptr && (line->GetMultiplier() > 0 || line->IsAll(SlotSymbol::Jackpot));
        if (win)
        {
            Play("Win", true);
            if (line_ != nullptr)
                line_->setVisible(true);
            if (consumeButton_ != nullptr)
                consumeButton_->setVisible(true);
            if (spinButton_ != nullptr)
                spinButton_->setVisible(false);
        }
        else
        {
            Play("Main", true);
        }
        // Settling comes after the win or idle state is on screen, and UpdateButtons() after
        // settling, so the buttons follow the stake and cashback as the finished spin left them.
        game_->FinishSpin();
        UpdateButtons();
    }
    // The column keeps the three cells at rest.
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return;
    // A copy of the child list, so that removing cells cannot disturb the loop.
    const kiln::Vector<kiln::Node*> cells = columns_[static_cast<std::size_t>(column)]->getChildren();
    // Removes all but the last three, the topmost ones: of 5 cells, 0 and 1 go. Written as i + 3 <
    // size because size - 3 would wrap around for a column with fewer than three cells.
    for (std::size_t i = 0; i + 3 < cells.size(); ++i)
        (void)cells.at(i)->runAction(kiln::RemoveSelf::create(true));
}

// Reads the symbols on the middle row, left to right. The middle is the second cell from the end,
// which holds during a spin's leftovers as well as at rest: index 1 of 3, index 3 of 5. A column
// with fewer than two cells, or with another kind of node there, gives -1.
std::vector<int> SlotGameLayer::GetShownLine() const
{
    std::vector<int> shown;
    for (kiln::Node* column : columns_)
    {
        const auto& cells = column->getChildren();
        const auto* middle =
            cells.size() >= 2 ? dynamic_cast<const SlotCell*>(cells.at(cells.size() - 2)) : nullptr;
        shown.push_back(middle != nullptr ? middle->GetSymbol() : -1);
    }
    return shown;
}

// Brings the buttons in line with the bet and the cashback. It enables or disables the spin button
// but leaves its visibility alone, since that belongs to the spin and consume steps.
void SlotGameLayer::UpdateButtons()
{
    if (spinButton_ != nullptr)
        spinButton_->setEnabled(betController_->HasAvailableBet());
    if (cashbackButton_ != nullptr)
        cashbackButton_->setVisible(game_->GetCashback() > 0);
    (void)betController_->CheckAffordable();
}

void SlotGameLayer::OnBetChanged(const BetController&)
{
    UpdateButtons();
}

void SlotGameLayer::OnAvailabilityChanged(const BetController&)
{
    UpdateButtons();
}

void SlotGameLayer::OnCashbackChanged()
{
    UpdateButtons();
}

// An amount below 1 plays no money effect, so a lost spin reported as 0 stays quiet.
void SlotGameLayer::OnWin(long long amount)
{
    if (amount < 1)
        return;
    if (auto* animation = dynamic_cast<SlotAnimation*>(animation_.get()))
        animation->PlayWinMoney(QethGames::Kiln::GetRoot(this));
}

// ---- Factory
// --------------------------------------------------------------------------------------------------

std::shared_ptr<LayerFactory>
LayerFactory::Make(std::shared_ptr<SessionContext> session, std::shared_ptr<Scene::Presenter> presenter,
                   const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                   std::function<void()> closeAction)
{
    auto factory = std::make_shared<LayerFactory>(std::move(session), std::move(presenter), loader,
                                                  std::move(closeAction));
    // Binding cannot be done in the constructor: weak_from_this() is empty until a shared_ptr owns
    // the factory.
    factory->BindNodeLoader(factory->loader_);
    return factory;
}

// The factory works on a copy of the loader it is given and binds its names there. A null loader
// stays null; binding then does nothing and Create() reports the failure.
LayerFactory::LayerFactory(std::shared_ptr<SessionContext> session,
                           std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                           std::function<void()> closeAction)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader) : nullptr),
      blocker_(std::make_shared<Blocker>()), presenter_(std::move(presenter)), session_(std::move(session)),
      closeAction_(std::move(closeAction))
{
}

// Registers every name the slot layouts refer to. The closures are stored in a loader that the
// factory owns, so they hold the factory, session, loader, blocker and presenter weakly; strong
// pointers would form a cycle that never frees them. Each closure locks what it needs when it runs
// and makes nothing if that is gone.
void LayerFactory::BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& target)
{
    if (target == nullptr || session_ == nullptr)
        return;
    using QethGames::KilnStudio::Context;
    const std::weak_ptr<LayerFactory> self = weak_from_this();
    const std::weak_ptr<SessionContext> session = session_;
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader = target;
    const std::weak_ptr<Blocker> blocker = blocker_;
    const std::weak_ptr<Scene::Presenter> presenter = presenter_;
    // Binds a click by widget name. The listener locks the factory for the length of the action,
    // so it stays alive even if the action closes the screen.
    const auto click = [&target, self](std::string_view name, std::function<void(const LayerFactory&)> action)
    {
        target->RegisterHandler<kiln::ui::Widget>(
            name,
            [self, action](kiln::ui::Widget* widget, std::string_view, std::string_view)
            {
                widget->addClickEventListener(
                    [self, action](kiln::Ref*)
                    {
                        if (const std::shared_ptr<LayerFactory> locked = self.lock())
                            action(*locked);
                    });
            });
    };
    // Binds a component by name. The maker runs anew for each node that carries the name, and a
    // null result leaves that node without the component.
    const auto handler = [&target](std::string_view name, auto make)
    {
        target->RegisterHandler(name,
                                [make](kiln::Node* node, std::string_view, std::string_view)
                                {
                                    if (kiln::Component* component = make())
                                        (void)node->addComponent(component);
                                });
    };
    // The screens' application context is optional: without it coins and times print plainly.
    const ApplicationContext* application = session_->gameContext->GetApplicationContext().get();

    // 1.
    click("SlotCloseAction", [](const LayerFactory& factory) { factory.CloseAction(); });
    // 2.
    target->RegisterFactory("SlotCell", Context::NodeFactory(Maker{[] { return SlotCell::create(); }}));
    // 3.
    target->RegisterFactory(
        "SlotGameLayer",
        Context::NodeFactory(Maker{
            [session, loader, blocker]() -> kiln::Node*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                if (locked == nullptr)
                    return nullptr;
                // Each cell is loaded from its own layout through the same loader. If the loader
                // is gone or the layout's root is not a SlotCell the result is null, which
                // AddCell() passes over.
                const CellFactory cellFactory(Maker{
                    [loader]() -> SlotCell*
                    {
                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader> current = loader.lock();
                        return current != nullptr ? dynamic_cast<SlotCell*>(current->Create(kCellLayout))
                                                  : nullptr;
                    }});
                const ApplicationContext* app = locked->gameContext->GetApplicationContext().get();
                // Each layer gets an animation of its own, drawing on the game's line generator.
                std::shared_ptr<SlotAnimation> animation =
                    SlotAnimation::MakeShared(app != nullptr ? app->GetAnimationContext() : nullptr,
                                              locked->game->GetLineGenerator(), locked->game);
                if (animation == nullptr)
                    return nullptr;
                return SlotGameLayer::create(locked->game, std::move(animation), cellFactory, blocker.lock(),
                                             locked->betController);
            }}));
    // 4.
    target->RegisterFactory(
        "SlotBetPanel",
        Context::NodeFactory(Maker{[session, blocker]() -> kiln::Node*
                                   {
                                       const std::shared_ptr<SessionContext> locked = session.lock();
                                       return locked != nullptr
                                                  ? BetPanel::create(locked->betController, locked->game,
                                                                     blocker.lock())
                                                  : nullptr;
                                   }}));
    // 5, 6.
    const std::function<std::string(Coins)> shortCoins =
        application != nullptr ? application->shortCoinsFormatter : std::function<std::string(Coins)>();
    // Without a short formatter neither label is registered, which keeps an empty function out of
    // the printer.
    if (shortCoins)
    {
        target->RegisterHandler("BetLabel", CoinsLabel(shortCoins));
        target->RegisterHandler<kiln::ui::Text>(
            "WinLabel",
            [attach = CoinsLabel(shortCoins)](kiln::ui::Text* label, std::string_view name,
                                              std::string_view argument) { attach(label, name, argument); });
    }
    // 7.
    handler("SlotAdsPanel",
            [session]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr ? SlotAdsPanelComponent::Create(locked->gameContext, locked->game,
                                                                         locked->ads, locked->store)
                                         : nullptr;
            });
    // 8.
    handler("VipGuestComponent",
            [session]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr ? VipGuestComponent::Create(locked->store, locked->gameContext)
                                         : nullptr;
            });
    // 9.
    click("VipDialogActivate", [](const LayerFactory& factory) { (void)factory.CreateVipDialog(); });
    // 10.
    if (application != nullptr && application->coinsFormatter)
        target->RegisterHandler("CoinsFormatter", CoinsLabel(application->coinsFormatter));
    // 11.
    handler("JobValueListener",
            [session]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr ? JobListener::Create(locked->job, locked->loop) : nullptr;
            });
    // 12.
    click("SlotCashbackButton",
          [](const LayerFactory& factory) { (void)factory.CreateCashbackDialog(false); });
    // 13.
    handler("X2DialogComponent",
            [session, presenter]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr ? X2DialogComponent::Create(locked->gameContext, locked->game,
                                                                     locked->ads, presenter.lock())
                                         : nullptr;
            });
    // 14.
    handler("WinX2TriggerComponent",
            [session, self]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                if (locked == nullptr)
                    return nullptr;
                return WinX2TriggerComponent::Create(
                    locked->gameContext, locked->game, locked->ads,
                    [session, self]
                    {
                        const std::shared_ptr<SessionContext> current = session.lock();
                        const std::shared_ptr<LayerFactory> factory = self.lock();
                        // No double win during the main tutorial.
                        if (current == nullptr || factory == nullptr || current->game->IsTutorialActive())
                            return false;
                        return factory->CreateWinX2Dialog();
                    });
            });
    // 15.
    handler("SlotJackpotComponent",
            [session, presenter]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr
                           ? JackpotComponent::Create(locked->gameContext, presenter.lock(), locked->game)
                           : nullptr;
            });
    // 16.
    handler("JackpotTrigger",
            [session, self]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                if (locked == nullptr)
                    return nullptr;
                // The outcome can be dropped because CreateJackpotDialog() collects the jackpot
                // itself when no dialog opens.
                return JackpotTrigger::Create(locked->game,
                                              [self]
                                              {
                                                  if (const std::shared_ptr<LayerFactory> factory =
                                                          self.lock())
                                                      (void)factory->CreateJackpotDialog();
                                              });
            });
    // 17.
    handler("JackpotTextComponent",
            [session]() -> kiln::Component*
            {
                const std::shared_ptr<SessionContext> locked = session.lock();
                return locked != nullptr
                           ? JackpotTextComponent::Create(locked->gameContext->GetJackpotContext())
                           : nullptr;
            });
    // 18.
    target->RegisterHandler("JackpotCoinsFormatter",
                            CoinsLabel([](Coins amount) { return GroupDigits(amount.Get()); }));
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    KILN_CHECK_RETURN(session_ != nullptr && loader_ != nullptr, nullptr, logger,
                      "the slot screen has no play-through");
    // Comes before loading, since the layout's nodes are built from the session and should find it
    // already reset.
    session_->Start();
    kiln::Node* root = loader_->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the slot screen {} could not be loaded", kLayout);
    return root;
}

// Leaves the slot screen, by way of the cashback dialog if there is cashback of at least 1 and no
// tutorial is running. The dialog call is the last operand, so it opens only when the other
// conditions hold. Once it is open, leaving is up to the dialog, which is handed closeAction_; if
// it cannot open, the player leaves directly.
void LayerFactory::CloseAction() const
{
    if (session_ != nullptr && session_->game->GetCashback() >= 1 && !session_->game->IsTutorialActive() &&
        CreateCashbackDialog(true))
        return;
    KILN_CHECK_RETURN(static_cast<bool>(closeAction_), , logger, "the slot screen has no way out");
    closeAction_();
}

// ---- Dialogs
// --------------------------------------------------------------------------------------------------

namespace
{

using ResultDialog = Scene::DialogComponentWithResult<bool>;

// The dialog's layout on a loader of its own with its standard buttons, wired before it shows; false when
// it cannot be shown (a result dialog then reports nothing).
template <class Dialog>
bool OpenDialog(const std::shared_ptr<Scene::Presenter>& presenter,
                const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::string_view name,
                std::string_view layout, const std::function<void(Dialog&, Scene::PresentableNode*)>& wire)
{
    KILN_CHECK_RETURN(presenter != nullptr && loader != nullptr, false, logger,
                      "the slot dialog {} has no presenter", name);
    // The dialog is made before its layout because the loader wires the layout's buttons to it.
    // The RefPtr holds it until the root takes it as a component, and releases it if loading
    // fails.
    kiln::RefPtr<Dialog> dialog(Dialog::Create(presenter, std::string(name)));
    KILN_CHECK_RETURN(dialog != nullptr, false, logger, "the slot dialog {} could not be made", name);
    Scene::PresentableNode* root = Scene::LoadDialogLayout(
        presenter, Scene::MakeDialogLoader(loader, dialog.get(), presenter, name), layout, nullptr);
    KILN_CHECK_RETURN(root != nullptr, false, logger, "the slot dialog {} could not be loaded", layout);
    (void)root->addComponent(dialog.get());
    // On each failure above the wiring never runs, so no callback is set. Callers rely on this:
    // false means the result will not be reported, and they can settle without paying twice.
    if (wire)
        wire(*dialog, root);
    dialog->Show();
    return true;
}

bool OpenResultDialog(const std::shared_ptr<Scene::Presenter>& presenter,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::string_view name,
                      std::string_view layout, ResultDialog::ResultCallback result)
{
    // The wiring runs before OpenDialog() returns, which is why it may capture result by reference
    // and move from it.
    return OpenDialog<ResultDialog>(presenter, loader, name, layout,
                                    [&result](ResultDialog& dialog, Scene::PresentableNode*)
                                    { dialog.SetResultCallback(std::move(result)); });
}

} // namespace

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeDialogLoader() const
{
    return Scene::MakeDialogLoader<Scene::DialogComponent>(loader_, nullptr, presenter_,
                                                           "SlotCashbackDialog");
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeResultDialogLoader() const
{
    return Scene::MakeDialogLoader<ResultDialog>(loader_, nullptr, presenter_, "SlotWinX2Dialog");
}

// The outcome reaches the game once: through the callback if the dialog was shown, or right here
// if it was not. The callback holds the game strongly, so the win can still be settled after the
// session has gone, and the ads weakly.
bool LayerFactory::CreateWinX2Dialog() const
{
    const std::shared_ptr<Game> game = session_->game;
    const bool shown = OpenResultDialog(
        presenter_, loader_, "SlotWinX2Dialog", kX2Layout,
        [game, ads = std::weak_ptr<FullVersion::AdsContext>(session_->ads)](std::optional<bool> result)
        {
            // A dialog closed without a result counts as declined. The win is settled first and
            // the interstitial offered after it.
            const bool accepted = result.value_or(false);
            game->OnDialogAction(accepted);
            if (!accepted)
                OfferInterstitial(ads);
        });
    // The trigger has taken the spin over: with no dialog it is settled at once.
    if (!shown)
        game->OnDialogAction(false);
    return shown;
}

bool LayerFactory::CreateJackpotDialog() const
{
    const std::shared_ptr<Game> game = session_->game;
    // The callback ignores the result, so the jackpot is collected however the dialog closes. If
    // the game is already gone there is nothing left to collect.
    const bool shown = OpenResultDialog(presenter_, loader_, "SlotJackpotDialog", kJackpotLayout,
                                        [weak = std::weak_ptr<Game>(game)](std::optional<bool>)
                                        {
                                            if (const std::shared_ptr<Game> locked = weak.lock())
                                                locked->CollectJackpot();
                                        });
    if (!shown)
        game->CollectJackpot();
    return shown;
}

// Opened from the cashback button with closing false, and from CloseAction() with true. The wiring
// uses this directly, as it runs before the call returns.
bool LayerFactory::CreateCashbackDialog(bool closing) const
{
    return OpenDialog<Scene::DialogComponent>(
        presenter_, loader_, "SlotCashbackDialog", kCashbackLayout,
        [this, closing](Scene::DialogComponent&, Scene::PresentableNode* root)
        {
            if (SlotCashbackComponent* content = SlotCashbackComponent::Create(
                    session_->gameContext, session_->game, session_->ads, presenter_, closing, closeAction_))
            {
                (void)root->addComponent(content);
                // Called by hand because the root has finished loading by the time the component
                // is added to it.
                content->OnLoad();
            }
        });
}

// No wiring is passed, so OpenDialog() goes straight on to showing it. No spin depends on this
// dialog, and a failure is only logged.
bool LayerFactory::CreateVipDialog() const
{
    // Its content is what the layout binds: the VIP guest.
    return OpenDialog<Scene::DialogComponent>(presenter_, loader_, "VipSlotDialog", kVipLayout, nullptr);
}

} // namespace Velmora::OLSlots
