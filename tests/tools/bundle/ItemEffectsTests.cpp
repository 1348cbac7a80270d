// What the items do: the texts the bundle program writes from the content tables and the templates of
// each language, and the check that every item of the items screens says it, in the built bundle.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "framework/System/Application.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/TowerSettings.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/tools/bundle/ItemEffectsCheck.h"
#include "tools/bundle/ItemEffects.h"

namespace Velmora::Bundle::ItemEffectsTesting
{

namespace fs = std::filesystem;
using testing::CheckItemEffects;
using testing::ItemEffectFinding;
using testing::ItemFace;

// ---- The texts the bundle program writes ----------------------------------------------------------------

constexpr const char* kEnglish = R"({
  "Months": ["month", "months"],
  "PluralNounFormat": "$0 $1",
  "ItemsTitles": {"Job1": "Paper boy", "Job2": "Cook", "Job3": "Boss", "AdditionalJob": "Dog walker",
                  "School": "School", "College": "College", "Course": "Course"},
  "ItemEffects": {"JobsUpTo": "Enough for jobs up to $0",
                  "OpensJob": "Opens the job $0", "NextCourse": "Next course: $0",
                  "NextJob": "Next job: $1, after $0 here", "TopJob": "The top: $0 a month",
                  "SecondJob": "A second job"}
})";

Settings::JobItem Job(std::string_view id, int food, int education, int experience, int additional = 0)
{
    Settings::JobItem job;
    job.Id = id;
    job.IsAdditional = additional;
    job.Experience = experience;
    job.Requirements[2].Level = food;
    job.Requirements[5].Level = education;
    return job;
}

// A ladder of four jobs (one of them additional), two foods and three courses.
Settings::Balance SmallTables()
{
    Settings::Balance balance;
    balance.Jobs = {Job("Job1", 0, 0, 0), Job("Job2", 1, 1, 3), Job("AdditionalJob", 1, 0, 1, 1),
                    Job("Job3", 2, 0, 12)};
    balance.Jobs.back().Salary = 1500;
    balance.InventoryItems[2].Items = {{"Food1", 1, 0, 10, 0, false}, {"Food2", 2, 0, 20, 0, false}};
    balance.Educations = {{"School", 1, 5, 12, std::nullopt, false},
                          {"College", 2, 5, 2, "School", false},
                          {"Course", 3, 5, 1, "College", false}};
    return balance;
}

std::map<std::string, std::string> Texts(const std::vector<const char*>& files,
                                         const Settings::Balance& tables)
{
    Text::Localization texts;
    for (const char* file : files)
        texts.LoadText(file);
    return itemEffectTexts(texts, tables);
}

TEST(ItemEffectTextsTest, EachItemSaysWhatItOpensWithTheFiguresOfTheTables)
{
    const std::map<std::string, std::string> texts = Texts({kEnglish}, SmallTables());
    const std::map<std::string, std::string> expected = {
        // The first food is enough until the job that asks for the second; nothing asks for more.
        {"Food1", "Enough for jobs up to Dog walker"},
        {"Food2", "Enough for jobs up to Boss"},
        // A course opens the job that asks for its level, else leads to the next course.
        {"School", "Opens the job Cook"},
        {"College", "Next course: Course"},
        // The experience a job gives counts for the next one of the ladder.
        {"Job1", "Next job: Cook, after 3 months here"},
        {"Job2", "Next job: Dog walker, after 1 month here"},
        {"AdditionalJob", "A second job\nNext job: Boss, after 12 months here"},
        {"Job3", "The top: 1.5K a month"},
    };
    EXPECT_EQ(texts, expected) << "the last course opens nothing and leads nowhere: it gets no text";
}

