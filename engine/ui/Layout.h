#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/LayoutManager.h"
#include "engine/ui/Widget.h"

namespace kiln
{
class DrawNode;
class LayerColor;
class LayerGradient;
class StencilStateManager;
} // namespace kiln

namespace kiln::ui
{

class Scale9Sprite;

// The widget that contains widgets: a background (solid colour or gradient, and an image that may be
// drawn in nine slices), clipping of its content by stencil or scissor rectangle (nested clipping layouts
// intersect), automatic placement of its children by layout type, and focus navigation among them.
// Main thread only.
class Layout : public Widget, public LayoutProtocol
{
public:
    // The values layout files store.
    enum class Type
    {
        ABSOLUTE = 0,
        VERTICAL = 1,
        HORIZONTAL = 2,
        RELATIVE = 3,
        CENTER_VERTICAL = 4,
        CENTER_HORIZONTAL = 5,
    };
    enum class ClippingType
    {
        STENCIL = 0,
        SCISSOR = 1,
    };
    enum class BackgroundColorType
    {
        NONE = 0,
        SOLID = 1,
        GRADIENT = 2,
    };

    // An autoreleased layout; null when `init` fails.
    [[nodiscard]] static Layout* create();

    // ---- Node and widget overrides -------------------------------------------------------------------

    std::string getDescription() const override;
    void setGlobalZOrder(float globalZOrder) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Widget::visit;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    bool init() override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    // ---- Layout operations, in their virtual order ------------------------------------------------------

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    // `requestDoLayout`, then `doLayout`.
    virtual void forceDoLayout();
    virtual void requestDoLayout() { _doLayoutDirty = true; }
    // Places the children once while dirty.
    void doLayout() override;
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return _contentSize; }
    const Vector<Node*>& getLayoutElements() const override { return _children; }

    // ---- Background ----------------------------------------------------------------------------------

    void setBackgroundColorType(BackgroundColorType type);
    BackgroundColorType getBackgroundColorType() const { return _colorType; }
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return _backgroundColor; }
    void setBackgroundGradientColors(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackgroundStartColor() const { return _gradientStartColor; }
    const Color3B& getBackgroundEndColor() const { return _gradientEndColor; }
    void setBackgroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackgroundColorOpacity() const { return _backgroundColorOpacity; }
    void setBackgroundColorVector(const Vec2& vector);
    const Vec2& getBackgroundColorVector() const { return _alongVector; }
    // Ignored for an empty name.
    void setBackgroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackgroundImageScale9Enabled(bool enabled);
    bool isBackgroundImageScale9Enabled() const { return _backgroundScale9Enabled; }
    void setBackgroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackgroundImageCapInsets() const { return _backgroundImageCapInsets; }
    void setBackgroundImageColor(const Color3B& color);
    const Color3B& getBackgroundImageColor() const { return _backgroundImageColor; }
    void setBackgroundImageOpacity(std::uint8_t opacity);
    std::uint8_t getBackgroundImageOpacity() const { return _backgroundImageOpacity; }
    const Size& getBackgroundImageTextureSize() const { return _backgroundImageTextureSize; }
    const std::string& getBackgroundImageFileName() const { return _backgroundImageFileName; }
    // Borrowed renderers, null while absent.
    Scale9Sprite* getBackgroundImage() const { return _backgroundImage; }
    LayerColor* getBackgroundColorRenderer() const { return _colorRender; }
    LayerGradient* getBackgroundGradientRenderer() const { return _gradientRender; }

    // ---- Clipping ------------------------------------------------------------------------------------

    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The clipping rectangle in world coordinates, intersected with the clipping layouts above; never
    // negative in size.
    const Rect& getClippingRect();
    // Borrowed: the stencil shape node while stencil clipping is on, else null.
    DrawNode* getClippingStencil() const { return _clippingStencil.get(); }
    bool isLayoutDirty() const { return _doLayoutDirty; }

    // ---- Focus ---------------------------------------------------------------------------------------

    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }
    // Chooses the index of the child that receives the focus.
    std::function<int(FocusDirection, Widget*)> onPassFocusToChild;

