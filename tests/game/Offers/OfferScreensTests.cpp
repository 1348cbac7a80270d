/*
 * Drives the offer dialog, the offers list screen, the main button and the buy button against a
 * scripted store and a clock moved by hand. The fixture builds the settings store, the offers and
 * the texts, joins them in one context, and gives that context with a presenter and a loader to
 * the factory that makes the dialogs and screens. Tests start offers through the offers manager,
 * move the clock or let frames run, then read back labels, visibility and recorded purchases.
 * Nodes are collected as they are opened, so that teardown can detach them before the objects
 * behind them go.
 */
#include "game/Offers/OfferScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/List.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Store.h"
#include "game/Text/Localization.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/Offers/OffersClock.h"
#include "tests/game/RefusedService.h"

namespace Velmora::OfferScene
{
namespace
{

using Offers::OfferName;

// Prices from a table in dollars, loaded when the test says so; the purchases it was asked for.
class ScriptedPerformer final : public Offers::IOfferPerformer
{
public:
    bool IsLoaded() const override { return loaded; }
    // Records the request and calls the completion before returning, so a test can look at
    // `purchases` right after a press. An empty completion is accepted.
    void Purchase(const std::string& productName, const std::function<void()>& completion) override
    {
        purchases.push_back(productName);
        if (completion)
            completion();
    }
    // Does not look at `loaded`: the price is known before the store counts as loaded. A product
    // missing from the table gets a default price. A factor above 1 scales the value, so 2.0 with
    // a factor of 1.65 becomes 3.3; a factor of 1 or less leaves the table's price.
    BillingLib::Store::Price GetPrice(std::string_view productName, double factor) const override
    {
        const auto found = prices.find(std::string(productName));
        if (found == prices.end())
            return {};
        BillingLib::Store::Price price("USD", Dollars{}, found->second);
        if (factor > 1.0)
            price.SetValue(found->second * factor);
        return price;
    }
    void AddHandler(Offers::IOfferStoreHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Offers::IOfferStoreHandler* handler) override { std::erase(handlers, handler); }

    // Tells the handlers within the call. It can be called again to make them read changed states,
    // as nothing else here notifies them.
    void Load()
    {
        loaded = true;
        // Walks a copy, so a handler that adds or removes handlers during its callback does not
        // invalidate the loop.
        for (Offers::IOfferStoreHandler* handler : std::vector(handlers))
            handler->OnUpdated();
    }

    // Formatter for the test prices. It prints hundredths with no decimal point and ignores the
    // second argument: 2.0 becomes "$200". Rounding to the nearest whole keeps a product that
    // falls just below a whole number from losing one.
    struct Dollars
    {
        std::string Print(double value, std::string_view) const
        {
            return "$" + std::to_string(static_cast<long long>(std::lround(value * 100.0)));
        }
    };

    bool loaded = false;
    // Products left out, such as "OfferDouble2", take the default price branch of GetPrice.
    std::map<std::string, double> prices{{"Offer2", 2.0}, {"Offer3", 4.0}, {"OfferDouble1", 1.0}};
    std::vector<std::string> purchases;
    // Plain pointers that are not owned here: a handler has to remove itself before it is
    // destroyed.
    std::vector<Offers::IOfferStoreHandler*> handlers;
};

// An offers context over a fresh state. The null second argument is the place of the scheduler, so
// a test that needs a tick calls OnTick on the time manager itself.
class ScreenOffers final : public Offers::Context
{
public:
    ScreenOffers(std::shared_ptr<QethGames::System::ICalendar> calendar,
                 std::shared_ptr<ScriptedPerformer> performer)
        : Offers::Context(std::move(calendar), nullptr, std::make_shared<Offers::State>()),
          performer_(std::move(performer))
    {
    }
    std::shared_ptr<Offers::IOfferPerformer> GetPerformer() const override { return performer_; }
    // Reads the map on each call, so a test can change a state at any moment; a product without an
    // entry has an empty state name.
    std::string GetStateName(const std::string& productName) const override
    {
        const auto found = states.find(productName);
        return found != states.end() ? found->second : std::string();
    }

