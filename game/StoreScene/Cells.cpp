// The store's cell components. A cell's head and description lines are drawn once, when the list sets it
// up; its buttons follow the store's notices while they live. Every node a component finds is a child of
// its owner and is not owned; a missing one only skips what it would show.

#include "game/StoreScene/Cells.h"

#include <cmath>
#include <new>
#include <utility>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Store/Store.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/StoreScene/TextContext.h"

namespace Velmora::StoreScene
{
namespace
{

using QethGames::Kiln::Find;
using QethGames::Kiln::FindOptional;
using QethGames::Kiln::SetEnabled;
using QethGames::Kiln::SetText;
using QethGames::Kiln::SetVisible;

// Without a catalogue no product counts as purchased by it.
bool Purchased(const Context& context, std::string_view id)
{
    const std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog = context.GetPremiumCatalog();
    return catalog != nullptr && catalog->IsPurchased(id);
}

// The type of the value picks the formatter, so callers wrap a number in Hours or Coins first. A
// label without a formatter of that type keeps its text.
template <class Value> void Format(kiln::Node* label, Value value)
{
    if (auto* formatter = Kiln::FormatterComponent<Value>::Of(label))
        formatter->Set(value);
}

// The state timeline once on the node itself.
void PlayState(kiln::Node* node, std::string_view state)
{
    QethGames::Kiln::PlayAnimation(node, state, false);
}

} // namespace

// A scheme outside 0 to 3 gives a fully transparent colour, so large text gets an outline that
// does not show. Small text takes only the red, green and blue parts and comes out as opaque
// black.
kiln::Color4B GetSchemeColor(int scheme)
{
    switch (scheme)
    {
    case 0:
        return kiln::Color4B(74, 2, 6, 255);
    case 1:
        return kiln::Color4B(7, 41, 94, 255);
    case 2:
        return kiln::Color4B(19, 94, 7, 255);
    case 3:
        return kiln::Color4B(65, 9, 85, 255);
    default:
        return kiln::Color4B(0, 0, 0, 0);
    }
}

// ---- Description lines ----------------------------------------------------------------------------------

TextItemFactory::TextItemFactory(FullVersion::Required<TextContext> texts,
                                 FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader)
    : texts_(std::move(texts)), loader_(std::move(loader))
{
}

// Builds one line in a fixed order: load the layout, style the texts, set the string, wrap it,
// then grow the line to fit. Returns null when the layout gives no node; otherwise the line has no
// parent yet and the caller adds it to one.
kiln::Node* TextItemFactory::Create(const std::string& text, int fontSize, int scheme, bool doubleItem,
                                    bool centered, float width) const
{
    kiln::Node* line = loader_->Create(doubleItem ? kDoubleTextLayout : kSingleTextLayout, width);
    if (line == nullptr)
        return nullptr;
    auto* label = Find<kiln::ui::Text>(line, "Text");
    // Only the double line has the second text.
    auto* plus = FindOptional<kiln::ui::Text>(line, "TextPlus");
    if (centered)
        if (kiln::Node* panel = QethGames::Kiln::FindNode(line, "Panel"))
        {
            // Anchoring the panel at its middle and placing it at half the parent's size centres
            // it: in a parent of 400 by 60 it stands at 200, 30.
            panel->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
            if (const kiln::Node* parent = panel->getParent())
                panel->setPosition(kiln::Vec2(parent->getContentSize().width / 2.0f,
                                              parent->getContentSize().height / 2.0f));
        }
    const kiln::Color4B outline = GetSchemeColor(scheme);
    for (kiln::ui::Text* part : {label, plus})
        if (part != nullptr)
        {
            part->setFontSize(static_cast<float>(fontSize));
            // Small print is written in the scheme's colour: white in an outline fills up at that size.
            if (fontSize < 29)
                part->setTextColor(kiln::Color4B(outline.r, outline.g, outline.b, 255));
            else
                part->enableOutline(outline, 3);
        }
    // Font size and outline are set before this, so that the label sizes measured below are those
    // of the finished text.
    SetText(label, text);
    // A line keeps to the room it is given (its layout is drawn wider): a single line stands in its middle,
    // and a text wider than the room (a language's longer words) wraps within it rather than run under the
    // cell's purchase button beside it; its lines then make the line taller, below. A centred line (a
    // cell's one figure, in large letters) stays one line.
    if (label != nullptr && width > 0.0f && !centered)
    {
        kiln::Node* panel = QethGames::Kiln::FindNode(line, "Panel");
        if (!doubleItem && panel != nullptr)
            panel->setPositionX(width / 2.0f);
        // In the double layout the text starts some way in, at the panel's left edge plus the
        // label's own offset. A panel at x 200 with anchor 0.5 and width 300, and a label at 40,
        // give 200 - 150 + 40 = 90, so a width of 400 leaves 310 of room. A single line has the
        // whole width.
        const float left = doubleItem && panel != nullptr
                               ? panel->getPositionX() -
                                     panel->getAnchorPoint().x * panel->getContentSize().width +
                                     label->getPositionX()
                               : 0.0f;
        const float room = width - left;
        // Text that already fits gets no area and keeps its natural width and alignment. The zero
        // height passed below leaves the height to the wrapped text.
        if (room > 0.0f && label->getContentSize().width > room)
        {
            label->setTextHorizontalAlignment(doubleItem ? kiln::TextHAlignment::LEFT
                                                         : kiln::TextHAlignment::CENTER);
            label->setTextAreaSize(kiln::Size(room, 0.0f));
        }
    }
    // A large font makes the line as tall as its text, so that the lines of a cell do not overlap.
    if (label != nullptr)
    {
        const float height = label->getContentSize().height + 4.0f;
        // A line only grows, never shrinks. With a text 56 high in a line of 50, height is 60 and
        // grown is 10; the panel then moves up by 5, half the growth, to keep its place relative
        // to the line's middle.
        const float grown = height - line->getContentSize().height;
        if (grown > 0.0f)
        {
            line->setContentSize(kiln::Size(line->getContentSize().width, height));
            if (kiln::Node* panel = QethGames::Kiln::FindNode(line, "Panel"))
                panel->setPositionY(panel->getPositionY() + grown / 2.0f);
        }
    }
    QethGames::Kiln::RunLayoutPass(line);
    return line;
}

kiln::Node* TextItemFactory::CreateLine(const std::string& text, int fontSize, int scheme, float width) const
{
    return Create(text, fontSize, scheme, true, false, width);
}

// Unlike CreateLine, lets the caller choose the single or double layout; neither of the two
// centres its text.
kiln::Node* TextItemFactory::CreatePlainLine(const std::string& text, int fontSize, int scheme,
                                             bool doubleItem, float width) const
{
    return Create(text, fontSize, scheme, doubleItem, false, width);
}

// ---- Description side -----------------------------------------------------------------------------------

StoreItemComponent* StoreItemComponent::Create(FullVersion::Required<Context> context,
                                               FullVersion::Required<TextItemFactory> factory)
{
    return Kiln::Initialized(new (std::nothrow) StoreItemComponent(std::move(context), std::move(factory)));
}

StoreItemComponent::StoreItemComponent(FullVersion::Required<Context> context,
                                       FullVersion::Required<TextItemFactory> factory)
    : textItemFactory_(std::move(factory)), context_(std::move(context))
{
}

void StoreItemComponent::OnLoad()
{
    // The callback holds a raw pointer to this component, so the component must live as long as
    // the schedule under kTimerKey runs on the owner.
    if (kiln::Node* owner = getOwner())
        owner->schedule([this](float) { UpdateTimer(); }, 1.0f, kTimerKey);
}

// Meant to run once per cell, since FillLines adds lines without removing earlier ones. FillHead
// has to come first: for a product whose one line is income, FillLines shows the head again and
// replaces its text. An id the store does not know leaves the head and lines as the layout has
// them.
void StoreItemComponent::Setup(const std::string& id, int colorScheme)
{
    id_ = id;
    colorScheme_ = colorScheme;
    kiln::Node* owner = getOwner();
    if (const Product* product = context_->GetStore()->Find(id))
    {
        FillHead(*product);
        FillLines(*product, QethGames::Kiln::FindNode(owner, "TextContent"));
    }
    QethGames::Kiln::RunLayoutPass(owner);
}

void StoreItemComponent::FillHead(const Product& product)
{
    kiln::Node* owner = getOwner();
    // SetProduct refreshes the button at once, so the price and state show without waiting for a
    // store notice.
    if (auto* button = QethGames::Kiln::GetComponent<StoreItemButtonComponent>(
            QethGames::Kiln::FindNode(owner, "StoreBytton")))
        button->SetProduct(product.id);
    if (auto* head = Find<kiln::ui::Text>(owner, "TextHead"))
    {
        // The key is built from the id, as in "Store.Coins1". Without such a text the head is
        // hidden, so the layout's own string does not show.
        if (const std::optional<std::string> title =
                textItemFactory_->GetTexts().FindText("Store." + product.id))
            head->setString(*title);
        else
            head->setVisible(false);
    }
    if (auto* icon =
            QethGames::Kiln::GetComponent<Kiln::ItemComponent>(QethGames::Kiln::FindNode(owner, "Icon")))
        icon->Set(product.id);
    // Only the cells of timed products have the timer panel.
    SetVisible(FindOptional<kiln::Node>(owner, "PanelTimer"), false);
    // The panel is hidden just before because UpdateTimer only ever shows it; a product without a
    // running timer keeps it hidden.
    UpdateTimer();
}

// Runs once from FillHead and then every second. It writes the remaining time only for a cell with
// a timer panel whose product the manager knows and has not expired.
void StoreItemComponent::UpdateTimer()
{
    kiln::Node* owner = getOwner();
    kiln::Node* panel = QethGames::Kiln::FindNode(owner, "PanelTimer");
    // Dereferenced before the panel is checked, so the context must have a manager even for cells
    // without a timer.
    const TemporalyItemsManager& timers = *context_->GetTemporaryItems();
    if (panel == nullptr || !timers.Contains(id_) || timers.IsExpired(id_))
        return;
    panel->setVisible(true);
    if (auto* text = Find<kiln::ui::Text>(panel, "TextTimer"))
        text->setString(
            context_->GetTextContext()->timerFormatter(static_cast<double>(timers.GetRemaining(id_))));
}

// Each test here has to match the condition under which FillLines adds that line, because the
// count decides the font size and the one-line arrangement. A kit with 5000 coins, 24 income hours
// and ad removal counts 3; a plain coin pack counts 1. The fine print and the ".Descr" fallback
// are not counted.
int StoreItemComponent::LineCount(const Product& product)
{
    int count = 0;
    count += product.value.value_or(0) > 0 ? 1 : 0;
    count += product.incomeHours.value_or(0.0) > 0.0 ? 1 : 0;
    count += product.durationHours.value_or(0.0) > 0.0 ? 1 : 0;
    count += product.extraText1 && !product.extraText1->empty() ? 1 : 0;
    count += product.extraText2 && !product.extraText2->empty() ? 1 : 0;
    count += product.grantsNoAds ? 1 : 0;
    count += product.grantsPriorityPass ? 1 : 0;
    count += product.years >= 1 ? 1 : 0;
    return count;
}

// Adds the product's lines to the content in a fixed order: income, welfare, coins, extra texts,
// ad removal, priority pass, description, years. A product with exactly one counted line gets a
// larger or centred form of it in most branches, and the others get a compact list.
void StoreItemComponent::FillLines(const Product& product, kiln::Node* content)
{
    const TextItemFactory* lines = &*textItemFactory_;
    const TextContext* texts = &lines->GetTexts();
    if (content == nullptr)
        return;
    kiln::Node* owner = getOwner();
    const int count = LineCount(product);
    // 29 is the smallest size that Create still outlines; anything below it is written in the
    // scheme's colour instead. A lone figure gets 50.
    const int size = count > 1 ? 29 : 50;
    // The room comes from the content's parent when it has one, since the lines are wrapped to the
    // space around them; the content's own width is the fallback.
    const float width = content->getParent() != nullptr ? content->getParent()->getContentSize().width
                                                        : content->getContentSize().width;
    const int scheme = colorScheme_;
    // With at most one line the right panel gets that same full width.
    if (count <= 1)
        if (kiln::Node* right = QethGames::Kiln::FindNode(owner, "PanelRight"))
            right->setContentSize(kiln::Size(width, 136.0f));
    // Create can return null, and such a line is left out while the others still appear.
    const auto add = [content](kiln::Node* line)
    {
        if (line != nullptr)
            content->addChild(line);
    };
    const auto hours = [texts](double h) { return texts->hoursFormatter(Hours(h)); };

    if (const double income = product.incomeHours.value_or(0.0); income > 0.0)
    {
        // In a list the name and hours share one line. Alone, the hours go to the red panel, the
        // head is shown even if FillHead hid it and names the boost, and the description follows
        // at size 40.
        if (count != 1)
            add(lines->CreateLine(texts->GetText("Store.IncomeBuff") + " " + hours(income), size, scheme,
                                  width));
        else
        {
            if (kiln::Node* red = QethGames::Kiln::FindNode(owner, "PanelRed"))
                SetText(red, "TextRed", hours(income));
            if (auto* head = Find<kiln::ui::Text>(owner, "TextHead"))
            {
                head->setVisible(true);
                head->setString(texts->GetText("Store.IncomeBuff"));
            }
            add(lines->CreatePlainLine(texts->GetText("Store.IncomeBuff.Descr"), 40, scheme, false, width));
        }
    }
    // Has no separate one-line form: a lone welfare product differs only in its size, 50 instead
    // of 29.
    if (const double welfare = product.durationHours.value_or(0.0); welfare > 0.0)
        add(lines->CreateLine(texts->GetText("Store.WelfareBuff") + " " + hours(welfare), size, scheme,
                              width));
    if (const long long coins = product.value.value_or(0); coins > 0)
    {
        // A lone coin amount is centred, with the word for coins on a line of its own below; in a
        // list the amount stands without it.
        add(lines->Create(texts->GetCoinsFormatter()(Coins(coins)), size, scheme, true, count == 1, width));
        if (count == 1)
            add(lines->CreatePlainLine(texts->GetText("Store.Coins"), size, scheme, false, width));
    }
    // Goes over pointers so that the optionals are not copied. The first test is for a value and
    // the second for text, in the same order as in LineCount.
    for (const std::optional<std::string>* extra : {&product.extraText1, &product.extraText2})
        if (*extra && !(*extra)->empty())
            add(lines->CreateLine(texts->GetDictionaryText(**extra), size, scheme, width));
    if (product.grantsNoAds)
    {
        // Alone, the line is an explanatory text in the single layout at 29, not 50, as it is a
        // sentence and not a figure; in a list only the short name appears.
        if (count == 1)
            add(lines->Create(texts->GetText("NoAdsInfo"), 29, scheme, false, true, width));
        else
            add(lines->CreateLine(texts->GetText("Store.NoADS"), size, scheme, width));
        if (product.id == "StarterKit" || product.id == "PlayerKit")
            // The fine print at 24, not 18: 12 pixels at scale 1, where 18 points are 9 that no player reads.
            add(lines->CreatePlainLine(texts->GetText("Store.NoADSInfo"), 24, scheme, false, width));
    }
    if (product.grantsPriorityPass)
    {
        if (count == 1)
            add(lines->Create(texts->GetText("Store.PriorityPass.Descr"), 29, scheme, false, true, width));
        else
            add(lines->CreateLine(texts->GetText("Store.PriorityPass.Title"), size, scheme, width));
    }
    // Only for products with nothing countable, for example an item with the text
    // "Store.Immortal.Descr". Without such a text the cell gets no line.
    if (count == 0)
        if (const std::optional<std::string> description = texts->FindText("Store." + product.id + ".Descr"))
            add(lines->CreatePlainLine(*description, 29, scheme, false, width));
    // Centred whatever the count, unlike the coins, which are centred only when alone.
    if (product.years >= 1)
        add(lines->Create(texts->GetYearsFormatter()(product.years), size, scheme, true, true, width));
}

// ---- Purchase button ------------------------------------------------------------------------------------

StoreItemButtonComponent* StoreItemButtonComponent::Create(FullVersion::Required<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) StoreItemButtonComponent(std::move(context)));
}