TEST(ItemEffectTextsTest, AChangedTableChangesTheText)
{
    Settings::Balance tables = SmallTables();
    tables.Jobs[1].Requirements[2].Level = 2; // the cook now asks for the second food
    tables.Jobs[1].Requirements[5].Level = 2; // and for the college
    tables.Jobs[1].Experience = 5;
    const std::map<std::string, std::string> texts = Texts({kEnglish}, tables);
    EXPECT_EQ(texts.at("Food1"), "Enough for jobs up to Paper boy");
    EXPECT_EQ(texts.at("Job1"), "Next job: Cook, after 5 months here");
    EXPECT_EQ(texts.at("School"), "Next course: College");
    EXPECT_EQ(texts.at("College"), "Opens the job Cook");
}

// An investment says what it pays every month, from its table; a premium one gives its premium text.
TEST(ItemEffectTextsTest, AnInvestmentSaysTheIncomeOfItsTable)
{
    Settings::Balance tables;
    tables.Investitions = {{"Invest1", 150000, 3500, false, 0}, {"InvestPremium1", 0, 4000, true, 0}};
    const char* templates = R"({"ItemEffects": {"PaysMonthly": "Pays you $0 every month while you own it"}})";
    const std::map<std::string, std::string> texts = Texts({templates}, tables);
    EXPECT_EQ(texts, (std::map<std::string, std::string>{
                         {"Invest1", "Pays you 3.5K every month while you own it"}}));
    tables.Investitions.front().Income = 12000;
    EXPECT_EQ(Texts({templates}, tables).at("Invest1"), "Pays you 12K every month while you own it");
}

TEST(ItemEffectTextsTest, CountsTakeTheFormsOfTheLanguageAndAMissingTemplateOrTitleGivesNoText)
{
    // Russian: three forms of the noun; it has no "TopJob" of its own and no title of the dog walker.
    const char* russian = R"({
      "Months": ["месяц", "месяца", "месяцев"],
      "PluralNounFormat": "$0 $1",
      "ItemsTitles": {"Job1": "Разносчик", "Job2": "Повар", "Job3": "Босс",
                      "School": "Школа", "College": "Колледж", "Course": "Курсы"},
      "ItemEffects": {"JobsUpTo": "Подходит для работ до: $0",
                      "OpensJob": "Открывает работу: $0",
                      "NextCourse": "Следующий курс: $0",
                      "NextJob": "Следующая работа: $1, через $0",
                      "SecondJob": "Вторая работа"}
    })";
    Settings::Balance tables = SmallTables();
    tables.Jobs[1].Experience = 21;
    tables.Jobs[3].Experience = 3;
    // The language's own texts come first, English's after them (as the game loads them).
    const std::map<std::string, std::string> texts = Texts({russian, kEnglish}, tables);
    const std::map<std::string, std::string> expected = {
        {"Food2", "Подходит для работ до: Босс"},
        {"School", "Открывает работу: Повар"},
        {"College", "Следующий курс: Курсы"},
        {"Job1", "Следующая работа: Повар, через 21 месяц"},
        {"AdditionalJob", "Вторая работа\n"
                          "Следующая работа: Босс, через 3 месяца"},
    };
    // Its templates and its titles are dictionaries of its own, whole, as the game reads them: the top
    // job has no template and the dog walker no title, so the first food (enough up to the dog walker),
    // the cook (whose next job he is) and the boss get no text, which the bundle check reports.
    EXPECT_EQ(texts, expected);
}

TEST(ItemEffectTextsTest, TheBundleFileHoldsTheTextsUnderTheKeyTheGameReads)
{
    Text::Localization texts;
    texts.LoadText(itemEffectsDocument({{"Food1", "Enough for \"every\" job\nReally"}}));
    EXPECT_EQ(texts.GetMap(Dictionary::ItemEffectsKey),
              (Text::TextDictionary{{"Food1", "Enough for \"every\" job\nReally"}}));
}

