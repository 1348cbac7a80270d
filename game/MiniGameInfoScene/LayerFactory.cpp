/*
 * Builds the mini-game page from its layout and writes the play-through's results into it. Create
 * checks what it needs, loads the node tree, lets Fill write the rows and then runs the layout
 * pass. The values are read once per page, so an open page does not follow later changes.
 */
#include "game/MiniGameInfoScene/LayerFactory.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/MinigameState.h"

namespace Velmora::MiniGameInfoScene
{

namespace
{
constexpr kiln::Logger logger{"MINIGAMEINFO"};

constexpr std::size_t kTrack = 1;

using QethGames::Kiln::SetText;

// Judges the raw amount, not its text: 250 gives "Positive", -1 "Negative" and 0 "Zero".
std::string_view SignClip(Coins value)
{
    if (RawCoins(value) > 0)
        return "Positive";
    return RawCoins(value) < 0 ? "Negative" : "Zero";
}
} // namespace

void Fill(kiln::Node* root, const ApplicationContext& application, const Statistics& statistics, Coins score)
{
    if (root == nullptr)
        return;
    for (const Summary& summary : statistics)
    {
        kiln::Node* row = QethGames::Kiln::FindNode(root, GetRowNode(summary.category));
        if (row == nullptr)
            continue;
        // The formatters are public functions that may be empty, and calling an empty one throws.
        // Without one the label keeps the layout's text.
        if (application.categoryTitleFormatter)
            SetText(row, "CategoryLabel", application.categoryTitleFormatter(summary.category));
        if (application.signedCoinsFormatter)
            SetText(row, "ValueLabel", application.signedCoinsFormatter(summary.value));
        // Needs no formatter, so the row still shows the sign of its value when the coin text is
        // left out.
        QethGames::Kiln::PlayAnimationOnTrack(kTrack, row, SignClip(summary.value), false);
        if (summary.category == SummaryCategory::FindGirl && application.scoreFormatter)
            SetText(row, "ScoreFGLabel", application.scoreFormatter(score));
    }
}

LayerFactory::LayerFactory(std::shared_ptr<GameContext> context,
                           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                           std::shared_ptr<FullVersion::MinigameState> state)
    : context_(std::move(context)), loader_(std::move(loader)), state_(std::move(state))
{
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    // Checked before loading, so a refusal leaves no node behind. The mini-games' record is not
    // part of the check because it is optional.
    KILN_CHECK_RETURN(context_ != nullptr && context_->GetApplicationContext() != nullptr &&
                          loader_ != nullptr,
                      nullptr, logger, "the mini-game page has no play-through");
    kiln::Node* root = loader_->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the mini-game page {} could not be loaded", kLayout);
    // The score is not part of the statistics. It comes from the record, where the card game's
    // context stores a copy of its findings count.
    Fill(root, *context_->GetApplicationContext(), context_->GetStatistics(),
         Coins(state_ != nullptr ? state_->findGirlScore : 0));
    // Runs after Fill so that the layout is computed with the final texts.
    QethGames::Kiln::RunLayoutPass(root);
    return root;
}

} // namespace Velmora::MiniGameInfoScene