// The connection is made from context_, so context_ must stay declared before it. Store notices
// can arrive from construction on, not just after OnLoad.
StoreItemButtonComponent::StoreItemButtonComponent(FullVersion::Required<Context> context)
    : context_(std::move(context)), connection_(context_->GetStore(), this)
{
}

void StoreItemButtonComponent::OnLoad()
{
    // Finds the nodes that Show writes to, so it must run before SetProduct for the first refresh
    // to reach them.
    kiln::Node* owner = getOwner();
    oldPrice_ = Find<kiln::ui::Text>(owner, "OldPriceLabel");
    price_ = Find<kiln::ui::Text>(owner, "PriceLabel");
    button_ = Find<kiln::ui::Widget>(owner, "PurchaseButton");
    if (button_ != nullptr)
        button_->addClickEventListener([this](kiln::Ref*) { Buy(); });
    SetVisible(owner, "Discount", false);
}

void StoreItemButtonComponent::SetProduct(const std::string& id)
{
    id_ = id;
    Refresh();
}

// Does nothing for an id the store does not have yet; OnLoadProducts calls it again, so a cell
// made before the products arrived is filled then.
void StoreItemButtonComponent::Refresh()
{
    if (const Product* product = context_->GetStore()->Find(id_))
        Show(*product);
}

