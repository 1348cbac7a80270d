#pragma once

#include <memory>
#include <string>

#include "base/Required.h"
#include "game/NewGameScene/Controller.h"

namespace QethGames::Utils
{
class IRandomizer;
}

namespace Velmora
{
class ApplicationContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Kiln
{
class ITextValidator;
}

namespace Velmora::NewGameScene
{

class NameGenerator;

// The new-game screen's model: the proposed name, the name field's validator (trimmed, at most
// Config::MaxCharacterNameLength characters) and the answers that need nothing of a play-through. The
// operations a play-through adds do nothing here. Main thread only.
class Context : public Controller::IDelegate
{
public:
    // Reads "FullNameFormat", "FirstName" and "LastName" of the application's texts. The application and
    // its texts are required (MissingService naming the one missing). A null randomizer draws from a
    // uniform one over [0, 1) seeded from the device.
    explicit Context(std::shared_ptr<ApplicationContext> application,
                     std::shared_ptr<QethGames::Utils::IRandomizer> randomizer = nullptr);
    ~Context() override;

    // No clothes, the first model, happiness 100, age 18.
    Portrait GetPortrait() override;
    std::string GenerateName() override;
    // The application texts' current language.
    std::string GetLanguage() override;
    bool IsTutorialForced() override { return true; }
    void OnModelSelected(CharacterModel) override {}
    void OnTutorialToggled() override {}
    void StartGame(const NewGameRequest&) override {}

    const std::shared_ptr<Kiln::ITextValidator>& GetNameValidator() const { return validator_; }
    const std::shared_ptr<ApplicationContext>& GetApplication() const { return application_.Get(); }

private:
    std::shared_ptr<NameGenerator> generator_;
    std::shared_ptr<Kiln::ITextValidator> validator_;
    Required<ApplicationContext> application_;
    Required<TextContext> text_;
};

} // namespace Velmora::NewGameScene
