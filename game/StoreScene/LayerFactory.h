#pragma once

// The store screen's layer factory: a loader of its own (a child of the game's) on which every name the
// store's layouts use is bound, and the two ways to open the screen, at its top or at a tab. The
// bindings that need only the store (the purchase buttons and the product cell "StoreItem(id)") are a
// step of their own, which the application also runs on its own loader so that any screen can show a
// product. Handlers hold the context, the loader and the launcher weakly. Main thread only.

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::DailyBonusScene
{
class DailyBonusSceneLauncher;
} // namespace Velmora::DailyBonusScene

namespace Velmora::StoreScene
{

class Context;
class TextContext;

inline constexpr std::string_view kLayerLayout = "Scenes/StoreScene3/Layer.ksb";
inline constexpr const char* kIconSheet = "StoreIcons.plist";
inline constexpr const char* kIconPattern = "Store$0.png";

// The header row's text: "PlaceholderText" shows the text of a key.
class TextPlaceholderComponent final : public QethGames::Kiln::Component<TextPlaceholderComponent>
{
public:
    [[nodiscard]] static TextPlaceholderComponent* Create(FullVersion::Required<TextContext> texts);

    void SetText(std::string_view key);

private:
    explicit TextPlaceholderComponent(FullVersion::Required<TextContext> texts) : texts_(std::move(texts)) {}

    FullVersion::Required<TextContext> texts_;
};

class LayerFactory
{
public:
    // Binds every name on a child of the parent loader. The context and the loader are required (a
    // missing one throws FullVersion::MissingService); the daily bonus's launcher may be empty.
    LayerFactory(const std::shared_ptr<Context>& context,
                 std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent);

    // The screen at the size, laid out; null when its layout is missing.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // The same, with the tab bar at the tab (not animated).
    [[nodiscard]] kiln::Node* Create(int tab, const kiln::Vec2& size) const;

    // "NoADSButtonPurchase", "StoreItem(id)" and "RestorePurchases" over the context's store; the context
    // is required.
    static void BindNodeLoader(const std::shared_ptr<Context>& context,
                               QethGames::KilnStudio::NodeLoader& loader);
    // The above, then the list sources take the loader (the first one wins) and the screen's own names
    // are bound; the context and the loader are required, the launcher may be empty. The handlers make no
    // component once the context or the loader is gone.
    static void BindNodeLoader(const std::shared_ptr<Context>& context,
                               const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher>& launcher,
                               const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    const std::shared_ptr<Context>& GetContext() const { return context_; }
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    FullVersion::Required<Context> context_;
    std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher_;
};

} // namespace Velmora::StoreScene