void StoreItemButtonComponent::OnLoadProducts(Store*)
{
    Refresh();
}

// A notice names the changed product, which may belong to another cell, hence the comparison.
void StoreItemButtonComponent::OnUpdateState(const Product& product)
{
    if (product.id == id_)
        Show(product);
}

// The state is not checked here; Show enables the button only while the product is Available.
void StoreItemButtonComponent::Buy()
{
    if (!id_.empty())
        context_->GetStore()->Purchase(id_);
}

void StoreItemButtonComponent::Show(const Product& product)
{
    kiln::Node* owner = getOwner();
    SetEnabled(button_, product.state == State::Available);
    const bool discounted = product.discount.value_or(0.0) > 0.0;
    // While the product is loading, the price labels keep what they last showed.
    if (product.state != State::Loading)
    {
        SetText(price_, product.price);
        SetText(oldPrice_, product.fullPrice);
        if (!discounted)
            SetVisible(oldPrice_, false);
    }
    if (kiln::Node* badge = QethGames::Kiln::FindNode(owner, "Discount"))
    {
        badge->setVisible(false);
        if (discounted && product.state != State::Loading)
        {
            badge->setVisible(true);
            // The discount is already in percent and is cut, not rounded: 33.9 shows as "-33%".
            // The cap keeps the cast to long long within range. The dereference holds because
            // discounted is true only when there is a value.
            const double percent = std::trunc(std::min(*product.discount, 1.0e15));
            SetText(badge, "DiscountLabel", "-" + std::to_string(static_cast<long long>(percent)) + "%");
        }
    }
    // The catalogue outranks the store's state: a product it counts as purchased plays "Purchased"
    // even while the store calls it Available.
    shown_ = std::string(Purchased(*context_, product.id) ? "Purchased" : GetStateName(product.state));
    PlayState(owner, shown_);
    QethGames::Kiln::RunLayoutPass(owner);
}