    std::map<std::string, std::string> states;

private:
    std::shared_ptr<ScriptedPerformer> performer_;
};

class OfferScreensTest : public Velmora::Testing::BundleSceneTest
{
protected:
    // The base comes first because `services` and `scene` are used below. After that the order
    // follows the constructors: the context needs store, offers and texts, and the factory needs
    // context, presenter and loader.
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        store = std::make_shared<Settings::Store>(Settings::kBuiltIn);
        offers = std::make_shared<ScreenOffers>(clock.calendar, performer);
        texts = std::make_shared<TextContext>(*services->text);
        context = std::make_shared<Context>(store, offers, texts);
        dialogLayer = Scene::LoadablePresentableNode::create();
        dialogLayer->setContentSize(kiln::Size(828, 1792));
        scene->addChild(dialogLayer);
        presenter = std::make_shared<Scene::Presenter>(dialogLayer);
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        factory = std::make_shared<LayerFactory>(context, presenter, loader);
    }

    // Detaches the opened nodes while the factory, presenter, context and offers still exist, then
    // releases those in the reverse of the order they were built. The base is torn down last.
    void TearDown() override
    {
        for (kiln::Node* node : opened)
            node->removeFromParent();
        factory.reset();
        presenter.reset();
        context.reset();
        offers.reset();
        BundleSceneTest::TearDown();
    }

    // Started `ago` seconds before now.
    void Start(OfferName offer, long long ago = 0)
    {
        // MakeActive takes the moment of the start, not of the end, so a larger `ago` leaves less
        // time on the offer.
        offers->GetOffersManager()->MakeActive(offer, static_cast<double>(clock.clock->seconds() - ago));
    }

    // Returns null unchanged so that the test can assert on it; a frame that was made is noted for
    // TearDown. Unlike Screen, this gives the node no parent itself.
    kiln::Node* Dialog(OfferName offer, std::function<void()> onClose = {})
    {
        kiln::Node* frame = factory->Create(offer, onClose);
        if (frame != nullptr)
            opened.push_back(frame);
        return frame;
    }

    // The overload of Create that takes a size gives the list screen. It is put under the root
    // here, and one frame runs before the test reads its rows.
    kiln::Node* Screen()
    {
        kiln::Node* screen = factory->Create(kiln::Vec2(828, 1792));
        if (screen != nullptr)
        {
            root->addChild(screen);
            opened.push_back(screen);
            frame(1.0f / 60.0f);
        }
        return screen;
    }

    static std::string TextOf(const kiln::Node* within, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(within, name));
        return text != nullptr ? text->getString() : "<none>";
    }
    // The expected texts come from the same text context that the screens are given, so the checks
    // do not depend on the wording or number format of a language.
    std::string Localized(const std::string& key) const { return texts->GetText(key); }
    std::string Cooldown(double seconds) const { return texts->cooldownFormatter(seconds); }
    std::string CoinsText(long long coins) const { return texts->coinsFormatter(Coins(coins)); }

    Offers::Testing::Clock clock;
    std::shared_ptr<ScriptedPerformer> performer = std::make_shared<ScriptedPerformer>();
    std::shared_ptr<Settings::Store> store;
    std::shared_ptr<ScreenOffers> offers;
    std::shared_ptr<TextContext> texts;
    std::shared_ptr<Context> context;
    Scene::PresentableNode* dialogLayer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<LayerFactory> factory;
    // Nodes for TearDown to detach, in the order they were opened; one test also relies on the
    // last entry being its latest dialog.
    std::vector<kiln::Node*> opened;
};

