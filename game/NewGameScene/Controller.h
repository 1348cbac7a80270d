#pragma once

// The new-game screen's controller: the character buttons "ModelButton" (one per model, in model order),
// the "Block" overlays shown while no character is chosen, the "TutorialCheckBox", the "NameField" and
// the "StartButton", which is enabled only while a name is typed and a character is chosen. Every
// decision goes to the delegate. The controller retains the nodes it drives. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/Selectable.h"
#include "game/Game/CharacterModel.h"
#include "game/Game/Portrait.h"

namespace Velmora::Kiln
{
class TextField;
}

namespace Velmora::NewGameScene
{

// What the screen hands on when the game is to start.
struct NewGameRequest
{
    CharacterModel model = CharacterModel::Jordan;
    // Trimmed, at most the name field's maximum of characters.
    std::string name;
    // The text language when the game started, so the name can be drawn in that language's font.
    std::string language;
    bool tutorial = false;
};

class Controller : public QethGames::Kiln::Component<Controller>, public QethGames::Kiln::ILoadable
{
public:
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual Portrait GetPortrait() = 0;
        virtual std::string GenerateName() = 0;
        virtual std::string GetLanguage() = 0;
        // While true the tutorial runs and its check box is hidden.
        virtual bool IsTutorialForced() = 0;
        virtual void OnModelSelected(CharacterModel model) = 0;
        virtual void OnTutorialToggled() = 0;
        virtual void StartGame(const NewGameRequest& request) = 0;
    };

    // Autoreleased; null when allocation or init fails. Takes the delegate's portrait once.
    [[nodiscard]] static Controller* Create(std::shared_ptr<IDelegate> delegate);

    ~Controller() override;

    void OnLoad() override;
    // The group's choice changed (the index is not read: the group's selection is).
    void Select(int index);
    // Starts a game when the name field holds a name, whatever the choice of character.
    void Start();

    // The chosen button's index; none while nothing is chosen.
    std::optional<int> GetChoice() const;
    const Portrait& GetPortrait() const { return portrait_; }
    const std::string& GetKeptName() const { return keptName_; }

private:
    explicit Controller(std::shared_ptr<IDelegate> delegate);

    void FindButtons();
    void BindTutorialBox();
    void BindNameField();
    void UpdateStartButton();
    bool CanStart() const;
    void ShowBlocks(bool shown);
    void MoveButtons(std::optional<int> chosen);

    std::unique_ptr<QethGames::Kiln::ButtonsGroup> group_;
    Portrait portrait_;
    // The selectable of each "ModelButton" and of "TutorialCheckBox", kept alive by the nodes below.
    std::vector<kiln::RefPtr<kiln::Node>> buttons_;
    kiln::RefPtr<kiln::Node> tutorialNode_;
    QethGames::Kiln::ISelectable* tutorialBox_ = nullptr;
    kiln::RefPtr<Kiln::TextField> nameField_;
    kiln::RefPtr<kiln::ui::Widget> startButton_;
    std::shared_ptr<IDelegate> delegate_;
    std::string keptName_;
};

} // namespace Velmora::NewGameScene
