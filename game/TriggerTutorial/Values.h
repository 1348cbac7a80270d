#pragma once

// The observable truths the triggers are made of, and the predicate that combines them.

#include "base/Required.h"
#include "framework/Utils/Value.h"
#include "game/Game/Garage.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IInventory.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
class ITransport;
} // namespace Velmora::Game

namespace Velmora::TriggerTutorial
{

using BoolValue = QethGames::Utils::Value<bool>;

// The sources below require what they watch: a null one throws MissingService.

// True while the top scene has the location; tells after every transfer.
class SceneValue : public Utils::ValueDispatcher, public Scene::ITransferHandler
{
public:
    SceneValue(std::shared_ptr<Scene::Stack> stack, Scene::Location location);
    ~SceneValue() override;

    bool Get() const;
    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>&) override
    {
        Notify();
    }

private:
    Required<Scene::Stack> stack_;
    Scene::Location location_;
};

// True when the business of that name exists and is bought.
class BusinessNameValue : public Utils::ValueDispatcher, public Game::IBusinessHandler
{
public:
    BusinessNameValue(std::string name, std::shared_ptr<Game::IBusinessManager> manager);
    ~BusinessNameValue() override;

    bool Get() const;
    void OnBusinessActivated(Game::IBusinessManager&, int) override { Notify(); }

private:
    std::string name_;
    Required<Game::IBusinessManager> manager_;
};

// True while the player holds more than one transport; tells on changes of the transport category.
class TransportValue : public Utils::ValueDispatcher, public Game::IInventoryHandler
{
public:
    TransportValue(std::shared_ptr<Game::IInventory> inventory, std::shared_ptr<Game::ITransport> transport);
    ~TransportValue() override;

    bool Get() const;
    void OnChanged(const Game::IInventory&, InventoryCategory category) override;

private:
    Required<Game::IInventory> inventory_;
    Required<Game::ITransport> transport_;
};

// True once a car was set or sold since the value was made.
class GarageUpdateValue : public Utils::ValueDispatcher, public Game::IGarageItemHandler
{
public:
    explicit GarageUpdateValue(std::shared_ptr<Game::Garage> garage);
    ~GarageUpdateValue() override;

    bool Get() const { return changed_; }
    const std::string& GetLastId() const { return lastId_; }
    void OnChanged(const Game::GarageItem& item, int kind) override;

private:
    Required<Game::Garage> garage_;
    std::string lastId_;
    bool changed_ = false;
};

// True once the stage is finished.
class ProgressValue : public Utils::ValueDispatcher, public IStageHandler
{
public:
    ProgressValue(std::shared_ptr<Progress> progress, Stage stage);
    ~ProgressValue() override;

    bool Get() const { return progress_->IsFinished(stage_); }
    void OnStageStarted(Stage) override {}
    void OnStageFinished(Stage stage) override;
    void OnStageCleared(Stage) override {}

private:
    std::shared_ptr<Progress> progress_;
    Stage stage_;
};

class NotValue : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    explicit NotValue(BoolValue operand);
    ~NotValue() override;

    bool Get() const { return !operand_.Get(); }
    void OnValueChanged() override { Notify(); }

private:
    BoolValue operand_;
};

// True when every all-operand is true (and there is one) or any any-operand is; tells when that changes.
class TutorialPredicate : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    TutorialPredicate() = default;
    ~TutorialPredicate() override;

    void AddAll(BoolValue value);
    void AddAny(BoolValue value);
    bool Get() const;
    void OnValueChanged() override;

private:
    std::vector<BoolValue> all_;
    std::vector<BoolValue> any_;
    bool cached_ = false;
};

BoolValue And(BoolValue a, BoolValue b);
BoolValue Or(BoolValue a, BoolValue b);
BoolValue Not(BoolValue a);
// A predicate over the one value.
BoolValue Wrap(BoolValue a);

} // namespace Velmora::TriggerTutorial