protected:
    Layout();
    ~Layout() override;

    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void supplyTheLayoutParameterLackToChild(Widget* child);
    void setStencilClippingSize();
    void addBackgroundImage();
    void removeBackgroundImage();
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    // Whether the stencil shape, the layout's rectangle, falls on the screen as an upright rectangle
    // where the clipping rectangle puts it: then the scissor clips the same pixels, without a stencil
    // plane to clear, test and keep. Not into a render texture, not turned or skewed, not through a
    // camera other than the screen's.
    bool stencilIsScreenRectangle(const Mat4& modelView);
    // Around the children of a scissor-clipped layout: the renderer's scissor test on with the clipping
    // rectangle, then the state before restored.
    void onBeforeVisitScissor(Renderer* renderer);
    void onAfterVisitScissor(Renderer* renderer);

    // Focus search.
    Size getLayoutAccumulatedSize() const;
    Vec2 getWorldCenterPoint(Widget* widget) const;
    float calculateNearestDistance(Widget* baseWidget);
    float calculateFarthestDistance(Widget* baseWidget);
    void findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget);
    Widget* findFirstNonLayoutWidget();
    int findFirstFocusEnabledWidgetIndex();
    int findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    Widget* findFocusEnabledChildWidgetByIndex(long long index);
    Widget* passFocusToChild(FocusDirection direction, Widget* current);
    bool checkFocusEnabledChild() const;
    Widget* getChildWidgetByIndex(long long index) const;
    bool isLastWidgetInContainer(Widget* widget, FocusDirection direction) const;
    bool isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const;
    Widget* getPreviousFocusedWidget(FocusDirection direction, Widget* current);
    // The next (or previous) child that takes the focus gets it; see the focus notes.
    Widget* moveFocusAmongChildren(FocusDirection direction, Widget* current, bool forwards);
    // The last widget child at or before the index, wrapping to the end.
    Widget* getLastChildWidgetUpTo(long long index) const;
    int findChildWidgetIndexByDistance(Widget* baseWidget, bool nearest);
    Widget* getNextFocusedWidget(FocusDirection direction, Widget* current);
    long long indexOfChild(Node* child) const;

    bool _backgroundScale9Enabled = false;
    Scale9Sprite* _backgroundImage = nullptr;
    std::string _backgroundImageFileName;
    Rect _backgroundImageCapInsets;
    BackgroundColorType _colorType = BackgroundColorType::NONE;
    TextureResType _bgImageTexType = TextureResType::LOCAL;
    Size _backgroundImageTextureSize;
    Color3B _backgroundImageColor = Color3B::WHITE;
    std::uint8_t _backgroundImageOpacity = 255;
    LayerColor* _colorRender = nullptr;
    LayerGradient* _gradientRender = nullptr;
    Color3B _backgroundColor = Color3B::WHITE;
    Color3B _gradientStartColor = Color3B::WHITE;
    Color3B _gradientEndColor = Color3B::WHITE;
    Vec2 _alongVector = Vec2(0.0f, -1.0f);
    std::uint8_t _backgroundColorOpacity = 255;
    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    ClippingType _clippingType = ClippingType::STENCIL;
    RefPtr<DrawNode> _clippingStencil;
    bool _scissorOldState = false;
    Rect _clippingOldRect;
    Rect _clippingRect;
    // The rectangle the scissor was given for the children.
    Rect _scissorRect;
    // Stencil clipping drawn by scissor in the last visit (see stencilIsScreenRectangle).
    bool _stencilAsScissor = false;
    Layout* _clippingParent = nullptr;
    bool _clippingRectDirty = true;
    // Made when stencil clipping is first switched on.
    std::unique_ptr<StencilStateManager> _stencilStateManager;
    bool _doLayoutDirty = true;
    bool _isInterceptTouch = false;
    bool _loopFocus = false;
    bool _passFocusToChild = true;
    bool _isFocusPassing = false;
};

} // namespace kiln::ui
