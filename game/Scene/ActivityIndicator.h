#pragma once

#include <string_view>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/PresentableNode.h"

namespace Velmora::Scene
{

// The busy overlay above everything: nested users share one indicator. The first Show builds and opens
// it, later ones only count; the last matching Hide takes it down, after a delay when one is given, during
// which it stays on screen. A Show during that delay cancels the pending take-down and keeps the
// indicator; a Hide without a matching Show is refused (logged). Main thread only.
class ActivityIndicator
{
public:
    using Factory = QethGames::Utils::Factory<PresentableNode*, const kiln::Vec2&>;

    // The key of the delayed take-down on the layer's scheduler.
    static constexpr std::string_view kHideKey = "ActivityIndicatorHide";

    // The indicator goes into the layer (retained) at the layer's size.
    ActivityIndicator(Factory factory, kiln::Node* layer, int count = 0);
    // Cancels a pending take-down.
    ~ActivityIndicator();
    ActivityIndicator(const ActivityIndicator&) = delete;
    ActivityIndicator& operator=(const ActivityIndicator&) = delete;

    void Show();
    void Hide(float delay);

    // The indicator on screen (a delayed take-down pending included), or null (borrowed).
    PresentableNode* GetNode() const { return node_; }
    int GetCount() const { return count_; }

private:
    void TakeDown();

    PresentableNode* node_ = nullptr;
    kiln::RefPtr<kiln::Node> layer_;
    Factory factory_;
    int count_;
};

} // namespace Velmora::Scene