TEST(OfferCooldownFormat, PrintsTruncatedHoursMinutesAndSeconds)
{
    // The parts are printed without leading zeros and the fraction is dropped: 3725.9 is 3600 +
    // 120 + 5, so "1:2:5". NaN, infinity and 1.0e300 fit no integer type, where a plain conversion
    // would be undefined, so they have to be caught before it and print as zeros, like negative
    // times.
    const struct
    {
        double seconds;
        const char* shown;
    } cases[] = {{3725.9, "1:2:5"},
                 {90.0, "0:1:30"},
                 {0.0, "0:0:0"},
                 {-5.0, "0:0:0"},
                 {std::numeric_limits<double>::quiet_NaN(), "0:0:0"},
                 {std::numeric_limits<double>::infinity(), "0:0:0"},
                 {1.0e300, "0:0:0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatCooldown("$0:$1:$2", c.seconds), c.shown) << c.seconds;
}

// Follows one dialog from its opening, over the end of its offer, to the close callback.
TEST_F(OfferScreensTest, TheDialogShowsTheOfferItsPictureCoinsTimeAndBuyButton)
{
    // Offer2 runs for 10800 seconds; started 10710 seconds ago, it has 90 left.
    Start(OfferName::Offer2, 3 * 3600 - 90);
    performer->Load();
    offers->states["Offer2"] = "Available";
    bool closed = false;
    kiln::Node* frame = Dialog(OfferName::Offer2, [&] { closed = true; });
    ASSERT_NE(frame, nullptr);
    kiln::Node* panel = QethGames::Kiln::FindNode(frame, "PanelNew");
    ASSERT_NE(panel, nullptr) << "an ordinary offer's panel, under the frame's anchor";
    EXPECT_EQ(panel->getParent(), QethGames::Kiln::FindNode(frame, "Anchor"));
    auto* dialog = QethGames::Kiln::GetComponent<OfferDialogComponent>(panel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetOffer()->name, OfferName::Offer2);

    EXPECT_EQ(TextOf(panel, "TitleLabel"), Localized("Offer2"));
    EXPECT_EQ(TextOf(panel, "OfferDetails"), Localized("Offer2Details"));
    EXPECT_EQ(TextOf(panel, "TimeLabel"), Cooldown(90.0)) << "90 seconds left";
    EXPECT_EQ(TextOf(panel, "CoinsText"), CoinsText(1200000));
    auto* icon = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(panel, "Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible()) << "the sheet \"Offers.plist\" has the offer's picture";
    auto* button = QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(
        QethGames::Kiln::FindNode(panel, "ButtonAccept"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetProduct(), "Offer2");
    EXPECT_EQ(TextOf(panel, "PriceLabel"), "$200");
    // The factor is one plus the offer's discount: 0.65 gives 1.65, and 2.0 * 1.65 = 3.3 prints as
    // "$330".
    EXPECT_EQ(TextOf(panel, "OldPriceLabel"), "$330") << "the price times 1.65";

    // With 90 seconds left, a move of 100 lands 10 seconds past the end. The label has to stop at
    // zero instead of counting below it, and the run of more than a second gives it time to
    // refresh.
    clock.clock->Move(100);
    Run(1.1f);
    EXPECT_EQ(TextOf(panel, "TimeLabel"), Cooldown(0.0)) << "the end has passed";
    auto* controller = QethGames::Kiln::GetComponent<Scene::DialogComponent>(frame);
    ASSERT_NE(controller, nullptr);
    controller->Hide();
    // The callback is checked after a further second has run, since hiding need not finish within
    // the call to Hide.
    Run(1.0f);
    EXPECT_TRUE(closed);
}

TEST_F(OfferScreensTest, EachOfferGetsItsPanelAndTheCoinsItsRowGives)
{
    // Offer6 has to stay the last row: the checks after the loop take the double panel from the
    // dialog opened last.
    const struct
    {
        OfferName offer;
        const char* panel;
        const char* coins; // empty: the layout's text stays
    } cases[] = {{OfferName::Offer4, "PanelNew", "220000"},
                 {OfferName::Offer3, "PanelNew", "1200000"},
                 {OfferName::Offer1, "PanelNew", ""},
                 {OfferName::Offer5, "PanelNew", ""},
                 {OfferName::Offer6, "PanelDouble", ""}};
    for (const auto& c : cases)
    {
        Start(c.offer);
        kiln::Node* frame = Dialog(c.offer);
        ASSERT_NE(frame, nullptr);
        kiln::Node* panel = QethGames::Kiln::FindNode(frame, c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        const std::string coins = *c.coins != '\0' ? CoinsText(std::stoll(c.coins)) : std::string();
        EXPECT_EQ(TextOf(panel, "CoinsText"), coins) << static_cast<int>(c.offer);
    }
    // The double offer's buttons are bound to their products by the layout; a product that is no offer
    // shows no old price.
    kiln::Node* panel = QethGames::Kiln::FindNode(opened.back(), "PanelDouble");
    for (const char* name : {"ButtonDouble1", "ButtonDouble2"})
    {
        auto* button =
            QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(QethGames::Kiln::FindNode(panel, name));
        ASSERT_NE(button, nullptr) << name;
        // Skipping the six letters of "Button" leaves "Double1", so "ButtonDouble1" has to carry
        // the product "OfferDouble1".
        EXPECT_EQ(button->GetProduct(), std::string("Offer") + (name + 6));
        // The search starts at the button and not at the panel, because both buttons have a label
        // of this name.
        EXPECT_FALSE(
            QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(panel, name), "OldPriceLabel")->isVisible());
    }
}

// The button takes a press when the store is loaded and the offer's state is "Available"; the test
// changes one of these at a time.
TEST_F(OfferScreensTest, TheBuyButtonFollowsLoadingAndTheStoreStateAndBuys)
{
    Start(OfferName::Offer3);
    offers->states["Offer3"] = "Available";
    kiln::Node* panel = QethGames::Kiln::FindNode(Dialog(OfferName::Offer3), "PanelNew");
    ASSERT_NE(panel, nullptr);
    auto* activate = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(panel, "ActivateButton"));
    ASSERT_NE(activate, nullptr);
    // The fake store answers with a price before it is loaded, so the label is filled while the
    // button is still disabled: 4.0 prints as "$400".
    EXPECT_EQ(TextOf(panel, "PriceLabel"), "$400") << "prices are read at once";
    EXPECT_FALSE(activate->isEnabled()) << "not loaded: nothing to buy yet";

    // The handlers are called inside Load, so the button has to be right with no frame in between.
    performer->Load();
    EXPECT_TRUE(activate->isEnabled());
    // Offer3 has a discount of 0.35, so the old price is 4.0 * 1.35 = 5.4.
    EXPECT_EQ(TextOf(panel, "OldPriceLabel"), "$540");
    auto* button = QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(
        QethGames::Kiln::FindNode(panel, "ButtonAccept"));
    button->Buy();
    EXPECT_EQ(performer->purchases, std::vector<std::string>{"Offer3"});

    offers->states["Offer3"] = "Purchased";
    // Changing the map tells nobody. This second Load is what makes the button read the state
    // again.
    performer->Load();
    EXPECT_FALSE(activate->isEnabled()) << "a bought offer takes no press";
}

TEST_F(OfferScreensTest, TheListShowsTheRunningOffersInTableOrderAndDropsAClosedOne)
{
    // The starts are out of table order on purpose: 5, 2, 4, 6 has to come back as 2, 4, 5, 6.
    Start(OfferName::Offer5);
    Start(OfferName::Offer2, 60);
    Start(OfferName::Offer4, 30);
    Start(OfferName::Offer6);
    const OffersListComposer& composer = *context->listComposer;
    ASSERT_EQ(composer.GetCount(), 4);
    const OfferName order[] = {OfferName::Offer2, OfferName::Offer4, OfferName::Offer5, OfferName::Offer6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(composer.Get(i)->name, order[i]) << i;
    EXPECT_EQ(composer.Get(-1), nullptr);
    EXPECT_EQ(composer.Get(4), nullptr);

    kiln::Node* screen = Screen();
    ASSERT_NE(screen, nullptr);
    auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCreatedCount(), 4);
    // Both kinds of row are found through the interface they share; the cast then tells which of
    // them was made.
    EXPECT_NE(dynamic_cast<OfferDoubleItemComponent*>(
                  QethGames::Kiln::GetComponent<IOfferItem>(list->GetCreatedItem(3))),
              nullptr)
        << "the double offer's row";
    kiln::ui::Widget* first = list->GetCreatedItem(0);
    EXPECT_NE(dynamic_cast<OfferItemComponent*>(QethGames::Kiln::GetComponent<IOfferItem>(first)), nullptr);
    EXPECT_EQ(TextOf(first, "TextHead"), Localized("Offer2"));
    EXPECT_EQ(TextOf(first, "TextDescr"), Localized("Offer2Details"));
    EXPECT_EQ(TextOf(first, "CoinsText"), CoinsText(1200000));
    EXPECT_EQ(TextOf(first, "TimeLabel"), Cooldown(3 * 3600 - 60));
    EXPECT_EQ(list->GetSource()->CreateItem(7, 760.0f)->getChildrenCount(), 0) << "an empty row past the end";

    // Dismissing a repeatable offer keeps its row; a closed one leaves the list.
    auto press = [this](kiln::Node* row)
    {
        // A failed ASSERT inside a lambda leaves just the lambda, so the checks after a press
        // still run.
        auto* cancel = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(row, "ButtonCancel"));
        ASSERT_NE(cancel, nullptr);
        const kiln::Size size = cancel->getContentSize();
        // The tap goes to the middle of the button, converted from the button's own space to the
        // world's.
        tap(cancel->convertToWorldSpace(kiln::Vec2(size.width / 2, size.height / 2)));
    };
    press(list->GetCreatedItem(1));
    // A repeatable offer goes back to 0, the time of one never started, instead of being closed.
    EXPECT_EQ(offers->GetOffersManager()->GetTime(OfferName::Offer4), 0.0);
    EXPECT_EQ(list->GetCreatedCount(), 4);
    press(list->GetCreatedItem(0));
    EXPECT_TRUE(offers->GetOffersManager()->IsClosed(OfferName::Offer2));
    // Closing Offer2 makes the rows again, and they are counted after a frame. Offer4 is gone as
    // well: its row stayed when it was dismissed, but its time is 0, so the new list no longer
    // takes it in.
    frame(1.0f / 60.0f);
    ASSERT_EQ(list->GetCreatedCount(), 2) << "the rows made again: Offer5 and Offer6";
    EXPECT_EQ(TextOf(list->GetCreatedItem(0), "TextHead"), Localized("Offer5"));
}

// The tree is built by hand: a widget with a text named "ButtonLabel" that already carries the
// formatter for seconds when the button's component is added.
TEST_F(OfferScreensTest, TheMainButtonShowsWhileAnOfferRunsAndCountsToTheEarliestEnd)
{
    kiln::ui::Widget* button = kiln::ui::Widget::create();
    auto* label = kiln::ui::Text::create();
    label->setName("ButtonLabel");
    button->addChild(label);
    root->addChild(button);
    opened.push_back(button);
    (void)label->addComponent(Kiln::FormatterComponent<double>::Create(texts->cooldownFormatter));
    (void)button->addComponent(
        OfferMainButtonComponent::Create(Required<Offers::Context>(offers, "test", "offers")));
    // There is no scheduler behind these offers, so the tick that refreshes the button is sent by
    // hand, here and after each later change.
    offers->GetTimeManager()->OnTick();
    EXPECT_FALSE(button->isVisible()) << "no offer runs";
    EXPECT_EQ(label->getString(), Cooldown(0.0));

    Start(OfferName::Offer5);
    // Offer2 has 10800 - 600 = 10200 seconds left and Offer5 its full 1800, so the label has to
    // take the smaller of the two and not the first in the table.
    Start(OfferName::Offer2, 600);
    offers->GetTimeManager()->OnTick();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(label->getString(), Cooldown(1800.0)) << "the half-hour offer ends first";

    // A move of 10800 seconds is past both remainders, 1800 and 10200.
    clock.clock->Move(3 * 3600);
    offers->GetTimeManager()->OnTick();
    EXPECT_FALSE(button->isVisible()) << "both have ended";
}

TEST_F(OfferScreensTest, TheScreensRefuseAMissingServiceByName)
{
    // Each entry passes null for one argument and names the service that the refusal has to
    // mention. The constructors sit in functions so that they run inside ExpectRefused and not
    // while the table is built.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"store", [this] { (void)Context(nullptr, offers, texts); }},
        {"offers", [this] { (void)Context(store, nullptr, texts); }},
        {"text", [this] { (void)Context(store, offers, nullptr); }},
        {"context", [this] { (void)LayerFactory(nullptr, presenter, loader); }},
        {"presenter", [this] { (void)LayerFactory(context, nullptr, loader); }},
    };
    for (const auto& [service, build] : cases)
        Velmora::Testing::ExpectRefused(build, "OfferScene", service);
}

} // namespace
} // namespace Velmora::OfferScene
