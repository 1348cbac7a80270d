#pragma once

// The collection screen's row pieces: the car details panel with its two-text lines, and the row's own
// component, which shows one variant of its car and offers collect, upgrade, sell or buy. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Garage.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/GarageDialogComponent.h"
#include "game/GarageDialog/TextContext.h"

namespace Velmora::GarageDialog
{

// One characteristic line: "Text1" the label, "Text2" the value; made by the layout factory "ColorText".
class ColorText : public kiln::ui::Widget, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ColorText* create();

    void OnLoad() override;
    void SetTexts(std::string_view first, std::string_view second);

protected:
    ColorText() = default;

private:
    kiln::ui::Text* first_ = nullptr;
    kiln::ui::Text* second_ = nullptr;
};

// Fills a row's details area for one car and level page: seven characteristic lines for a level the car
// has reached, the closed panel for one it has not. Holds no state between calls.
class GarageInfoComponent : public QethGames::Kiln::Component<GarageInfoComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    // Makes one line from a label and a value; null makes none.
    using RowFactory = std::function<kiln::Node*(const std::string&, const std::string&)>;

    [[nodiscard]] static GarageInfoComponent* Create(SharedContext context, SharedTexts texts,
                                                     RowFactory rows);

    // Finds "PanelDetails", "PanelTytle" and "PanelClosed".
    void OnLoad() override;
    // `unlocked`: the page is 1 or more and the car has reached it.
    void ShowLevel(const std::string& carId, int page, bool unlocked);

private:
    GarageInfoComponent(SharedContext context, SharedTexts texts, RowFactory rows);

    void ShowDetails(const std::string& levelKey, const Game::GarageItem& car, int page);

    SharedContext context_;
    SharedTexts texts_;
    RowFactory rows_;
    kiln::Node* details_ = nullptr;
    kiln::Node* title_ = nullptr;
    kiln::Node* closed_ = nullptr;
};

// The component on a collection row's root: the variant shown (0 not owned, 1 the car, 2 the upgraded
// car), the arrows between the variants of an owned car, and the one action the row offers. Collecting a
// car never owned is immediate; the other actions open a garage dialog.
class GarageItemComponent : public QethGames::Kiln::Component<GarageItemComponent>,
                            public QethGames::Kiln::ILoadable,
                            public Game::IGarageItemHandler
{
public:
    using OpenDialog = std::function<kiln::Node*(const std::string&, DialogType)>;
    using NewCar = std::function<kiln::Node*(const std::string&)>;
    using SizeChanged = std::function<void(const kiln::Size&)>;

    [[nodiscard]] static GarageItemComponent* Create(SharedContext context, SharedTexts texts,
                                                     OpenDialog openDialog, NewCar newCar);

    void OnLoad() override;
    void SetCar(const std::string& carId);
    void SetSizeChanged(SizeChanged sizeChanged) { sizeChanged_ = std::move(sizeChanged); }
    void OnChanged(const Game::GarageItem& item, int kind) override;
    void OnCompleted() override {}
    // 1 from the update button, 2 from the sell button.
    void RequestAction(int action);

    int GetLevelShown() const { return levelShown_; }
    const std::string& GetCarId() const { return carId_; }

private:
    GarageItemComponent(SharedContext context, SharedTexts texts, OpenDialog openDialog, NewCar newCar);

    const Game::GarageItem* FindCar() const;
    void ShowVariant();
    void ShowButtons();
    void ChangeVariant(int step);

    kiln::Node* icon_ = nullptr;
    kiln::Node* sell_ = nullptr;
    kiln::Node* update_ = nullptr;
    kiln::Node* purchase_ = nullptr;
    std::string carId_;
    SharedContext context_;
    SharedTexts texts_;
    OpenDialog openDialog_;
    NewCar newCar_;
    SizeChanged sizeChanged_;
    int levelShown_ = 0;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garageRegistration_;
};

} // namespace Velmora::GarageDialog
