// The words the layouts show: every label a layout writes words into asks for its text by key, is handed to
// a screen's handler, or is one the screen's code fills by name; and every tutorial text that tells the
// player to tap a button names it by that button's label, in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/Text/Localization.h"

namespace Velmora::Bundle::testing
{
namespace
{

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(VELMORA_RESOURCES_DIR) / "Scenes";
const fs::path kLocalization = fs::path(VELMORA_RESOURCES_DIR) / "Localization";

// The art kit's sample screen, which no game screen shows.
constexpr std::string_view kKitSample = "Kit/Sample.xml";

// Labels with words in the layout and no handler, whose screen finds them by name and sets their text
// (every node of that name in the file).
struct FilledByCode
{
    std::string_view layout;
    std::string_view node;
    std::string_view with;
};
constexpr FilledByCode kFilledByCode[] = {
    {"BusinessScene/Dialog/DialogUpgrade.xml", "TitleLabel", "the next level's heading"},
    {"BusinessScene/Item/Item.xml", "ZZZ", "a sleeping business's snore, the same in every language"},
    {"DailyChallenge/Item.xml", "DayText", "the level"},
    {"DailyChallenge/Layer.xml", "TextJob", "the job's title"},
    {"DailyChallengeV2/Layer1.xml", "TextText", "the question"},
    {"DailyChallengeV2/Layer1.xml", "Text", "the answers"},
    {"DailyChallengeV2/Layer2.xml", "TextText", "the question"},
    {"DailyChallengeV2/Layer2.xml", "Text", "the answers"},
    {"DailyChallengeV2/Layer3.xml", "TextText", "the question"},
    {"DailyChallengeV2/Layer3.xml", "Text", "the answers"},
    {"DailyChallengeV2/Layer4.xml", "TextText", "the question"},
    {"DailyChallengeV2/Layer4.xml", "Text", "the answers"},
    {"DailyChallengeV2/Layer5.xml", "TextText", "the question"},
    {"DailyChallengeV2/Layer5.xml", "Text", "the answers"},
    {"GameOverScene/Layer.xml", "NameLabel", "the character's name"},
    {"GarageDialog/AnimatedDialogPanel.xml", "TitleLabel", "the car's name"},
    {"GarageDialog/DialogPanel.xml", "TitleLabel", "the car's name"},
    {"GarageDialog/Item/ColorText.xml", "Text1", "the characteristic"},
    {"GarageDialog/Item/ColorText.xml", "Text2", "its value"},
    {"GarageDialog/ItemNew/ItemNew.xml", "Text1", "the car's description"},
    {"GarageDialog/ItemNew/ItemNew.xml", "TextClosed", "the way to the car"},
    {"GarageDialog/ItemNew/ItemNew.xml", "Title", "the upgrade or collect button's text"},
    {"ItemsScene/Dialog/Requirements/Panel.xml", "Label", "the requirement"},
    {"MessageScene/AlertDialog.xml", "TitleLabel", "the message's title"},
    {"MessageScene/AlertDialog.xml", "MessageLabel", "the message"},
    {"MessageScene/ConfirmDialog.xml", "TitleLabel", "the message's title"},
    {"MessageScene/ConfirmDialog.xml", "MessageLabel", "the message"},
    {"OfferDialog/PanelDouble.xml", "TitleLabel", "the offer's name"},
    {"OfferDialog/PanelNew.xml", "TitleLabel", "the offer's name"},
    {"OfferScene/Items/Item.xml", "TextHead", "the offer's name"},
    {"OfferScene/Items/ItemDouble.xml", "TextHead", "the offer's name"},
    {"Slots/AdsPanel.xml", "TextSpins", "the boosted spins left, shown only once counted"},
};

constexpr const char* kTextAttributes[] = {"LabelText", "ButtonText", "PlaceHolderText"};

std::vector<std::string> Layouts()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kScenes))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(fs::relative(entry.path(), kScenes).string());
    std::sort(files.begin(), files.end());
    return files;
}