// ---- Investment cell ------------------------------------------------------------------------------------

StoreInvestitionComponent* StoreInvestitionComponent::Create(FullVersion::Required<Context> context,
                                                             FullVersion::Required<TextItemFactory> factory)
{
    return Kiln::Initialized(new (std::nothrow)
                                 StoreInvestitionComponent(std::move(context), std::move(factory)));
}

// The store reference, the investments and the store connection are all read from context_, so it
// must be initialised first. Without investments the cell follows the store alone, and balance_
// keeps its default.
StoreInvestitionComponent::StoreInvestitionComponent(FullVersion::Required<Context> context,
                                                     FullVersion::Required<TextItemFactory> factory)
    : context_(std::move(context)), store_(*context_->GetStore()), textItemFactory_(std::move(factory)),
      investitions_(context_->GetInvestitionContext()), storeConnection_(context_->GetStore(), this)
{
    // The investments' notices, where the store sells investments.
    if (investitions_ == nullptr)
        return;
    investitionConnection_ = HandlerRegistration<Game::Investition, Game::IInvestitionHandler>(
        investitions_->GetInvestition(), this);
    // The balance may be missing even when there are investments, so both this and the destructor
    // check it.
    balance_ = investitions_->GetBalance();
    if (balance_ != nullptr)
        balance_->AddHandler(this);
}

