/*
 * Declares a button that can be ticked: an abstract base that keeps five images and a selected
 * flag, and a concrete box that turns taps into toggles and callbacks. The loaders fill the images
 * and raise dirty flags, and adaptRenderers later scales the flagged images to the content size.
 * The press-state handlers choose which images show, guided by the loaded flags and the scale last
 * stored for the background. Loaders and setSelected dereference the image pointers, so the widget
 * has to be initialised before they are called.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace kiln::ui
{

class Scale9Sprite;

// The base of the two-state buttons: five images (background, pressed background, cross, disabled
// background, disabled cross) and a selected flag that only `setSelected` and the taps change.
// Main thread only.
class AbstractCheckButton : public Widget
{
public:
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType);

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& backGround, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& backGroundSelected,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& crossTextureName,
                               TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& backGroundDisabled,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled,
                                       TextureResType texType = TextureResType::LOCAL);

    // Silent: fires no event.
    void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    float getZoomScale() const { return _zoomScale; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    // Borrowed renderers.
    Scale9Sprite* getRendererBackground() const { return _backGroundBoxRenderer; }
    Scale9Sprite* getRendererBackgroundSelected() const { return _backGroundSelectedBoxRenderer; }
    Scale9Sprite* getRendererFrontCross() const { return _frontCrossRenderer; }
    Scale9Sprite* getRendererBackgroundDisabled() const { return _backGroundBoxDisabledRenderer; }
    Scale9Sprite* getRendererFrontCrossDisabled() const { return _frontCrossDisabledRenderer; }

    // Refits the selected background, the disabled background, the cross and the disabled cross now.
    void refitMarks();

protected:
    AbstractCheckButton();

    // Reports a change made by the user. setSelected does not call it, so a subclass has to do so
    // itself after changing the flag.
    virtual void dispatchSelectChangedEvent(bool selected) = 0;

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    void copySpecialProperties(Widget* model) override;

    // Scales the image to the content size (the background stores its scale), centred.
    void fit(Scale9Sprite* renderer, bool background);
    static void load(Scale9Sprite* renderer, const std::string& name, TextureResType texType);

    // The images are created by initRenderer and owned as protected children; these pointers are
    // null before that and are used without a test.
    Scale9Sprite* _backGroundBoxRenderer = nullptr;
    Scale9Sprite* _backGroundSelectedBoxRenderer = nullptr;
    Scale9Sprite* _frontCrossRenderer = nullptr;
    Scale9Sprite* _backGroundBoxDisabledRenderer = nullptr;
    Scale9Sprite* _frontCrossDisabledRenderer = nullptr;
    // Has to start true, or the setSelected(false) in init would count as no change and leave the
    // cross visible.
    bool _isSelected = true;
    // These three tell that a name was given, not that its image could be loaded.
    bool _isBackgroundSelectedTextureLoaded = false;
    bool _isBackgroundDisabledTextureLoaded = false;
    bool _isFrontCrossDisabledTextureLoaded = false;
    // Recorded together with the names, except that an empty name for one of the three optional
    // images leaves its type as it was.
    TextureResType _backGroundTexType = TextureResType::LOCAL;
    TextureResType _backGroundSelectedTexType = TextureResType::LOCAL;
    TextureResType _frontCrossTexType = TextureResType::LOCAL;
    TextureResType _backGroundDisabledTexType = TextureResType::LOCAL;
    TextureResType _frontCrossDisabledTexType = TextureResType::LOCAL;
    // Added to both scales while the button is pressed and has no pressed image: 1.0 becomes 1.1.
    float _zoomScale = 0.1f;
    // The scale last fitted to the background, or copied from a clone's model. The press handlers
    // set it on the background and the cross to end a zoom.
    float _backgroundTextureScaleX = 1.0f;
    float _backgroundTextureScaleY = 1.0f;
    // The flags start true, so the first adaptRenderers fits the images even when no size change
    // came before it.
    bool _backGroundBoxRendererAdaptDirty = true;
    bool _backGroundSelectedBoxRendererAdaptDirty = true;
    bool _frontCrossRendererAdaptDirty = true;
    bool _backGroundBoxDisabledRendererAdaptDirty = true;
    bool _frontCrossDisabledRendererAdaptDirty = true;
    // The names as last passed to the loaders, empty ones included.
    std::string _backGroundFileName;
    std::string _backGroundSelectedFileName;
    std::string _frontCrossFileName;
    std::string _backGroundDisabledFileName;
    std::string _frontCrossDisabledFileName;
};

// A check box: every tap that ends inside toggles it and reports the new state.
class CheckBox : public AbstractCheckButton
{
public:
    enum class EventType
    {
        // The generic event callback receives these values as plain integers, so renumbering them
        // changes what its listeners see.
        SELECTED = 0,
        UNSELECTED = 1,
    };
    using CheckBoxCallback = std::function<void(Ref*, EventType)>;

    // An autoreleased, unselected check box; null when `init` fails.
    [[nodiscard]] static CheckBox* create();
    [[nodiscard]] static CheckBox* create(const std::string& backGround,
                                          const std::string& backGroundSelected, const std::string& cross,
                                          const std::string& backGroundDisabled,
                                          const std::string& frontCrossDisabled,
                                          TextureResType texType = TextureResType::LOCAL);

    std::string getDescription() const override;
    void onTouchEnded(Touch* touch, Event* event) override;
    using Widget::addEventListener;
    // The check-box callback (the generic event callback gets 0 selected, 1 unselected).
    void addEventListener(const CheckBoxCallback& callback) { _checkBoxEventCallback = callback; }

protected:
    // Not public, so that a box comes from create, which also runs init and hands it to the
    // autorelease pool.
    CheckBox() = default;

    void dispatchSelectChangedEvent(bool selected) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // Empty until a listener is set, so it is tested before each call; a new listener replaces the
    // old one.
    CheckBoxCallback _checkBoxEventCallback;
};

} // namespace kiln::ui