// Two letters in a row: "x10" and a close button's "X" are no words.
bool HasWords(std::string_view text)
{
    for (std::size_t i = 1; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i - 1])) != 0 &&
            std::isalpha(static_cast<unsigned char>(text[i])) != 0)
            return true;
    return false;
}

// The words a node writes in the layout, empty when it writes none.
std::string WordsOf(const pugi::xml_node& node)
{
    for (const char* attribute : kTextAttributes)
        if (const std::string text = node.attribute(attribute).value(); HasWords(text))
            return text;
    return {};
}

const FilledByCode* FindFilledByCode(std::string_view layout, std::string_view node)
{
    for (const FilledByCode& entry : kFilledByCode)
        if (entry.layout == layout && entry.node == node)
            return &entry;
    return nullptr;
}

TEST(LayoutTexts, EveryWordedLabelAsksForItsTextOrIsFilledByItsScreen)
{
    std::set<std::pair<std::string_view, std::string_view>> used;
    for (const std::string& layout : Layouts())
    {
        if (layout == kKitSample)
            continue;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kScenes / layout).c_str())) << layout;
        for (const pugi::xpath_node& found : document.select_nodes("//*[@Name]"))
        {
            const pugi::xml_node node = found.node();
            const std::string text = WordsOf(node);
            if (text.empty() || !std::string_view(node.attribute("UserData").value()).empty())
                continue;
            const std::string name = node.attribute("Name").value();
            if (const FilledByCode* entry = FindFilledByCode(layout, name); entry != nullptr)
            {
                used.emplace(entry->layout, entry->node);
                continue;
            }
            ADD_FAILURE() << layout << ": \"" << name << "\" shows \"" << text
                          << "\" in every language; give it UserData=\"Localize(Key)\" with the key in every "
                             "language, or name the code that fills it";
        }
    }
    for (const FilledByCode& entry : kFilledByCode)
        EXPECT_TRUE(used.contains({entry.layout, entry.node}))
            << entry.layout << ": no worded \"" << entry.node << "\" without a handler is left to fill with "
            << entry.with << "; drop the entry";
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A language's texts, read with the game's loader from every file of its folder.
class Language
{
public:
    explicit Language(const std::string& code)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(kLocalization / code))
            if (entry.path().extension() == ".json")
                texts.LoadText(ReadFile(entry.path()));
    }
    std::string Find(std::string_view key) const
    {
        const std::optional<std::string_view> text = texts.Find(key);
        return text ? std::string(*text) : std::string();
    }
    Text::TextDictionary Map(std::string_view key) const { return texts.GetMap(key); }

private:
    Text::Localization texts;
};

// The keys of the labels on buttons ("Localize(Key)" on a text whose node sits in a button), by their
// English text.
std::map<std::string, std::set<std::string>> ButtonLabels(const Language& english)
{
    static const std::regex localize(R"(Localize\(([^),]+)\))");
    std::map<std::string, std::set<std::string>> labels;
    for (const std::string& layout : Layouts())
    {
        pugi::xml_document document;
        if (layout == kKitSample || !document.load_file((kScenes / layout).c_str()))
            continue;
        for (const pugi::xpath_node& found :
             document.select_nodes("//*[@ctype='ButtonObjectData']/Children/*[@ctype='TextObjectData']"))
        {
            const std::string data = found.node().attribute("UserData").value();
            std::smatch match;
            if (std::regex_search(data, match, localize))
                if (const std::string text = english.Find(match[1].str()); !text.empty())
                    labels[text].insert(match[1].str());
        }
    }
    return labels;
}