StoreInvestitionComponent::~StoreInvestitionComponent()
{
    // The balance was given a raw pointer by AddHandler; left in place, its next notice would
    // reach a destroyed component.
    if (balance_ != nullptr)
        balance_->RemoveHandler(this);
}

void StoreInvestitionComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    // The coins cell has the coins parts, the premium cell the purchase parts.
    price_ = FindOptional<kiln::ui::Text>(owner, "PriceLabel");
    coins_ = FindOptional<kiln::ui::Text>(owner, "CoinsLabel");
    coinsButton_ = FindOptional<kiln::ui::Widget>(owner, "CoinsButton");
    if (coinsButton_ != nullptr)
        coinsButton_->addClickEventListener([this](kiln::Ref*) { Activate(); });
    activate_ = FindOptional<kiln::ui::Widget>(owner, "ActivateButton");
    icon_ = QethGames::Kiln::FindNode(owner, "Icon");
    if (activate_ != nullptr)
        activate_->addClickEventListener([this](kiln::Ref*) { Activate(); });
    purchase_ = FindOptional<kiln::ui::Widget>(owner, "PurchaseButton");
    if (purchase_ != nullptr)
        purchase_->addClickEventListener(
            [this](kiln::Ref*)
            {
                // Unlike the store cell's button, asks the store first and ignores a click for an
                // id it does not sell.
                if (store_.Find(id_) != nullptr)
                    store_.Purchase(id_);
            });
}

