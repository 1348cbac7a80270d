// The language a player picks in the settings dialog, in the running game: Deutsch picked on the start
// screen of a fresh game speaks German after a restart on the start screen, the settings and language
// dialogs, the new-game screen, the main screen of a new life and the store, with no shown text left as
// English has it; English picked there speaks English again after the next restart on the same screens.
// A shown text is English when it is the English text of a key whose German text differs (or fills the
// pattern of one), or a layout's English design text that no German text has, so words both languages keep
// on purpose, names and figures never count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/LanguageVisits.h"
#include "tests/play/ScreenCheck.h"
#include "tests/play/ScreenReport.h"

namespace
{
namespace fs = std::filesystem;
using Velmora::Play::Player;
using Velmora::Play::Testing::OpenLanguages;
using Velmora::Play::Testing::OpenSettings;
using Velmora::Play::Testing::OpenStoreAndBack;
using Velmora::Play::Testing::ReachStart;
using Velmora::Play::Testing::StartNewLife;

// Every text of a language in the bundle, by its place: "Key", "Key[2]", "Key.sub".
std::map<std::string, std::string> TextsOf(const std::string& language)
{
    std::map<std::string, std::string> texts;
    const fs::path folder = fs::path(VELMORA_BUNDLE_DIR) / "Localization" / language;
    if (!fs::is_directory(folder))
        return texts;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        Velmora::Text::StripJsonLineComments(text);
        rapidjson::Document document;
        document.Parse(text.c_str());
        if (!document.IsObject())
            continue;
        for (const auto& member : document.GetObject())
        {
            const std::string key = member.name.GetString();
            if (member.value.IsString())
                texts.try_emplace(key, member.value.GetString());
            else if (member.value.IsArray())
                for (rapidjson::SizeType i = 0; i < member.value.Size(); ++i)
                {
                    if (member.value[i].IsString())
                        texts.try_emplace(key + "[" + std::to_string(i) + "]", member.value[i].GetString());
                }
            else if (member.value.IsObject())
                for (const auto& entry : member.value.GetObject())
                    if (entry.value.IsString())
                        texts.try_emplace(key + "." + entry.name.GetString(), entry.value.GetString());
        }
    }
    return texts;
}

// The texts the layouts are drawn with before a screen sets its own (LabelText, ButtonText): English,
// upper-cased.
std::set<std::string> DesignTexts()
{
    std::set<std::string> texts;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(VELMORA_RESOURCES_DIR) / "Scenes"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        const std::string xml = read.str();
        for (const char* attribute : {" LabelText=\"", " ButtonText=\""})
            for (std::size_t at = xml.find(attribute); at != std::string::npos;
                 at = xml.find(attribute, at + 1))
            {
                const std::size_t start = at + std::string_view(attribute).size();
                std::string text = xml.substr(start, xml.find('"', start) - start);
                for (const auto& [escaped, plain] : {std::pair{"&#xA;", "\n"},
                                                     {"&lt;", "<"},
                                                     {"&gt;", ">"},
                                                     {"&quot;", "\""},
                                                     {"&apos;", "'"},
                                                     {"&amp;", "&"}})
                    for (std::size_t e = text.find(escaped); e != std::string::npos;
                         e = text.find(escaped, e))
                        text.replace(e, std::string_view(escaped).size(), plain);
                texts.insert(Velmora::Text::UppercaseUtf8(text));
            }
    }
    return texts;
}

// A text with placeholders as the literal parts between them, upper-cased.
std::vector<std::string> Parts(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        std::size_t end = at;
        if (text.compare(at, 2, "$(") == 0 && text.find(')', at) != std::string::npos)
            end = text.find(')', at) + 1;
        else if (text[at] == '$' && at + 1 < text.size() &&
                 std::isdigit(static_cast<unsigned char>(text[at + 1])))
            end = std::min(text.find_first_not_of("0123456789", at + 1), text.size());
        if (end == at)
        {
            parts.back().push_back(text[at]);
            continue;
        }
        parts.emplace_back();
        at = end - 1;
    }
    for (std::string& part : parts)
        part = Velmora::Text::UppercaseUtf8(part);
    return parts;
}