TEST(ItemEffectTextsTest, ALanguageFolderLoadsInNameOrderThenEnglish)
{
    kiln::testing::TempFolder folder;
    folder.write("Localization/de/b.json", R"({"Shared": "b", "OnlyB": "b"})");
    folder.write("Localization/de/a.json", R"({"Shared": "a"})");
    folder.write("Localization/de/notes.txt", R"({"Shared": "notes"})");
    folder.write("Localization/en/a.json", R"({"Shared": "en", "English": "en"})");
    Text::Localization texts;
    loadLanguage(texts, fs::path(folder.path()) / "Localization", "de");
    EXPECT_EQ(texts.Find("Shared"), "a");
    EXPECT_EQ(texts.Find("OnlyB"), "b");
    EXPECT_EQ(texts.Find("English"), "en");
}

// ---- The check --------------------------------------------------------------------------------------------

TEST(ItemEffectsCheckTest, AnItemWhoseRowAndDialogSayNothingOfItsEffectIsFound)
{
    const std::set<std::string> row = {"InfoLabel(Title)", "InfoLabel(Description)",
                                       "ItemPriceLabel(PerMonth)"};
    const std::vector<ItemFace> items = {
        {"Food3", row},
        {"Food4", row},    // no text at all
        {"Marital1", row}, // words, but no figure of the game
        {"Health1", {"InfoLabel(Title)", "BuffLabel"}},
        {"Job1.1", {"InfoLabel(Description)"}},
        {"PremiumMarital1", {"InfoLabel(Premium)"}},
        {"Invest1", {"InvestitionPriceLabel"}},
        {"Food5", {"InfoLabel(Title)"}}, // its text is there, but no node shows it
    };
    const std::map<std::pair<std::string, std::string>, std::string> shown = {
        {{"InfoLabel(Description)", "Food3"}, "Enough for jobs up to Cook"},
        {{"InfoLabel(Description)", "Marital1"}, "Nice to have"},
        {{"BuffLabel", "Health1"}, "+2%"},
        {{"InfoLabel(Description)", "Job1.1"}, "Next job: Cook"},
        {{"InfoLabel(Premium)", "PremiumMarital1"}, "Someone who shares every dream"},
        {{"InvestitionPriceLabel", "Invest1"}, "+1K/"},
        {{"InfoLabel(Description)", "Food5"}, "Enough for jobs up to Cook"},
        {{"InfoLabel(Title)", "Food5"}, "Home cooking 5"},
    };
    const auto text = [&](std::string_view handler, std::string_view id)
    {
        const auto found = shown.find({std::string(handler), std::string(id)});
        return found != shown.end() ? found->second : std::string();
    };
    std::vector<std::string> found;
    for (const ItemEffectFinding& finding : CheckItemEffects(items, text, {"Cook"}))
        found.push_back(finding.id + ": " + finding.what);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Food4: neither its row nor its dialog says what it does",
                         "Marital1: neither its row nor its dialog says what it does: "
                         "InfoLabel(Description) \"Nice to have\" (no figure of the game)",
                         "Food5: neither its row nor its dialog says what it does",
                     }));
}

TEST(ItemEffectsCheckTest, ALayoutsHandlersIncludeThoseOfTheLayoutsItHolds)
{
    kiln::testing::TempFolder sources;
    sources.write("Scenes/Row.xml", R"xml(<GameFile><Content><Content>
      <ObjectData Name="Row" UserData="ActivateButton" ctype="PanelObjectData"><Children>
        <AbstractNodeData Name="Title" UserData="InfoLabel(Title);Marker(Tutorial,Title)"
                          ctype="TextObjectData" />
        <AbstractNodeData Name="Price" ctype="ProjectNodeObjectData">
          <FileData Type="Normal" Path="Scenes/Price.ksb" Plist="" />
        </AbstractNodeData>
      </Children></ObjectData></Content></Content></GameFile>)xml");
    sources.write("Scenes/Price.xml", R"xml(<GameFile><Content><Content>
      <ObjectData Name="Price" ctype="NodeObjectData"><Children>
        <AbstractNodeData Name="Label" UserData="ItemPriceLabel(PerMonth)" ctype="TextObjectData" />
      </Children></ObjectData></Content></Content></GameFile>)xml");
    EXPECT_EQ(testing::LayoutHandlers(sources.path(), "Scenes/Row.ksb"),
              (std::set<std::string>{"ActivateButton", "InfoLabel(Title)", "ItemPriceLabel(PerMonth)",
                                     "Marker(Tutorial,Title)"}));
    EXPECT_TRUE(testing::LayoutHandlers(sources.path(), "Scenes/Missing.ksb").empty());
}