void StoreInvestitionComponent::Activate()
{
    // Only the coins part activates, which the application's store does not have.
    if (investitions_ != nullptr)
        investitions_->Activate(id_);
}

// FillStatic adds a line to the content and belongs to this one call; Refresh only updates
// existing nodes and may be repeated.
void StoreInvestitionComponent::Setup(const std::string& id, int colorScheme)
{
    id_ = id;
    colorScheme_ = colorScheme;
    FillStatic();
    Refresh();
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void StoreInvestitionComponent::FillStatic()
{
    const FullVersion::InvestitionEntry* entry = FindInvestment();
    kiln::Node* owner = getOwner();
    // The icon follows the id of the found investment and falls back to the cell's own id when
    // there is none.
    if (auto* icon = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon_))
        icon->Set(entry != nullptr ? std::string_view(entry->id) : std::string_view(id_));
    kiln::Node* content = QethGames::Kiln::FindNode(owner, "TextContent");
    // An entry can come only from investitions_, so using that pointer below needs no further
    // check. The income is the cell's single line, centred at size 50.
    if (entry != nullptr && content != nullptr)
    {
        const float width = content->getParent() != nullptr ? content->getParent()->getContentSize().width
                                                            : content->getContentSize().width;
        if (kiln::Node* line = textItemFactory_->Create(investitions_->FormatStats(entry->income), 50,
                                                        colorScheme_, true, true, width))
            content->addChild(line);
    }
    if (auto* head = Find<kiln::ui::Text>(owner, "TextHead"))
        head->setString(textItemFactory_->GetTexts().GetDictionaryText(id_));
}

