/*
 * Installs the tutorials over a game record and checks what can be seen from outside: registered
 * services, the progress handed to the game and the notification queue, the saved document and the
 * wrapped screens. Open builds a game over the record and runs Install inside an Installation;
 * destroying that object uninstalls the tutorials, and hooks or progress still held must then have
 * no effect. Reopening goes through MakeDocument and GameState::Load, so a finished stage has to
 * survive being written and read. A record without the tutorial, or with every stage finished,
 * gets no context.
 */
#include "game/TriggerTutorial/Install.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Game/Transport.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/List.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Storage.h"
#include "game/Text/TextContext.h"
#include "game/TriggerTutorial/CoalescedSave.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/ListHooks.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TriggerTutorial/State.h"
#include "tests/game/CountedScreens.h"
#include "tests/game/FullVersion/NewGameRecord.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/SceneContextTest.h"
#include "tests/game/TriggerTutorial/ManualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::TriggerTutorial
{
namespace
{

using FullVersion::CharacterInfo;
using FullVersion::GameState;
using FullVersion::NotificationOrder;

// The list hook needs only a scroll view to freeze, so there are no rows and CreateItem has
// nothing to build.
class NoRows : public Kiln::IListItemsSource
{
public:
    int GetCount() override { return 0; }
    kiln::ui::Widget* CreateItem(int, float) override { return nullptr; }
};

// The tutorials installed over a registry of their own; uninstalled when it goes.
struct Installation
{
    explicit Installation(const Services& services) : registrar(registry, screens, applicationScreens)
    {
        refusal = Install(services, registrar);
    }

    // Null when Install registered no context, which is how the tests see that the tutorials were
    // left out.
    std::shared_ptr<Context> GetContext() const { return registry.Find<Context>(); }
    std::shared_ptr<const ListHooks> GetListHooks() const { return registry.Find<const ListHooks>(); }
    std::shared_ptr<CoalescedSave> GetSave() const { return registry.Find<CoalescedSave>(); }

    // Declaration order matters: the registrar is built from the first three members, and since
    // members are destroyed in reverse, it goes before them.
    ServiceRegistry registry;
    NoScreens screens;
    NoApplicationScreens applicationScreens;
    Registrar registrar;
    Refusal refusal;
};

// A running scene: the tutorials need its scene context and texts.
class TriggerTutorialInstallTest : public Velmora::Testing::SceneContextTest
{
protected:
    void SetUp() override
    {
        SceneContextTest::SetUp();
        texts = services->text;
    }

    void TearDown() override
    {
        texts.reset();
        SceneContextTest::TearDown();
    }

    std::shared_ptr<GameState> NewRecord(bool tutorial) const
    {
        return Velmora::Testing::NewGameRecord(*model, tutorial);
    }

    std::unique_ptr<Installation> Open(const std::shared_ptr<GameState>& record,
                                       std::shared_ptr<QethGames::System::IScheduler> scheduler = nullptr,
                                       std::function<void()> save = {})
    {
        // Each call replaces the fixture's game, so `game` in a test means the one opened last,
        // while model and order are shared by all openings of that test.
        game = std::make_shared<Game::Context>(model, nullptr, record->GetModelState());
        return std::make_unique<Installation>(Services{Required<GameState>(record, "test", "record"),
                                                       Required<NotificationOrder>(order, "test", "order"),
                                                       scenes, texts, game, nullptr, std::move(scheduler),
                                                       std::move(save)});
    }

    // The returned map belongs to the document passed in, which must therefore outlive the
    // reference. The key is spelled as the saved document has it.
    static const kiln::ValueMap& Record(const kiln::ValueMap& saved)
    {
        return Storage::Get(saved, "TriggerTutoruailKey").asValueMap();
    }

    std::shared_ptr<Game::ApplicationContext> model = std::make_shared<Game::ApplicationContext>(
        Velmora::Testing::MakeSettingsContext(), std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<TextContext> texts;
    std::shared_ptr<NotificationOrder> order = std::make_shared<NotificationOrder>();
};

TEST_F(TriggerTutorialInstallTest, AFinishedStageReachesTheSaveAndStaysFinishedWhenTheGameIsOpenedAgain)
{
    const auto record = NewRecord(true);
    auto installed = Open(record);
    ASSERT_NE(installed->GetContext(), nullptr);
    // The game and the notification queue hold the same progress object as the context, not
    // copies, so a change of stage reaches them without being passed on.
    EXPECT_EQ(game->triggerTutorialProgress, installed->GetContext()->GetProgress());
    EXPECT_EQ(order->guard, installed->GetContext()->GetProgress()) << "the queue waits for a running stage";
    installed->GetContext()->GetProgress()->SetFinishState(Stage::Business);

    // Nothing was saved explicitly before this: the document made from the record already carries
    // the finished stage.
    const kiln::ValueMap saved = Storage::MakeDocument(*record);
    const kiln::Value& stages = Storage::Get(Record(saved), "TutorialV5FinishedStages");
    ASSERT_EQ(stages.getType() & kiln::Value::KindMask, kiln::Value::Map);
    // Every stage is written, the unfinished ones as false, so the false read for "Collection" is
    // a stored value and not a missing entry.
    EXPECT_EQ(stages.asValueMap().size(), 3u);
    EXPECT_TRUE(Storage::Get(stages.asValueMap(), "Business").asBool());
    EXPECT_FALSE(Storage::Get(stages.asValueMap(), "Collection").asBool());

    // Reset before reopening, not just assigned over: an assignment would first open the new
    // installation and only then destroy the old one, while both share the same notification
    // order.
    installed.reset();
    EXPECT_EQ(game->triggerTutorialProgress, nullptr);
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    installed = Open(reopened);
    ASSERT_NE(installed->GetContext(), nullptr);
    EXPECT_TRUE(installed->GetContext()->IsStageFinished(Stage::Business));
    EXPECT_FALSE(installed->GetContext()->IsStageFinished(Stage::TransportSell));
    EXPECT_EQ(installed->GetContext()->GetCharacter()->GetModel(), CharacterModel::Marcus);
}

TEST_F(TriggerTutorialInstallTest, NoContextWithoutTheTutorialOrOnceEveryStageIsFinished)
{
    const auto plain = NewRecord(false);
    auto installed = Open(plain);
    EXPECT_EQ(installed->GetContext(), nullptr);
    EXPECT_EQ(game->triggerTutorialProgress, nullptr);
    EXPECT_EQ(order->guard, nullptr);
    // Its record is kept all the same, every stage still to run.
    const kiln::ValueMap kept = Storage::MakeDocument(*plain);
    const kiln::Value& toRun = Storage::Get(Record(kept), "TutorialV5FinishedStages");
    ASSERT_EQ(toRun.getType() & kiln::Value::KindMask, kiln::Value::Map);
    for (const char* name : {"TransportSell", "Business", "Collection"})
        EXPECT_FALSE(Storage::Get(toRun.asValueMap(), name).asBool()) << name;

    const auto finished = NewRecord(true);
    kiln::ValueMap saved = Storage::MakeDocument(*finished);
    // Replaces the whole tutorial record with the older form, a single entry without stage names.
    // Loaded with 1 in it, every stage counts as finished, so no context is built.
    saved["TriggerTutoruailKey"] =
        kiln::Value(kiln::ValueMap{{"TriggerTutorialFinishedStages", kiln::Value(1)}});
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    installed = Open(reopened);
    EXPECT_EQ(installed->GetContext(), nullptr);
    // The older record is written back in the current form, every stage finished.
    const kiln::ValueMap again = Storage::MakeDocument(*reopened);
    const kiln::Value& stages = Storage::Get(Record(again), "TutorialV5FinishedStages");
    ASSERT_EQ(stages.getType() & kiln::Value::KindMask, kiln::Value::Map);
    for (const char* name : {"TransportSell", "Business", "Collection"})
        EXPECT_TRUE(Storage::Get(stages.asValueMap(), name).asBool()) << name;
}

TEST_F(TriggerTutorialInstallTest, AGameWithTheTutorialNeedsTheSceneContextAndTheTextsAndSaysSo)
{
    const std::shared_ptr<SceneContext> given = scenes;
    // Each row withholds one service: the first gives the texts but no scene context, so the
    // refusal must name "the scene context". Open reads the two members when it is called, so
    // setting them in the loop decides what Install gets.
    const struct
    {
        const char* service;
        bool scenes, texts; // which are given
    } cases[] = {{"the scene context", false, true}, {"texts", true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.service);
        scenes = c.scenes ? given : nullptr;
        texts = c.texts ? services->text : nullptr;
        const auto refused = Open(NewRecord(true));
        EXPECT_EQ(refused->refusal.GetMessage(),
                  std::string("feature TriggerTutorial requires the service ") + c.service +
                      ", which the composition does not have");
        EXPECT_EQ(refused->GetContext(), nullptr);
        EXPECT_EQ(game->triggerTutorialProgress, nullptr);
        // A game without the tutorial builds nothing that needs them.
        const auto plain = Open(NewRecord(false));
        EXPECT_FALSE(plain->refusal) << plain->refusal.GetMessage();
        EXPECT_EQ(plain->GetContext(), nullptr);
    }
    // This member comes from the base fixture, so it gets its value back before the base is taken
    // down.
    scenes = given;
}

TEST_F(TriggerTutorialInstallTest, StagesSavedAsEmptyTextsAreStillToRun)
{
    kiln::ValueMap saved = Storage::MakeDocument(*NewRecord(true));
    // The three stage keys are all present and still count as unfinished: a key being there does
    // not finish its stage.
    saved["TriggerTutoruailKey"] = kiln::Value(kiln::ValueMap{
        {"TutorialV5FinishedStages", kiln::Value(kiln::ValueMap{{"TransportSell", kiln::Value("")},
                                                                {"Business", kiln::Value("")},
                                                                {"Collection", kiln::Value("")}})}});
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    const auto installed = Open(reopened);
    ASSERT_NE(installed->GetContext(), nullptr) << "no stage is finished";
    EXPECT_FALSE(installed->GetContext()->IsStageFinished(Stage::Business));
}

// The lists keep copies of the hooks the installer provides: they follow the running stage while the
// tutorials are installed and do nothing after, even while a list still holds the tutorials.
TEST_F(TriggerTutorialInstallTest, TheListsHooksWorkWhileInstalledAndDoNothingAfter)
{
    auto installed = Open(NewRecord(true));
    ASSERT_NE(installed->GetContext(), nullptr);
    ASSERT_NE(installed->GetListHooks(), nullptr);
    // Copied by value, so the hooks can still be called when the registry that provided them is
    // gone.
    const ListHooks kept = *installed->GetListHooks();
    EXPECT_TRUE(kept.businessRow);
    EXPECT_TRUE(kept.garageRow);
    ASSERT_TRUE(kept.runningStage);
    ASSERT_TRUE(kept.list);
    EXPECT_EQ(kept.runningStage(), std::nullopt) << "no stage runs yet";

    // The list hook freezes the list it is given while a stage runs.
    const auto makeList = []
    {
        // The list takes its scroll view from a child, here the one named "Scroll", and
        // GetScrollView is used only after the load pass.
        kiln::RefPtr<Kiln::List> list(Kiln::List::Create(std::make_shared<NoRows>()));
        kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
        scroll->setName("Scroll");
        list->addChild(scroll);
        return list;
    };
    const kiln::RefPtr<Kiln::List> list = makeList();
    // The hook is applied before the load pass. From then on the list follows the progress by
    // itself: starting a stage below turns its touches off without another pass.
    kept.list(list.get());
    QethGames::Kiln::RunLoadPass(list.get());
    EXPECT_TRUE(list->GetScrollView()->isTouchEnabled());
    installed->GetContext()->GetProgress()->SetRunningStage(Stage::Business);
    EXPECT_FALSE(list->GetScrollView()->isTouchEnabled());
    EXPECT_EQ(kept.runningStage(), static_cast<int>(Stage::Business));

    // The frozen list still holds the tutorials with the stage running.
    installed.reset();
    // The hook returned the number of Business a moment ago. It is empty now although nobody ended
    // that stage, so it answers for the installation and not for the progress that the frozen list
    // holds.
    EXPECT_EQ(kept.runningStage(), std::nullopt);
    const kiln::RefPtr<Kiln::List> later = makeList();
    kept.list(later.get());
    QethGames::Kiln::RunLoadPass(later.get());
    EXPECT_TRUE(later->GetScrollView()->isTouchEnabled()) << "a list made after is not frozen";

    // Without the tutorial there are no hooks to take.
    EXPECT_EQ(Open(NewRecord(false))->GetListHooks(), nullptr);
}

TEST_F(TriggerTutorialInstallTest, FinishedStagesAskForOneSaveAFrameAndTheSaveCarriesThem)
{
    const auto record = NewRecord(true);
    auto scheduler = std::make_shared<Testing::ManualScheduler>();
    std::vector<kiln::ValueMap> saves;
    // Each save takes a snapshot of the record, so an entry of `saves` shows what that save
    // carried. The callback captures `record` and `saves` by reference; both are declared before
    // `installed` and so outlive it.
    auto installed = Open(record, scheduler, [&] { saves.push_back(Storage::MakeDocument(*record)); });
    ASSERT_NE(installed->GetContext(), nullptr);
    // This shared pointer keeps the progress usable after the installation is reset at the end.
    const auto progress = installed->GetContext()->GetProgress();

    // Both finishes fall into one frame: two requests, answered by a single save at the next Turn.
    progress->SetFinishState(Stage::Business);
    progress->SetFinishState(Stage::TransportSell);
    EXPECT_TRUE(saves.empty()) << "nothing is written within the frame";
    scheduler->Turn();
    ASSERT_EQ(saves.size(), 1u);
    const kiln::ValueMap& stages = Storage::Get(Record(saves[0]), "TutorialV5FinishedStages").asValueMap();
    EXPECT_TRUE(Storage::Get(stages, "Business").asBool());
    EXPECT_TRUE(Storage::Get(stages, "TransportSell").asBool());
    EXPECT_FALSE(Storage::Get(stages, "Collection").asBool());

    progress->SetFinishState(Stage::Collection);
    scheduler->Turn();
    EXPECT_EQ(saves.size(), 2u);
    // Requests are counted one by one even where saves are merged: three finished stages made
    // three requests but two saves, the first covering two stages and the second one.
    EXPECT_EQ(installed->GetSave()->GetRequestCount(), 3);

    // Gone with its play-through: a stage finished later (a list still holds the progress) saves nothing.
    installed.reset();
    progress->SetFinishState(Stage::Business);
    scheduler->Turn();
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(TriggerTutorialInstallTest, TheTransportTutorialFindsTheFirstOwnedTransportInTheListsOrder)
{
    auto installed = Open(NewRecord(true));
    ASSERT_NE(installed->GetContext(), nullptr);
    const auto manager = installed->GetContext()->GetScriptManager();
    EXPECT_EQ(manager->FindTransportCatalogueIndex(), -1) << "no list yet";

    struct Ids : QethGames::Utils::IList<std::string_view>
    {
        int GetCount() const override { return static_cast<int>(ids.size()); }
        std::string_view Get(int index) const override { return ids.at(static_cast<std::size_t>(index)); }
        std::vector<std::string> ids{"Transport_1", "Transport_2", "Transport_3", "Transport_4"};
    };
    // A list alone is not enough: until something it holds is owned, the answer stays -1, just as
    // it was without a list.
    manager->SetTransportList(std::make_shared<const Ids>());
    EXPECT_EQ(manager->FindTransportCatalogueIndex(), -1) << "nothing owned";
    // "Unlisted" is owned first but has no place in the list and is passed over. "Transport_3" was
    // added before "Transport_2", so its index 2 is the answer and not 1: the order of owning
    // picks the transport, and the list only supplies the index.
    game->transport->Add("Unlisted");
    game->transport->Add("Transport_3");
    game->transport->Add("Transport_2");
    EXPECT_EQ(manager->FindTransportCatalogueIndex(), 2) << "the first owned that the list holds";
}

TEST_F(TriggerTutorialInstallTest, ItsLayerGoesOverTheHostScreensRegisteredSoFarAndNoOthers)
{
    const auto installed = Open(NewRecord(true));
    ASSERT_NE(installed->GetContext(), nullptr);
    Velmora::Testing::CountedScreens counted;
    ServiceRegistry none;
    NoApplicationScreens applicationScreens;
    Registrar registrar(none, counted, applicationScreens);
    // Both screens are registered before Install, so each location has a count of 1 when the
    // installer looks for screens to wrap.
    for (const Scene::Location location : {Scene::Location::MainScene, Scene::Location::BusinessScene})
        counted.Register(location, IScreenRegistrar::LayerFactory(Velmora::Testing::EmptyScreen()));

    // Wrapping shows as a second registration at the same location: BusinessScene goes from 1 to 2
    // while MainScene stays at 1. The returned refusal is false when the install went through.
    ASSERT_FALSE(Install(
        ScreenServices{installed->GetContext(), nullptr, scenes, nullptr, scenes->nodeLoader}, registrar));
    EXPECT_EQ(counted.registered[Scene::Location::BusinessScene], 2) << "a host, wrapped";
    EXPECT_EQ(counted.registered[Scene::Location::MainScene], 1) << "not a host";
    EXPECT_EQ(counted.registered[Scene::Location::GarageScene], 0) << "a host with no screen yet";

    // Without the tutorials nothing is wrapped.
    ASSERT_FALSE(Install(ScreenServices{nullptr, nullptr, scenes, nullptr, scenes->nodeLoader}, registrar));
    // Still 2 from the first install: a null tutorial context is accepted without a refusal and
    // registers nothing.
    EXPECT_EQ(counted.registered[Scene::Location::BusinessScene], 2);
}

} // namespace
} // namespace Velmora::TriggerTutorial
