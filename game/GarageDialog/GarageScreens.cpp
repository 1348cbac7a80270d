/*
 * Assembles the garage screen: a dialog context over the garage, a layer factory over that
 * context, and the registrations that let the screen and its layouts be found. The functions given
 * to the dialog context lock a weak pointer to the garage context on each call, so they turn into
 * no-ops once it is gone.
 */
#include "game/GarageDialog/GarageScreens.h"

#include <string_view>
#include <utility>

#include "game/FullVersion/Install.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/LayerFactory.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::FullVersion
{

void RegisterGarageScreen(const std::shared_ptr<GarageContext>& garage,
                          const std::shared_ptr<GarageDialog::IStore>& store,
                          const std::shared_ptr<IBalance>& balance, const std::shared_ptr<TextContext>& text,
                          const std::shared_ptr<SceneContext>& scenes,
                          const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                          IScreenRegistrar& screens, LayoutLoaders& layouts)
{
    const GarageContext& required = Require(garage, "GarageDialog", "garage context");
    const std::weak_ptr<const GarageContext> weak = garage;
    auto context = std::make_shared<GarageDialog::Context>(
        required.GetGarage(),
        [weak](std::string_view jobId)
        {
            // A garage context that is gone counts as a job not reached.
            const std::shared_ptr<const GarageContext> locked = weak.lock();
            return locked && locked->IsJobReached(jobId);
        },
        balance, garage);
    context->SetRowInserter(
        [weak](kiln::Node* row, const std::string& id)
        {
            const std::shared_ptr<const GarageContext> locked = weak.lock();
            // The hook is read at each call instead of being captured, so setting or clearing it
            // after this registration still takes effect. An empty hook is skipped.
            if (locked && locked->rowInserter)
                locked->rowInserter(row, id);
        });
    context->SetListInserter(
        [weak](kiln::Node* list)
        {
            const std::shared_ptr<const GarageContext> locked = weak.lock();
            if (locked && locked->listInserter)
                locked->listInserter(list);
        });
    // LayerFactory itself requires the text, so any missing service throws on or before this
    // statement, when no layout and no screen has been registered yet.
    auto screen = std::make_shared<const GarageDialog::LayerFactory>(
        GarageDialog::Share(std::move(context)), text, store,
        Require(scenes, "GarageDialog", "scene context").presenter, loader);
    // The screen and its rows; the rows' dialogs and characteristic lines load with loaders of their own.
    for (const char* pattern : {"Scenes/GarageDialog/Layer.ksb", "Scenes/GarageDialog/ItemNew/*.ksb"})
        layouts.Add(pattern, screen->GetLoader());
    // These layouts get the screen and a method that makes their loader, where the loop above
    // hands over the screen's own loader.
    layouts.AddMadeBy("Scenes/GarageDialog/*.ksb", screen, &GarageDialog::LayerFactory::MakeDialogLoader);
    layouts.AddMadeBy(std::string(GarageDialog::TextGenerator::kLayout), screen,
                      &GarageDialog::LayerFactory::MakeLineLoader);
    screens.Register(Scene::Location::GarageScene, GarageLayerFactory(screen));
}

} // namespace Velmora::FullVersion