const FullVersion::InvestitionEntry* StoreInvestitionComponent::FindInvestment() const
{
    // None in the application's store, which sells no investments.
    return investitions_ != nullptr ? investitions_->Find(id_) : nullptr;
}

// False when there are no investments, so ShowProduct then goes on to play the store's state.
bool StoreInvestitionComponent::IsInvestmentActive() const
{
    return investitions_ != nullptr && investitions_->IsActive(id_);
}

// The investment is shown before the product because both play animations on the same owner and
// the later one prevails. For an active investment ShowProduct stops early, which keeps the
// "Purchased" look set here first.
void StoreInvestitionComponent::Refresh()
{
    if (const FullVersion::InvestitionEntry* entry = FindInvestment())
        ShowInvestment(*entry);
    if (const Product* product = store_.Find(id_))
        ShowProduct(*product);
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void StoreInvestitionComponent::OnUpdateState(const Product& product)
{
    if (product.id == id_)
        ShowProduct(product);
}

void StoreInvestitionComponent::ShowInvestment(const FullVersion::InvestitionEntry& entry)
{
    kiln::Node* owner = getOwner();
    SetEnabled(coinsButton_, investitions_->HasEnoughCoins(entry.id));
    if (coins_ != nullptr)
        coins_->setString(context_->GetTextContext()->GetCoinsFormatter()(entry.price));
    // "End" is played in any case as the base look, and "Purchased" goes over it only for an
    // active investment, so the order matters.
    KilnStudio::PlayAnimationRecursive(owner, "End");
    if (IsInvestmentActive())
        KilnStudio::PlayAnimationRecursive(owner, "Purchased");
}

void StoreInvestitionComponent::ShowProduct(const Product& product)
{
    kiln::Node* owner = getOwner();
    SetEnabled(purchase_, product.state == State::Available);
    if (product.state != State::Loading)
        SetText(price_, product.price);
    // The button and price above are brought up to date even for an active investment; only the
    // animations are skipped, so as not to replace its "Purchased" look.
    if (IsInvestmentActive())
        return;
    KilnStudio::PlayAnimationRecursive(owner, GetStateName(product.state));
    // The store counts the product as purchased but the investment is not active: the cell goes
    // back to its "Available" look with the purchase button hidden.
    if (product.state == State::Purchased)
    {
        KilnStudio::PlayAnimationRecursive(owner, "Available");
        SetVisible(purchase_, false);
        return;
    }
    // Reached when the store's state is something other than Purchased while the catalogue knows
    // the purchase; "End" then follows the state's animation.
    if (Purchased(*context_, product.id))
        KilnStudio::PlayAnimationRecursive(owner, "End");
}

// ---- Product cell ---------------------------------------------------------------------------------------

ProductComponent* ProductComponent::Create(FullVersion::Required<Store> store,
                                           std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog,
                                           std::string id)
{
    return Kiln::Initialized(new (std::nothrow)
                                 ProductComponent(std::move(store), std::move(catalog), std::move(id)));
}

// Takes no store notices yet: onEnter registers for them. The catalogue may be null, and then no
// product counts as purchased.
ProductComponent::ProductComponent(FullVersion::Required<Store> store,
                                   std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog,
                                   std::string id)
    : store_(std::move(store)), id_(std::move(id)), catalog_(std::move(catalog))
{
}

void ProductComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    duration_ = Find<kiln::ui::Text>(owner, "DurationLabel");
    price_ = Find<kiln::ui::Text>(owner, "PriceLabel");
    value_ = Find<kiln::ui::Text>(owner, "ValueLabel");
    button_ = Find<kiln::ui::Widget>(owner, "PurchaseButton");
    if (button_ != nullptr)
        button_->addClickEventListener(
            [this](kiln::Ref*)
            {
                // Reads id_ at the time of the click, so the one listener also serves a product
                // given later through Set.
                if (!id_.empty())
                    store_->Purchase(id_);
            });
}