bool Fills(const std::vector<std::string>& parts, const std::string& shown)
{
    if (shown.size() < parts.front().size() + parts.back().size() || !shown.starts_with(parts.front()) ||
        !shown.ends_with(parts.back()))
        return false;
    std::size_t at = parts.front().size();
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
    {
        at = shown.find(parts[i], at);
        if (at == std::string::npos || at > shown.size() - parts.back().size())
            return false;
        at += parts[i].size();
    }
    return true;
}

bool HasLetter(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;)
    {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c > 0 && u_isalpha(c))
            return true;
    }
    return false;
}

// The texts only one of two languages shows: where the other's text of the same key differs.
struct OwnTexts
{
    std::set<std::string> texts;                    // upper-cased, as some labels show them
    std::vector<std::vector<std::string>> patterns; // texts with placeholders, as parts
};

struct Languages
{
    OwnTexts english, german;
    // The layouts' English design texts that no German text has: a label showing one was never given its
    // German text.
    std::set<std::string> untranslatedDesign;
};

Languages TellApart(const std::map<std::string, std::string>& english,
                    const std::map<std::string, std::string>& german)
{
    Languages own;
    // A text both languages give one key ("Start") is no sign of either, wherever else it appears.
    std::vector<std::string> both;
    for (const auto& [place, text] : english)
    {
        const auto translated = german.find(place);
        if (translated != german.end() && translated->second == text)
        {
            if (const std::vector<std::string> parts = Parts(text); parts.size() == 1)
                both.push_back(parts.front());
        }
        if (translated == german.end() || translated->second == text)
            continue;
        for (auto [side, shown] :
             {std::pair{&own.english, &text}, std::pair{&own.german, &translated->second}})
        {
            const std::vector<std::string> parts = Parts(*shown);
            if (parts.size() == 1)
                side->texts.insert(parts.front());
            else if (std::count_if(shown->begin(), shown->end(),
                                   [](char c) {
                                       return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80);
                                   }) >= 4)
                side->patterns.push_back(parts);
        }
    }
    // A text one language has for a key and the other for another says nothing of the language shown.
    std::set_intersection(own.english.texts.begin(), own.english.texts.end(), own.german.texts.begin(),
                          own.german.texts.end(), std::back_inserter(both));
    for (const std::string& text : both)
    {
        own.english.texts.erase(text);
        own.german.texts.erase(text);
    }
    return own;
}

bool Shows(const OwnTexts& own, const OwnTexts& other, const std::string& upper)
{
    if (own.texts.contains(upper))
        return true;
    const auto fills = [&](const OwnTexts& side)
    {
        return std::any_of(side.patterns.begin(), side.patterns.end(),
                           [&](const auto& p) { return Fills(p, upper); });
    };
    return !other.texts.contains(upper) && fills(own) && !fills(other);
}

struct Spoken
{
    std::vector<std::string> inLanguage; // shown texts of the language looked for
    std::vector<std::string> inOther;    // shown texts of the other language, with their nodes
};

void Collect(const kiln::Node* node, const Languages& own, bool german, Spoken& spoken)
{
    if (node == nullptr || !node->isVisible())
        return;
    const std::string text = Player::Text(node);
    if (!text.empty() && HasLetter(text))
    {
        const std::string upper = Velmora::Text::UppercaseUtf8(text);
        const OwnTexts& looked = german ? own.german : own.english;
        const OwnTexts& other = german ? own.english : own.german;
        if (Shows(looked, other, upper))
            spoken.inLanguage.push_back(text);
        else if (Shows(other, looked, upper) || (german && own.untranslatedDesign.contains(upper)))
            spoken.inOther.push_back(Velmora::Play::Check::NodePath(node) + ": \"" + text + "\"");
    }
    for (const kiln::Node* child : node->getChildren())
        Collect(child, own, german, spoken);
}

class LanguageVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(fs::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb"))
            GTEST_SKIP() << "the bundle has no main layout";
        const std::map<std::string, std::string> german = TextsOf("de");
        own = TellApart(TextsOf("en"), german);
        std::set<std::string> germanTexts;
        for (const auto& [place, text] : german)
            germanTexts.insert(Velmora::Text::UppercaseUtf8(text));
        for (const std::string& text : DesignTexts())
            if (HasLetter(text) && !germanTexts.contains(text))
                own.untranslatedDesign.insert(text);
        ASSERT_FALSE(own.german.texts.empty()) << "the bundle has no German texts";
    }

    std::unique_ptr<Player> Start()
    {
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = std::string(VELMORA_SCREENS_DIR) + "/language";
        options.scale = 1.0;
        return Player::Start(GameScreens(), options);
    }

    // The screen speaks the language: texts of it are shown and none of the other.
    void ExpectSpoken(Player& player, bool german, const std::string& screen)
    {
        SCOPED_TRACE(screen);
        Spoken spoken;
        Collect(player.GetScene(), own, german, spoken);
        const char* language = german ? "German" : "English";
        EXPECT_FALSE(spoken.inLanguage.empty()) << "no text in " << language;
        for (const std::string& text : spoken.inOther)
            ADD_FAILURE() << "shown in " << (german ? "English" : "German") << ": " << text;
        EXPECT_FALSE(
            Velmora::Play::Testing::CheckedScreenshot(player, std::string(language) + "-" + screen).empty());
    }

    kiln::testing::TempFolder save;
    Languages own;
};

// On the open language dialog: the language's button tapped, then both dialogs closed.
void PickAndClose(Player& player, const std::string& language)
{
    kiln::Node* panel = player.Find("ButtonsPanel", "LanguageDialog");
    ASSERT_NE(panel, nullptr);
    std::vector<kiln::Node*> buttons;
    QethGames::Kiln::FindNodes(panel, "SupportButton", buttons);
    const std::vector<std::string> codes = Velmora::GetSupportedLanguages();
    ASSERT_EQ(buttons.size(), codes.size());
    const auto at = static_cast<std::size_t>(std::find(codes.begin(), codes.end(), language) - codes.begin());
    ASSERT_LT(at, codes.size());
    ASSERT_TRUE(player.Tap(buttons[at]));
    player.Step(5);
    const auto* picked = dynamic_cast<const QethGames::Kiln::ISelectable*>(buttons[at]);
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->IsSelected());
    ASSERT_TRUE(player.Tap(player.Find("CloseButton", "LanguageDialog")));
    player.Step(40);
    ASSERT_TRUE(player.Tap(player.Find("CloseButton", "SettingsDialog")));
    player.Step(40);
}

TEST_F(LanguageVisits, DeutschPickedSpeaksGermanAfterARestartAndEnglishPickedThenSpeaksEnglishAgain)
{
    {
        std::unique_ptr<Player> player = Start();
        ASSERT_NE(player, nullptr);
        ReachStart(*player);
        OpenSettings(*player);
        OpenLanguages(*player);
        EXPECT_EQ(Player::Text(player->Find("NextStartText", "LanguageDialog")),
                  "The new language applies the next time you start the game.");
        PickAndClose(*player, "de");
        // The pick waits for the next start.
        ExpectSpoken(*player, false, "start-after-the-pick");
        player->Close();
    }
    {
        std::unique_ptr<Player> player = Start();
        ASSERT_NE(player, nullptr);
        ReachStart(*player);
        const auto german = [&](const std::string& screen) { ExpectSpoken(*player, true, screen); };
        german("start");
        OpenSettings(*player);
        german("settings");
        OpenLanguages(*player);
        german("languages");
        PickAndClose(*player, "en");
        StartNewLife(*player, german);
        german("main");
        OpenStoreAndBack(*player, german);
        OpenSettings(*player);
        german("settings-in-game");
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
        player->Step(40);
        player->Close();
    }
    std::unique_ptr<Player> player = Start();
    ASSERT_NE(player, nullptr);
    const auto english = [&](const std::string& screen) { ExpectSpoken(*player, false, screen); };
    ReachStart(*player);
    english("start");
    std::vector<std::string> shots;
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &shots, kMainSceneNode, "language-continued"));
    english("main");
    OpenStoreAndBack(*player, english);
    OpenSettings(*player);
    english("settings-in-game");
    OpenLanguages(*player);
    english("languages");
}

} // namespace
