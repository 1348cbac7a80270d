#include "game/Slots/SlotScreen.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotDialogs.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr kiln::Logger logger{"SLOTS"};
constexpr const char* kTickKey = "SlotReels";
constexpr const char* kWinKey = "SlotWinShow";

std::string FrameOf(int symbol)
{
    const char* name = kSymbolImages.Name(static_cast<SlotSymbol>(symbol));
    return name != nullptr ? name : kSymbolImages.Name(SlotSymbol::Item1);
}

template <class T> T* Find(kiln::Node* node, const std::string& name)
{
    return dynamic_cast<T*>(QethGames::Kiln::FindNode(node, name));
}

} // namespace

// ---- Factory ----------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<Session> session,
                           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                           std::shared_ptr<Scene::Presenter> presenter)
    : session_(std::move(session)), loader_(std::move(loader))
{
    if (presenter != nullptr && session_ != nullptr && session_->game != nullptr)
        dialogs_ = std::make_shared<SlotDialogs>(session_, std::move(presenter), loader_);
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    KILN_CHECK_RETURN(session_ != nullptr && session_->game != nullptr && loader_ != nullptr, nullptr, logger,
                      "the slot screen has no play-through");
    session_->game->Reset();
    if (session_->bets != nullptr)
        session_->bets->ResetBet();
    auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    child->RegisterHandler(
        "SlotGameLayer",
        [session = session_, cells = loader_](kiln::Node* node, std::string_view, std::string_view)
        {
            if (SlotGameLayer* layer = SlotGameLayer::Create(session, cells))
                (void)node->addComponent(layer);
        });
    if (dialogs_ != nullptr)
    {
        child->RegisterHandler(
            "JackpotTrigger",
            [game = session_->game, dialogs = dialogs_](kiln::Node* node, std::string_view, std::string_view)
            {
                if (JackpotTrigger* trigger =
                        JackpotTrigger::Create(game, [dialogs] { (void)dialogs->CreateJackpotDialog(); }))
                    (void)node->addComponent(trigger);
            });
        child->RegisterHandler<kiln::ui::Widget>(
            "SlotCashbackButton",
            [dialogs = dialogs_](kiln::ui::Widget* button, std::string_view, std::string_view) {
                button->addClickEventListener([dialogs](kiln::Ref*)
                                              { (void)dialogs->CreateCashbackDialog(false); });
            });
        child->RegisterHandler(
            "WinX2TriggerComponent",
            [session = session_, dialogs = dialogs_](kiln::Node* node, std::string_view, std::string_view)
            {
                // No double win during the main tutorial.
                const std::function<bool()> offer = [session, dialogs]
                { return !session->game->IsTutorialActive() && dialogs->CreateWinX2Dialog(); };
                if (WinX2TriggerComponent* trigger = WinX2TriggerComponent::Create(session, offer))
                    (void)node->addComponent(trigger);
            });
    }
    kiln::Node* root = child->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the slot screen {} could not be loaded", kLayout);
    return root;
}

// ---- Layer ------------------------------------------------------------------------------------------------

SlotGameLayer* SlotGameLayer::Create(std::shared_ptr<Session> session,
                                     std::shared_ptr<QethGames::KilnStudio::NodeLoader> cells)
{
    return Kiln::Initialized(new (std::nothrow) SlotGameLayer(std::move(session), std::move(cells)));
}

SlotGameLayer::SlotGameLayer(std::shared_ptr<Session> session,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> cells)
    : session_(std::move(session)), cells_(std::move(cells))
{
}

SlotGameLayer::~SlotGameLayer()
{
    Unsubscribe();
}

void SlotGameLayer::onRemove()
{
    // A spin left before its reels stopped is settled on its dealt line: the stake is already paid.
    if (running_ && stopped_ < kReels)
        session_->game->FinishSpin();
    session_->game->ClearSpinning();
    running_ = false;
    Unsubscribe();
    if (kiln::Node* owner = getOwner())
    {
        owner->unschedule(kTickKey);
        owner->unschedule(kWinKey);
    }
    Component::onRemove();
}