void ProductComponent::onEnter()
{
    Kiln::ItemComponent::onEnter();
    connection_ = HandlerRegistration<Store, IStoreHandler>(store_, this);
    // The cell is not registered while it is off the scene, so this catches up on changes it
    // missed.
    UpdateFromStore();
}

void ProductComponent::onExit()
{
    Kiln::ItemComponent::onExit();
    // Assigning an empty registration ends the notices until the next onEnter.
    connection_ = HandlerRegistration<Store, IStoreHandler>();
}

void ProductComponent::Set(std::string_view id)
{
    id_ = std::string(id);
    UpdateFromStore();
}

void ProductComponent::OnLoadProducts(Store*)
{
    UpdateFromStore();
}

void ProductComponent::OnUpdateState(const Product& product)
{
    if (product.id == id_)
        Update(product);
}

// An id the store does not have changes nothing; OnLoadProducts tries again once products arrive.
void ProductComponent::UpdateFromStore()
{
    if (const Product* product = store_->Find(id_))
        Update(*product);
}

void ProductComponent::Update(const Product& product)
{
    kiln::Node* owner = getOwner();
    SetEnabled(button_, product.state == State::Available);
    if (product.state != State::Loading)
        SetText(price_, product.price);
    // Asks whether hours are present, not whether they are above zero, so a timed product with 0
    // hours still gets the "Subscription" look.
    const bool timed = product.incomeHours.has_value() || product.durationHours.has_value();
    bool shown = false;
    if (timed && duration_ != nullptr)
    {
        // The kind decides which field holds the hours, matching AddTimed: an Income product of 24
        // hours is formatted from incomeHours, a Welfare one from durationHours.
        switch (product.kind)
        {
        case ProductKind::Income:
            Format(duration_, Hours(product.incomeHours.value_or(0.0)));
            shown = true;
            break;
        case ProductKind::Welfare:
        case ProductKind::InvestitionBoost:
        case ProductKind::InvestitionBoost2:
            Format(duration_, Hours(product.durationHours.value_or(0.0)));
            shown = true;
            break;
        // Another kind with hours, such as an offer, keeps the label's text, and setting shown
        // also keeps the coin value from being written.
        default:
            shown = true;
            break;
        }
    }
    // Also reached by a timed product whose cell has no duration label. A product without a value
    // is shown as 0 coins.
    if (!shown && value_ != nullptr)
        Format(value_, Coins(product.value.value_or(0)));
    // The recursive animation sets the general look first; the state then plays over it on track 0
    // of the owner alone.
    KilnStudio::PlayAnimationRecursive(owner, timed ? "Subscription" : "Product");
    // Both callers pass the product of id_, so the catalogue is asked about the same product; its
    // answer outranks the store's state.
    const bool active = catalog_ != nullptr && catalog_->IsPurchased(id_);
    QethGames::Kiln::PlayAnimationOnTrack(0, owner, active ? "Purchased" : GetStateName(product.state),
                                          false);
    QethGames::Kiln::RunLayoutPass(owner);
}

} // namespace Velmora::StoreScene
