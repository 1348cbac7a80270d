/*
 * The constructor builds the name generator and the name field's validator from the application's
 * texts and one shared length limit. The controller's questions are then answered from these and
 * from fixed defaults. The name lists are read only once, so a later language change shows in
 * GetLanguage but not in the lists.
 */
#include "game/NewGameScene/Context.h"

#include <string_view>
#include <vector>

#include "framework/Utils/Randomizer.h"
#include "game/Application/ApplicationContext.h"
#include "game/Kiln/TextField.h"
#include "game/NewGameScene/Config.h"
#include "game/NewGameScene/NameGenerator.h"
#include "game/Text/TextContext.h"

namespace Velmora::NewGameScene
{

namespace
{

constexpr std::string_view kFullNameFormatKey = "FullNameFormat";
constexpr std::string_view kFirstNamesKey = "FirstName";
constexpr std::string_view kLastNamesKey = "LastName";

std::vector<std::string> Strings(const Text::Localization& texts, std::string_view key)
{
    // Copies the views into owned strings, so the generator does not depend on the storage of the
    // localization.
    std::vector<std::string> strings;
    for (std::string_view text : texts.GetStringArray(key))
        strings.emplace_back(text);
    return strings;
}

} // namespace

// The text service is reached through application_, so application_ must stay declared before
// text_: members are initialised in declaration order.
Context::Context(std::shared_ptr<ApplicationContext> application,
                 std::shared_ptr<QethGames::Utils::IRandomizer> randomizer)
    : application_(std::move(application), "NewGameScene", "application"),
      text_(application_->text, "NewGameScene", "texts")
{
    const Text::Localization& texts = *text_->GetLocalization();
    // Without a format text, the key itself serves as the pattern.
    const std::string_view pattern = texts.Find(kFullNameFormatKey).value_or(kFullNameFormatKey);
    if (randomizer == nullptr)
        randomizer = std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0);
    generator_ = std::make_shared<NameGenerator>(pattern, Strings(texts, kFirstNamesKey),
                                                 Strings(texts, kLastNamesKey), std::move(randomizer),
                                                 Config::MaxCharacterNameLength);
    // The same limit as the generator's, so a proposed name is not longer than the field permits.
    validator_ = std::make_shared<Kiln::ITextValidator>(static_cast<int>(Config::MaxCharacterNameLength));
}

Context::~Context() = default;

Portrait Context::GetPortrait()
{
    Portrait portrait;
    portrait.model = CharacterModel::Jordan;
    portrait.happiness = 100.0;
    portrait.age = 18;
    return portrait;
}

std::string Context::GenerateName()
{
    return generator_->Generate();
}

std::string Context::GetLanguage()
{
    return text_->GetLanguage();
}

} // namespace Velmora::NewGameScene
