#pragma once

#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace Velmora::ItemsScene
{

class Requirement;

// One requirement row: the requirement's text in "Label", its kind's icon animation on "Icon", and
// "Check" or "Uncheck" on "Check" as the condition holds, replayed at every change of the condition. A
// row without one of the three nodes skips what that node shows. It listens to one requirement at a time
// and leaves it when set again or destroyed.
class RequirementComponent : public QethGames::Kiln::Component<RequirementComponent>,
                             public QethGames::Kiln::ILoadable,
                             public QethGames::Utils::IValueHandler
{
public:
    using Formatter = std::function<std::string(const Requirement&)>;

    // Autoreleased; null when allocation fails or the formatter is empty.
    [[nodiscard]] static RequirementComponent* Create(Formatter formatter);
    ~RequirementComponent() override;

    bool init() override { return static_cast<bool>(formatter_); }
    // Finds the row's "Label", "Check" and "Icon" below its node.
    void OnLoad() override;
    void OnValueChanged() override;

    // Shows the requirement and listens to it; null only stops listening (the row keeps what it shows).
    void Set(std::shared_ptr<Requirement> requirement);
    const std::shared_ptr<Requirement>& GetRequirement() const { return requirement_; }

private:
    explicit RequirementComponent(Formatter formatter);
    void Unsubscribe();
    void PlayCheck();

    std::shared_ptr<Requirement> requirement_;
    Formatter formatter_;
    // Borrowed: descendants of the owner.
    kiln::ui::Text* label_ = nullptr;
    kiln::Node* check_ = nullptr;
    kiln::Node* icon_ = nullptr;
    std::shared_ptr<Requirement> subscribed_;
};

} // namespace Velmora::ItemsScene
