#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::NewGameScene
{

class Context;

// Builds the new-game screen on a child of the loader, which holds the screen's node factory "NameField"
// (a text field over the model's validator) and the handlers "Controller" and "ShadeComponent".
class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/NewGameScene/LayerNoCancel.ksb";

    LayerFactory(std::shared_ptr<Context> model,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The screen's registrations, made on the loader itself.
    static void BindNodeLoader(const std::shared_ptr<Context>& model,
                               QethGames::KilnStudio::NodeLoader& loader);

    // The screen laid out to the size, autoreleased; null (logged) when the layout cannot be loaded.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

    // The screen's own loader.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::NewGameScene
