#pragma once

// What the game's visits read of the program they play: its open play-through and its dialogs.

#include <memory>
#include <string>
#include <utility>

#include "app/play/Player.h"
#include "engine/2d/Scene.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::Play::Testing
{

// The play-through the program has open; null before a game is opened.
inline std::shared_ptr<FullVersion::GameContext> OpenPlayThrough(Player& player)
{
    kiln::Node* scene = player.GetScene();
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<RootWidget*>(child))
            if (const auto composition = root->GetComposition())
                if (composition->GetGameLauncher())
                    return composition->GetGameLauncher()->GetPlayThrough();
    return nullptr;
}

// No dialog is open, the money-gain layer included.
inline bool NoDialogOpen(Player& player)
{
    for (kiln::Node* child : player.GetScene()->getChildren())
        if (auto* root = dynamic_cast<RootWidget*>(child))
            return root->GetSceneContext() && root->GetSceneContext()->presenter->GetOpenDialogs().empty();
    return false;
}

// The game's time server from now on (asked when the application becomes active again); "" for none.
inline void UseTimeServer(const std::string& url)
{
    platform::foundation::BundleInfo bundle = platform::foundation::mainBundle();
    bundle.info["RemoteTimerURL"] = url;
    platform::foundation::setMainBundle(std::move(bundle));
}

} // namespace Velmora::Play::Testing
