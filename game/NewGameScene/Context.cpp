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

std::vector<std::string> Strings(const Text::Localization* texts, std::string_view key)
{
    std::vector<std::string> strings;
    if (texts != nullptr)
        for (std::string_view text : texts->GetStringArray(key))
            strings.emplace_back(text);
    return strings;
}

const TextContext* TextsOf(const std::shared_ptr<ApplicationContext>& application)
{
    return application != nullptr ? application->text.get() : nullptr;
}

} // namespace

Context::Context(std::shared_ptr<ApplicationContext> application,
                 std::shared_ptr<QethGames::Utils::IRandomizer> randomizer)
    : application_(std::move(application))
{
    const TextContext* text = TextsOf(application_);
    const std::shared_ptr<Text::Localization> texts = text != nullptr ? text->GetLocalization() : nullptr;
    std::string_view pattern = kFullNameFormatKey;
    if (texts != nullptr)
        pattern = texts->Find(kFullNameFormatKey).value_or(kFullNameFormatKey);
    if (randomizer == nullptr)
        randomizer = std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0);
    generator_ = std::make_shared<NameGenerator>(pattern, Strings(texts.get(), kFirstNamesKey),
                                                 Strings(texts.get(), kLastNamesKey), std::move(randomizer),
                                                 Config::MaxCharacterNameLength);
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
    const TextContext* text = TextsOf(application_);
    return text != nullptr ? text->GetLanguage() : std::string();
}

} // namespace Velmora::NewGameScene