void SlotGameLayer::Unsubscribe()
{
    if (!subscribed_)
        return;
    subscribed_ = false;
    session_->game->RemoveHandler(this);
    if (session_->bets != nullptr)
        session_->bets->RemoveHandler(this);
    if (session_->context != nullptr && session_->context->GetJackpotContext() != nullptr)
        session_->context->GetJackpotContext()->RemoveHandler(this);
}

void SlotGameLayer::OnLoad()
{
    kiln::Node* owner = getOwner();
    for (int reel = 0; reel < kReels; ++reel)
    {
        kiln::Node* column = QethGames::Kiln::FindNode(owner, "Reel" + std::to_string(reel));
        if (column == nullptr)
        {
            logger.warning("the slot screen has no \"Reel{}\"", reel);
            continue;
        }
        const kiln::Size area = column->getContentSize();
        for (int row = 0; row < kRows; ++row)
        {
            kiln::Node* cell = cells_ != nullptr ? cells_->Create(LayerFactory::kCellLayout) : nullptr;
            if (cell == nullptr)
                continue;
            cell->setPosition(area.width / 2.0f,
                              area.height * (static_cast<float>(kRows - row) - 0.5f) / kRows);
            column->addChild(cell);
            symbols_[reel][row] = Find<kiln::Sprite>(cell, "Symbol");
            ShowSymbol(reel, row, IdleSymbol());
        }
    }
    betLabel_ = Find<kiln::ui::Text>(owner, "BetLabel");
    winLabel_ = Find<kiln::ui::Text>(owner, "WinLabel");
    jackpotLabel_ = Find<kiln::ui::Text>(owner, "JackpotLabel");
    cashbackLabel_ = Find<kiln::ui::Text>(owner, "CashbackLabel");
    minusButton_ = Find<kiln::ui::Widget>(owner, "MinusBtn");
    spinButton_ = Find<kiln::ui::Widget>(owner, "SpinButton");
    const auto click = [this, owner](const char* name, void (SlotGameLayer::*action)())
    {
        if (auto* button = Find<kiln::ui::Widget>(owner, name))
            button->addClickEventListener([this, action](kiln::Ref*) { (this->*action)(); });
    };
    click("SpinButton", &SlotGameLayer::Spin);
    const std::shared_ptr<BetController> bets = session_->bets;
    const auto betButton = [this, owner, bets](const char* name, void (BetController::*action)())
    {
        if (auto* button = Find<kiln::ui::Widget>(owner, name); button != nullptr && bets != nullptr)
            button->addClickEventListener(
                [this, bets, action](kiln::Ref*)
                {
                    if (!running_)
                        ((*bets).*action)();
                });
    };
    betButton("PlusBtn", &BetController::IncreaseBet);
    betButton("MinusBtn", &BetController::DecreaseBet);
    betButton("MaxBet", &BetController::SetMaxBet);

    session_->game->AddHandler(this, 1);
    if (bets != nullptr)
        bets->AddHandler(this);
    if (session_->context != nullptr && session_->context->GetJackpotContext() != nullptr)
        session_->context->GetJackpotContext()->AddHandler(this);
    subscribed_ = true;
    if (winLabel_ != nullptr)
        winLabel_->setString("0");
    Refresh();
    OnCashbackChanged();
    OnJackpotChanged();
}

int SlotGameLayer::IdleSymbol() const
{
    const double u = session_->lines != nullptr ? session_->lines->NextUniform() : 0.0;
    return std::min(static_cast<int>(u * 6.0), 5);
}

void SlotGameLayer::ShowSymbol(int reel, int row, int symbol)
{
    if (row == 1)
        shown_[reel] = symbol;
    if (kiln::Sprite* sprite = symbols_[reel][row])
        sprite->setSpriteFrame(FrameOf(symbol));
}

