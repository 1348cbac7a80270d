#pragma once

// Builds the script of a stage for the screen that is open, the "Default" and "Finish" scripts, and the
// item inserter that marks the item cells the stage scripts point at.

#include "game/Scene/Location.h"
#include "game/Tutorial/MainTutorialStage.h"

#include <functional>
#include <memory>
#include <string>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Scene
{
class DialogComponent;
} // namespace Velmora::Scene

namespace Velmora::TutorialV3
{

class Progress;
class Script;

class TutorialScriptFactory
{
public:
    TutorialScriptFactory(std::weak_ptr<SceneContext> scenes, std::shared_ptr<Progress> progress);

    // The stage's script, named after it, for the topmost scene and dialog.
    std::unique_ptr<Script> Create(Stage stage, kiln::Node* layer) const;
    // Takes away what a stage may have left on the screen.
    static std::unique_ptr<Script> CreateDefaultScript(kiln::Node* layer);
    static std::unique_ptr<Script> CreateFinishScript(kiln::Node* layer);

    // Marks an item cell with "Tutorial", "Item" and the stage's item, gives it a highlight area 1.3
    // times the size of its first child marked "Tutorial", "Highlight" and the item, and the item
    // tutorial components of its stage; every cell gets the dialog component, whose confirm lets the
    // screen's waiting manual step go on.
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const;

private:
    void CreateStartScript(Script& script) const;
    // The stages taught on the items screens (ItemStageScripts.cpp).
    void CreateAccommodationScript(Scene::Location location, Script& script) const;
    void CreateJobScript(Scene::Location location, Script& script) const;
    void CreateFoodScript(Scene::Location location, Script& script) const;
    void CreateClothesScript(Scene::Location location, Script& script) const;
    void CreateEducationScript(Scene::Location location, Script& script) const;
    void CreateJob2Script(Scene::Location location, Script& script) const;
    void CreateHappyScript(Scene::Location location, Script& script) const;
    void CreateCollectionScript(Scene::Location location, Script& script) const;
    // The mini-games, the daily bonus, the store and the ending (OtherStageScripts.cpp).
    void CreateMinigame1Script(Scene::Location location, Script& script) const;
    void CreateDailyBonusScript(const Scene::DialogComponent* dialog, Script& script) const;
    void CreateShopScript(Scene::Location location, Script& script) const;
    void CreateRurirodeScript(Scene::Location location, Script& script) const;
    void CreateEndingScript(Scene::Location location, Script& script) const;
    // A call step reporting the tag to the progress.
    void SendTag(Script& script, std::string tag) const;
    void FinishStage(Script& script, Stage stage) const;
    // A call step setting the progress's stage mark, and the mark now.
    void SetMark(Script& script) const;
    bool IsMarked() const;

    std::weak_ptr<SceneContext> scenes_;
    std::shared_ptr<Progress> progress_;
};

} // namespace Velmora::TutorialV3
