#pragma once

#include <memory>
#include <string>

#include "base/Required.h"
#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora::GDPR_IDFA
{
class Context;
}
namespace Velmora::Text
{
class Localization;
}

namespace Velmora::FullVersion
{

class GamePreviewComposer;
class GameState;

// Builds the start screen: a new game, continuing the last saved one, and the last game's portrait (or
// the placeholder without one). Both buttons stay disabled until the consent step has finished.
// Main thread only.
class StratSceneOneCharFactory
{
public:
    // What the start screen's buttons do; implemented by the application composition.
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual bool HasGame() const = 0;
        // May ask for confirmation first.
        virtual void StartNewGame() = 0;
        virtual void ContinueGame() = 0;
        // Not used by the start screen.
        virtual std::shared_ptr<Text::Localization> GetLocalization() const = 0;
        // Null when no game is saved.
        virtual std::shared_ptr<GameState> GetLastGame() const = 0;
    };

    // All four are required; a missing one is refused with MissingService naming it.
    StratSceneOneCharFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                             std::shared_ptr<IDelegate> delegate, std::shared_ptr<GDPR_IDFA::Context> consent,
                             std::shared_ptr<const GamePreviewComposer> composer, std::string layoutPath);

    // The screen's root laid out to the size, autoreleased; null when the layout cannot be loaded. When
    // the consent step already ran in this run, the buttons are enabled before it returns.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

private:
    Required<QethGames::KilnStudio::NodeLoader> loader_;
    Required<GDPR_IDFA::Context> consent_;
    Required<IDelegate> delegate_;
    Required<const GamePreviewComposer> composer_;
    std::string layoutPath_;
};

} // namespace Velmora::FullVersion