std::array<int, SlotGameLayer::kReels> SlotGameLayer::GetShownLine() const
{
    return shown_;
}

void SlotGameLayer::Spin()
{
    if (running_ || session_->game->IsSpinning())
        return;
    if (session_->bets != nullptr && !session_->bets->HasAvailableBet())
    {
        logger.info("no stake is available: the spin is refused");
        return;
    }
    line_ = session_->game->Spin();
    running_ = true;
    elapsed_ = 0.0f;
    shuffle_ = 0.0f;
    stopped_ = 0;
    if (spinButton_ != nullptr)
        spinButton_->setEnabled(false);
    if (winLabel_ != nullptr)
        winLabel_->setString("0");
    if (kiln::Node* owner = getOwner())
        owner->schedule([this](float dt) { Tick(dt); }, kTickKey);
}

void SlotGameLayer::Tick(float dt)
{
    elapsed_ += dt;
    shuffle_ += dt;
    const bool turn = shuffle_ >= 0.06f;
    if (turn)
        shuffle_ = 0.0f;
    for (int reel = stopped_; reel < kReels; ++reel)
    {
        if (elapsed_ >= kFirstStop + kStopGap * static_cast<float>(reel) && reel == stopped_)
        {
            const std::vector<int>& cells = line_->GetCells();
            ShowSymbol(reel, 0, IdleSymbol());
            ShowSymbol(reel, 1, cells[static_cast<std::size_t>(reel)]);
            ShowSymbol(reel, 2, IdleSymbol());
            ++stopped_;
            continue;
        }
        if (turn)
            for (int row = 0; row < kRows; ++row)
                ShowSymbol(reel, row, IdleSymbol());
    }
    if (stopped_ < kReels)
        return;
    kiln::Node* owner = getOwner();
    owner->unschedule(kTickKey);
    session_->game->FinishSpin();
    ScheduleEndOfSpin();
}

void SlotGameLayer::ScheduleEndOfSpin()
{
    getOwner()->scheduleOnce(
        [this](float)
        {
            // A dialog's answer settles the spin first.
            if (*session_->awaitingResult)
            {
                ScheduleEndOfSpin();
                return;
            }
            session_->game->ClearSpinning();
            running_ = false;
            if (spinButton_ != nullptr)
                spinButton_->setEnabled(true);
            Refresh();
        },
        kWinShow, kWinKey);
}

void SlotGameLayer::Refresh()
{
    const std::shared_ptr<BetController>& bets = session_->bets;
    const bool available = bets != nullptr && bets->HasAvailableBet();
    if (betLabel_ != nullptr && !session_->game->IsSpinning())
        betLabel_->setString(session_->coins ? session_->coins(available ? bets->GetBet() : 0)
                                             : std::to_string(available ? bets->GetBet() : 0));
    if (minusButton_ != nullptr)
        minusButton_->setEnabled(available && bets->GetBet() > 1);
}

void SlotGameLayer::OnResult(const Line&)
{
    Refresh();
}

void SlotGameLayer::OnWin(long long amount)
{
    if (winLabel_ != nullptr)
        winLabel_->setString(amount < 1        ? "0"
                             : session_->coins ? session_->coins(amount)
                                               : std::to_string(amount));
}

void SlotGameLayer::OnCashbackChanged()
{
    if (cashbackLabel_ != nullptr)
        cashbackLabel_->setString(std::to_string(session_->game->GetCashback()));
}

void SlotGameLayer::OnBetChanged(const BetController&)
{
    Refresh();
}

void SlotGameLayer::OnAvailabilityChanged(const BetController&)
{
    Refresh();
}

void SlotGameLayer::OnJackpotChanged()
{
    if (jackpotLabel_ != nullptr)
        jackpotLabel_->setString(session_->coins ? session_->coins(session_->game->GetJackpot())
                                                 : std::to_string(session_->game->GetJackpot()));
}

} // namespace Velmora::OLSlots