// ---- The built bundle ----------------------------------------------------------------------------------

const fs::path kBuiltBundle = VELMORA_BUNDLE_DIR;
const fs::path kResources = VELMORA_RESOURCES_DIR;

class OneLanguage : public QethGames::System::IApplication
{
public:
    explicit OneLanguage(std::string code)
        : IApplication("test.velmora", "1.0", "en", "US"), code_(std::move(code))
    {
    }
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>&) override { return code_; }
    void HandleBackAction() override {}

private:
    std::string code_;
};

class BuiltItemEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_directory(kBuiltBundle)) << kBuiltBundle << ": build the target velmora_resources";
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({kBuiltBundle.string()});
    }
    void TearDown() override { kiln::FileUtils::getInstance()->setSearchPaths(savedPaths_); }

    std::vector<std::string> savedPaths_;
};

TEST_F(BuiltItemEffects, EveryItemOfTheItemsScreensSaysWhatItDoesInEveryLanguage)
{
    const auto settings = std::make_shared<SettingsContext>();
    settings->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    const auto library = std::make_shared<const Settings::Library>(
        *settings->balance, Settings::TowerSettings(Settings::kBuiltIn));
    std::vector<ItemFace> items = testing::GameItemFaces(*settings->balance, *library, kResources);
    ASSERT_GT(items.size(), 150u) << "every item of the tables";
    // The slot machine's course: what it does (a bonus on the slot machine's wins) is no figure of the
    // tables, and its row reads its texts under the mini-game's name.
    std::erase_if(items, [](const ItemFace& item) { return item.id == "PremiumEducation1"; });
    for (const std::string& code : GetSupportedLanguages())
    {
        SCOPED_TRACE(code);
        const auto game =
            std::make_shared<Velmora::TextContext>(settings, std::make_shared<OneLanguage>(code));
        ASSERT_EQ(game->GetLoadedLanguage(), code);
        const ItemsScene::TextContext screen(*game, library);
        // The names of the jobs and courses, which the texts of what leads to them carry.
        std::vector<std::string> titles;
        for (const Settings::JobItem& job : settings->balance->Jobs)
            titles.push_back(screen.GetItemInfo(job.Id, ItemsScene::ItemInfoType::Title));
        for (const Settings::EducationItem& course : settings->balance->Educations)
            titles.push_back(screen.GetItemInfo(course.Id, ItemsScene::ItemInfoType::Title));
        const auto text = [&](std::string_view handler, std::string_view id) -> std::string
        {
            if (handler == "InfoLabel(Description)")
                return screen.GetItemInfo(id, ItemsScene::ItemInfoType::Details);
            if (handler == "InfoLabel(Premium)")
                return screen.GetItemInfo(id, ItemsScene::ItemInfoType::PremiumDetails);
            if (handler == "BuffLabel")
                for (const Settings::Balance::WelfareTable& table : settings->balance->WelfareItems)
                    for (const Settings::WelfareItem& item : table.Items)
                        if (const auto* gain = item.Gain.Find(17); item.Id == id && gain && gain->value > 0)
                            return screen.FormatBuff(
                                Parameter{static_cast<Parameter::Type>(table.Key), gain->value});
            if (handler == "InvestitionPriceLabel")
                for (const Settings::InvestitionItem& item : settings->balance->Investitions)
                    if (item.Id == id && item.Income > 0)
                        return "+" + screen.FormatCoins(Coins{item.Income});
            return {};
        };
        for (const ItemEffectFinding& finding : CheckItemEffects(items, text, titles))
            ADD_FAILURE() << finding.id << ": " << finding.what;
    }
}

} // namespace Velmora::Bundle::ItemEffectsTesting