std::vector<std::string> OtherLanguages()
{
    std::vector<std::string> codes;
    for (const fs::directory_entry& entry : fs::directory_iterator(kLocalization))
        if (entry.is_directory() && entry.path().filename() != "en")
            codes.push_back(entry.path().filename().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A letter of a script that spaces its words (Latin, Vietnamese's Latin, Greek, Cyrillic).
bool IsSpacedLetter(char32_t c)
{
    if (c < 0x80)
        return std::isalpha(static_cast<int>(c)) != 0;
    return (c >= 0xC0 && c < 0x530 && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The code point whose bytes start at `at`.
char32_t CodePointAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + i < text.size(); ++i)
        c = (c << 6) | (byte(at + i) & 0x3F);
    return c;
}

// The code point whose bytes end just before `at`.
char32_t CodePointBefore(std::string_view text, std::size_t at)
{
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return CodePointAt(text, start);
}

// Whether the text holds the label as a word of its own: where the script spaces its words, no letter
// runs on from either end ("Jobb" is not in "Jobber"); Japanese, Chinese, Korean and Thai words run on.
bool HoldsWord(std::string_view text, std::string_view label)
{
    if (label.empty())
        return false;
    const bool spacedStart = IsSpacedLetter(CodePointAt(label, 0));
    const bool spacedEnd = IsSpacedLetter(CodePointBefore(label, label.size()));
    for (std::size_t at = text.find(label); at != std::string_view::npos; at = text.find(label, at + 1))
    {
        const std::size_t end = at + label.size();
        const bool runsIn = spacedStart && at > 0 && IsSpacedLetter(CodePointBefore(text, at));
        const bool runsOn = spacedEnd && end < text.size() && IsSpacedLetter(CodePointAt(text, end));
        if (!runsIn && !runsOn)
            return true;
    }
    return false;
}

constexpr const char* kTutorialTables[] = {"TutorialV3Details", "TriggerDetails"};

TEST(LayoutTexts, TutorialsNameEachButtonByItsLabelInEveryLanguage)
{
    const Language english("en");
    const std::map<std::string, std::set<std::string>> labels = ButtonLabels(english);
    ASSERT_FALSE(labels.empty());
    // "Tap Work", "tap Spin": the capitalised word after "tap" is a button's label.
    static const std::regex tap(R"(\b[Tt]ap ([A-Z][A-Za-z]*))");
    struct Named
    {
        std::string table, entry, label;
    };
    std::vector<Named> named;
    for (const char* table : kTutorialTables)
        for (const auto& [entry, text] : english.Map(table))
        {
            const std::string sentence(text);
            for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), tap);
                 it != std::sregex_iterator(); ++it)
            {
                const std::string label = (*it)[1].str();
                ASSERT_TRUE(labels.contains(label)) << table << "." << entry << " tells the player to tap \""
                                                    << label << "\", which no button's label reads";
                named.push_back({table, std::string(entry), label});
            }
        }
    ASSERT_FALSE(named.empty());
    for (const std::string& code : OtherLanguages())
    {
        SCOPED_TRACE(code);
        const Language language(code);
        for (const Named& name : named)
        {
            const Text::TextDictionary map = language.Map(name.table);
            const auto text = map.find(name.entry);
            ASSERT_NE(text, map.end()) << name.table << "." << name.entry;
            std::vector<std::string> shown;
            for (const std::string& key : labels.at(name.label))
                shown.push_back(language.Find(key));
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const std::string& button)
                                    { return HoldsWord(text->second, button); }))
                << name.table << "." << name.entry << " names the button \"" << name.label
                << "\" but not by its label (\"" << shown.front() << "\"): " << text->second;
        }
    }
}

TEST(LayoutTexts, ALabelIsAWordOfItsOwnWhereTheScriptSpacesWords)
{
    struct Case
    {
        std::string_view text, label;
        bool holds;
    };
    constexpr Case cases[] = {
        {"Trykk på Jobb.", "Jobb", true},
        {"Trykk på Jobber.", "Jobb", false}, // a longer word
        {"Automat", "Mat", false},           // inside a word
        {"Ev'e dokun", "Ev", true},          // a suffix after an apostrophe
        {"Нажмите «Жильё»", "Жильё", true},  // Cyrillic in quotes
        {"Chạm Việc làm lần nữa", "Việc làm", true},
        {"Chạm Hoạ", "Ho", false},          // Vietnamese letters are Latin ones
        {"住まいをタップ", "住まい", true}, // a particle runs on in Japanese
        {"집을 눌러", "집", true},
        {"Tap Food", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsWord(c.text, c.label), c.holds) << c.text << " / " << c.label;
}

} // namespace
} // namespace Velmora::Bundle::testing
