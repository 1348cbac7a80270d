/*
 * Turns bone poses into world matrices and passes them on to slots, which drive the host's
 * displays through virtual hooks. Armature::advanceTime fixes the order: animation, bones, slots,
 * child armatures, proxy, queued events. Changes to a slot raise dirty flags that Slot::update
 * consumes, so a hook runs only for what changed. Bones must be added parents first, and before
 * slots are initialised, because a bone reads its parent's finished matrix and a slot finds its
 * bone by index. The objects are pooled, and clearing an armature also returns its slots, bones,
 * animation and pending events.
 */
#include "platform/dragonbones/Armature.h"

#include <algorithm>

#include "platform/dragonbones/Animation.h"
#include "platform/dragonbones/DragonBones.h"

namespace dragonBones
{

namespace
{
// The host's view of a y-down transform: mirrored in y when the host's y axis points up.
Matrix toHost(const Matrix& m)
{
    if (DragonBones::yDown)
        return m;
    // A position of (30, 40) becomes (30, -40).
    return {m.a, -m.b, m.c, -m.d, m.tx, -m.ty};
}

// Exact comparison on purpose of change detection: the smallest difference counts as a move.
bool same(const Matrix& x, const Matrix& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
} // namespace

// ---- Bones --------------------------------------------------------------------------------------------

void Bone::init(BoneData* boneData, Armature* armature, Bone* parent)
{
    _boneData = boneData;
    _armature = armature;
    _parent = parent;
    _visible = true;
    _moved = true;
    animationPose = {};
}

const std::string& Bone::getName() const
{
    return _boneData->name;
}

// Marks the slots attached directly to this bone, not those of its child bones. The host sees the
// change at the next Slot::update.
void Bone::setVisible(bool visible)
{
    if (_visible == visible)
        return;
    _visible = visible;
    for (Slot* slot : _armature->getSlots())
    {
        if (slot->getParent() == this)
            slot->_visibleDirty = true;
    }
}

// Animation offsets add to the setup pose while scales multiply: x 10 with offset 5 gives 15,
// scale 2 with 0.5 gives 1. The parent must already be updated in this advance, or the bone
// follows its old position.
void Bone::update()
{
    const Transform& origin = _boneData->transform;
    const Transform local{origin.x + animationPose.x,
                          origin.y + animationPose.y,
                          origin.rotation + animationPose.rotation,
                          origin.skew + animationPose.skew,
                          origin.scaleX * animationPose.scaleX,
                          origin.scaleY * animationPose.scaleY};
    Matrix world = local.toMatrix();
    // Uses the parent's y-down _world and not its globalTransformMatrix, which may already be
    // mirrored for the host; building on that would mirror once per level.
    if (_parent != nullptr)
        world = _parent->_world.concat(world);
    // Has to be computed before _world is overwritten. A parent's move counts too, so it carries
    // down the whole chain of bones.
    _moved = !same(world, _world) || (_parent != nullptr && _parent->_moved);
    _world = world;
    globalTransformMatrix = toHost(world);
}

void Bone::_onClear()
{
    animationPose = {};
    globalTransformMatrix = {};
    _boneData = nullptr;
    _armature = nullptr;
    _parent = nullptr;
    _visible = true;
    _moved = true;
    _world = {};
}

// ---- Slots --------------------------------------------------------------------------------------------

void Slot::init(SlotData* slotData, Armature* armature, void* rawDisplay, void* meshDisplay)
{
    _slotData = slotData;
    _armature = armature;
    const auto& bones = armature->getBones();
    const auto boneIndex = static_cast<std::size_t>(slotData->parent->index);
    // The armature's bones have to be in place by now. With an index out of range the slot has no
    // parent, and update then never sends it a transform.
    _parent = boneIndex < bones.size() ? bones[boneIndex] : nullptr;
    _rawDisplay = rawDisplay;
    _meshDisplay = meshDisplay;
    _zOrder = slotData->zOrder;
    _blendMode = slotData->blendMode;
    _colorTransform = slotData->color;
    _displayIndex = slotData->displayIndex;
    // The raw and mesh displays may be one object, which is then initialised once. The false flag
    // marks them as the slot's own; displays from the list are passed with true.
    if (_rawDisplay != nullptr)
        initDisplay(_rawDisplay, false);
    if (_meshDisplay != nullptr && _meshDisplay != _rawDisplay)
        initDisplay(_meshDisplay, false);
    onUpdateDisplay();
    addDisplay();
    // Raises every flag so that the first update sends the full state to the host, even where a
    // value equals its default.
    invalidUpdate();
}

const std::string& Slot::getName() const
{
    return _slotData->name;
}

// Compares the old and new lists and touches only the difference: going from A, B to B, C
// initialises C, disposes A and leaves B alone. The shown display does not switch here but at the
// next update, through _displayDirty.
void Slot::setDisplayList(const std::vector<DisplayEntry>& displays,
                          const std::vector<DisplayData*>& displayData)
{
    // The host object behind an entry: for a child armature that is its display, not the armature
    // itself.
    auto nodeOf = [](const DisplayEntry& entry) -> void*
    {
        if (entry.second == DisplayType::Armature)
            return entry.first != nullptr ? static_cast<Armature*>(entry.first)->getDisplay() : nullptr;
        return entry.first;
    };
    auto listed = [&](const std::vector<DisplayEntry>& list, const DisplayEntry& entry)
    { return std::find(list.begin(), list.end(), entry) != list.end(); };

    // What leaves the list goes; what joins it is kept (each once; the raw and mesh displays always are).
    std::vector<DisplayEntry> leaving;
    for (const DisplayEntry& entry : _displayList)
    {
        if (entry.first != nullptr && !listed(displays, entry) && !listed(leaving, entry))
            leaving.push_back(entry);
    }
    std::vector<DisplayEntry> joining;
    for (const DisplayEntry& entry : displays)
    {
        if (entry.first != nullptr && !listed(_displayList, entry) && !listed(joining, entry))
            joining.push_back(entry);
    }
    for (const DisplayEntry& entry : joining)
    {
        void* node = nodeOf(entry);
        if (entry.second == DisplayType::Armature)
            static_cast<Armature*>(entry.first)->setParent(this);
        // The raw and mesh displays were set up in init and are released in _onClear, so listing
        // them must not initialise them a second time.
        if (node != nullptr && node != _rawDisplay && node != _meshDisplay)
            initDisplay(node, true);
    }
    _displayList = displays;
    _displayDataList = displayData;
    for (const DisplayEntry& entry : leaving)
    {
        // Fetched before the child is disposed, since clearing an armature resets its display
        // pointer.
        void* node = nodeOf(entry);
        if (node != nullptr && node != _rawDisplay && node != _meshDisplay)
            disposeDisplay(node, true);
        if (entry.second == DisplayType::Armature)
        {
            auto* child = static_cast<Armature*>(entry.first);
            // Otherwise advanceTime would go on stepping the child through this slot.
            if (child == _childArmature)
                _childArmature = nullptr;
            child->setParent(nullptr);
            child->dispose();
        }
    }
    _displayDirty = true;
}

// An index outside the list, such as -1, is accepted: updateDisplay then selects no entry and
// falls back to the raw display.
void Slot::setDisplayIndex(int index)
{
    if (_displayIndex == index)
        return;
    _displayIndex = index;
    _displayDirty = true;
}

void Slot::setColor(const ColorTransform& color)
{
    if (_colorTransform == color)
        return;
    _colorTransform = color;
    _colorDirty = true;
}

void Slot::setBlendMode(BlendMode mode)
{
    if (_blendMode == mode)
        return;
    _blendMode = mode;
    _blendModeDirty = true;
}

void Slot::setZOrder(int zOrder)
{
    if (_zOrder == zOrder)
        return;
    _zOrder = zOrder;
    _zOrderDirty = true;
}

void Slot::invalidUpdate()
{
    _displayDirty = true;
    _zOrderDirty = true;
    _visibleDirty = true;
    _blendModeDirty = true;
    _colorDirty = true;
    _transformDirty = true;
}

void Slot::updateDisplay()
{
    // The raw display stands in when nothing is selected, so switching between no entry and the
    // raw display is not treated as a change of node.
    void* const previous = _display != nullptr ? _display : _rawDisplay;
    if (_displayIndex >= 0 && static_cast<std::size_t>(_displayIndex) < _displayList.size())
    {
        const DisplayEntry& entry = _displayList[static_cast<std::size_t>(_displayIndex)];
        if (entry.second == DisplayType::Armature)
        {
            _childArmature = static_cast<Armature*>(entry.first);
            _display = _childArmature != nullptr ? _childArmature->getDisplay() : nullptr;
        }
        else
        {
            _childArmature = nullptr;
            _display = entry.first;
        }
        const auto index = static_cast<std::size_t>(_displayIndex);
        // The data list runs parallel to the display list but may be shorter; an entry without
        // data gets null.
        _displayData = index < _displayDataList.size() ? _displayDataList[index] : nullptr;
    }
    else
    {
        _display = nullptr;
        _childArmature = nullptr;
        _displayData = nullptr;
    }
    // A new node has not received the slot's visibility, blend mode or colour, so those flags are
    // raised again. Slot::update tests them after the display flag and therefore handles them in
    // the same pass.
    void* const current = _display != nullptr ? _display : _rawDisplay;
    if (current != previous)
    {
        onUpdateDisplay();
        replaceDisplay(previous);
        _visibleDirty = true;
        _blendModeDirty = true;
        _colorDirty = true;
    }
    // Runs even when the node is unchanged, because two entries can share the raw display and
    // differ only in their image data.
    updateTextureAndPivot();
    // Frames are updated for the slot's own displays only; a child armature's display or another
    // listed node is left as it is.
    if (current != nullptr && (current == _rawDisplay || current == _meshDisplay))
        updateFrame();
    _transformDirty = true;
}

void Slot::updateTextureAndPivot()
{
    // Cleared first, so a display without data, or an image without a texture, does not keep the
    // previous texture, vertices or pivot.
    _textureData = nullptr;
    _deformVertices.clear();
    _pivotX = 0.0f;
    _pivotY = 0.0f;
    if (_displayData == nullptr)
        return;
    if (_displayData->type == DisplayType::Image)
    {
        const auto* image = static_cast<const ImageDisplayData*>(_displayData);
        _textureData = image->texture;
        if (_textureData == nullptr)
            return;
        // The armature's scale times the atlas's, with 1 for a texture that has no atlas: 2 and
        // 0.5 give 1.
        const float scale = _armature->getArmatureData()->scale *
                            (_textureData->parent != nullptr ? _textureData->parent->scale : 1.0f);
        // The region is the page's rectangle: a turned image is as high as the region is wide.
        const Rectangle& region = _textureData->region;
        const bool rotated = _textureData->rotated;
        // A turned region 20 wide and 60 high holds an image 60 wide and 20 high, so regionHeight
        // is 20.
        const float regionHeight = rotated ? region.width : region.height;
        const Rectangle size =
            _textureData->frame ? *_textureData->frame
                                : Rectangle{0.0f, 0.0f, rotated ? region.height : region.width, regionHeight};
        // From the shown region's top left, y down: a trim frame's x, y place the region in the image.
        _pivotX = image->pivot.x * size.width * scale;
        _pivotY = image->pivot.y * size.height * scale;
        // For a frame 100 wide with x -5, a pivot of 0.5 at scale 1 gives 50 - 5 = 45 from the
        // region's left edge.
        if (_textureData->frame)
        {
            _pivotX += _textureData->frame->x * scale;
            _pivotY += _textureData->frame->y * scale;
        }
        // With y up the pivot is measured from the region's bottom: 5 below the top of a region 20
        // high becomes 15. The region's height is used here, not the frame's.
        if (!DragonBones::yDown)
            _pivotY = regionHeight * scale - _pivotY;
    }
    else if (_displayData->type == DisplayType::Mesh)
    {
        auto* mesh = static_cast<MeshDisplayData*>(_displayData);
        _textureData = mesh->texture;
        _deformVertices.verticesData = &mesh->vertices;
        // Forces updateMesh in the current update even if no bone has moved.
        _deformVertices.verticesDirty = true;
        if (const WeightData* weight = mesh->vertices.weight)
        {
            const auto& bones = _armature->getBones();
            for (const BoneData* boneData : weight->bones)
            {
                const auto index = static_cast<std::size_t>(boneData->index);
                // A missing bone is kept as null so that positions still match the order of the
                // weight data's bones.
                _deformVertices.bones.push_back(index < bones.size() ? bones[index] : nullptr);
            }
        }
    }
}

// Looks at the mesh data alone; update separately checks that the mesh display is the current one.
bool Slot::isWeightedMeshShown() const
{
    return _deformVertices.verticesData != nullptr && _deformVertices.verticesData->weight != nullptr;
}

// Display comes first because it can raise the later flags. Each flag is cleared before its hook
// runs, so a flag raised again by that hook is kept for the next update.
void Slot::update()
{
    if (_displayDirty)
    {
        _displayDirty = false;
        updateDisplay();
    }
    if (_zOrderDirty)
    {
        _zOrderDirty = false;
        updateZOrder();
    }
    if (_visibleDirty)
    {
        _visibleDirty = false;
        updateVisible();
    }
    if (_blendModeDirty)
    {
        _blendModeDirty = false;
        updateBlendMode();
    }
    if (_colorDirty)
    {
        _colorDirty = false;
        updateColor();
    }
    const bool meshShown =
        _deformVertices.verticesData != nullptr && _display != nullptr && _display == _meshDisplay;
    if (meshShown)
    {
        // A weighted mesh follows several bones, so a move of any one of them rebuilds the
        // vertices. This relies on the bones having been updated earlier in the same advance.
        bool bonesMoved = false;
        if (isWeightedMeshShown())
        {
            for (const Bone* bone : _deformVertices.bones)
                bonesMoved = bonesMoved || (bone != nullptr && bone->hasMoved());
        }
        if (_deformVertices.verticesDirty || bonesMoved)
        {
            _deformVertices.verticesDirty = false;
            updateMesh();
        }
        // A weighted mesh's vertices are already in the armature's space.
        if (isWeightedMeshShown())
            return;
    }
    // _transformDirty covers changes in the slot itself and hasMoved those of its bone; when
    // neither holds, the host is not called.
    if (_parent == nullptr || !(_transformDirty || _parent->hasMoved()))
        return;
    _transformDirty = false;
    globalTransformMatrix = _parent->globalTransformMatrix;
    if (_displayData != nullptr)
        globalTransformMatrix = globalTransformMatrix.concat(_displayData->transform.toMatrix());
    updateTransform();
}

void Slot::_onClear()
{
    // The same display may be listed at several indices but must be released once, so those
    // already handled are remembered here.
    std::vector<void*> disposed;
    for (const DisplayEntry& entry : _displayList)
    {
        if (entry.first == nullptr)
            continue;
        if (entry.second == DisplayType::Armature)
        {
            auto* child = static_cast<Armature*>(entry.first);
            if (std::find(disposed.begin(), disposed.end(), entry.first) != disposed.end())
                continue;
            disposed.push_back(entry.first);
            // The host object is released while the child still holds it; detaching and disposing
            // the child come after.
            if (void* node = child->getDisplay(); node != nullptr)
                disposeDisplay(node, true);
            child->setParent(nullptr);
            child->dispose();
        }
        else if (entry.first != _rawDisplay && entry.first != _meshDisplay &&
                 std::find(disposed.begin(), disposed.end(), entry.first) == disposed.end())
        {
            disposed.push_back(entry.first);
            disposeDisplay(entry.first, true);
        }
    }
    if (_meshDisplay != nullptr && _meshDisplay != _rawDisplay)
        disposeDisplay(_meshDisplay, false);
    if (_rawDisplay != nullptr)
        disposeDisplay(_rawDisplay, false);

    // Fields are reset only after the dispose hooks have run, so those hooks can still read the
    // slot's data and armature.
    globalTransformMatrix = {};
    _displayIndex = -1;
    _zOrder = 0;
    _blendMode = BlendMode::Normal;
    _pivotX = 0.0f;
    _pivotY = 0.0f;
    _colorTransform = {};
    _slotData = nullptr;
    _displayData = nullptr;
    _textureData = nullptr;
    _display = nullptr;
    _rawDisplay = nullptr;
    _meshDisplay = nullptr;
    _childArmature = nullptr;
    _parent = nullptr;
    _armature = nullptr;
    _deformVertices.clear();
    _displayList.clear();
    _displayDataList.clear();
    _displayDirty = false;
    _zOrderDirty = false;
    _visibleDirty = false;
    _blendModeDirty = false;
    _colorDirty = false;
    _transformDirty = false;
}

// ---- Armatures ----------------------------------------------------------------------------------------

void Armature::init(ArmatureData* armatureData, IArmatureProxy* proxy, void* display,
                    DragonBones* dragonBones)
{
    _armatureData = armatureData;
    _proxy = proxy;
    _display = display;
    _dragonBones = dragonBones;
    _disposed = false;
    _animation = BaseObject::borrowObject<Animation>();
    _animation->init(this);
    // The proxy is told last, when the data, the display and the animation are already set.
    if (_proxy != nullptr)
        _proxy->initProxy(this);
}

const std::string& Armature::getName() const
{
    return _armatureData->name;
}

// Order matters: update walks this list, so parents must precede children, and a bone's position
// must equal its data's index, which slots and timelines use to find it.
void Armature::addBone(Bone* bone)
{
    _bones.push_back(bone);
}

void Armature::addSlot(Slot* slot)
{
    _slots.push_back(slot);
}

Bone* Armature::getBone(const std::string& name) const
{
    for (Bone* bone : _bones)
    {
        if (bone->getName() == name)
            return bone;
    }
    return nullptr;
}

Slot* Armature::getSlot(const std::string& name) const
{
    for (Slot* slot : _slots)
    {
        if (slot->getName() == name)
            return slot;
    }
    return nullptr;
}

// Repeated calls do nothing. With a DragonBones the armature leaves the clock and is handed to
// bufferObject instead of being cleared here, and advanceTime ignores it from then on. Without one
// it returns to the pool at once.
void Armature::dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    if (_dragonBones == nullptr)
    {
        returnToPool();
        return;
    }
    _dragonBones->getClock()->remove(this);
    _dragonBones->bufferObject(this);
}

void Armature::invalidUpdate()
{
    for (Slot* slot : _slots)
        slot->invalidUpdate();
}

// An event object is borrowed only when the proxy listens for this type at the moment of queueing.
// It waits in _events until the end of advanceTime.
void Armature::queueEvent(const char* type, const std::string& name, float time, AnimationState* state)
{
    if (_proxy == nullptr || !_proxy->hasDBEventListener(type))
        return;
    auto* event = BaseObject::borrowObject<EventObject>();
    event->type = type;
    event->name = name;
    event->time = time;
    event->armature = this;
    event->animationState = state;
    _events.push_back(event);
}

void Armature::advanceTime(float passedTime)
{
    if (_disposed || _armatureData == nullptr)
        return;
    // The animation writes the offsets that the bones read, and the bones write the matrices that
    // the slots read; another order would show the slots one advance late.
    _animation->advanceTime(passedTime);
    for (Bone* bone : _bones)
        bone->update();
    for (Slot* slot : _slots)
        slot->update();
    // Children come after all slots, because a slot's update may change which child armature it
    // shows. They receive the same unscaled time.
    for (Slot* slot : _slots)
    {
        if (Armature* child = slot->getChildArmature())
            child->advanceTime(passedTime);
    }
    if (_proxy != nullptr)
        _proxy->updateProxy();
    if (_events.empty())
        return;
    // Swapped into a local list so that events queued by a handler wait for the next advance
    // instead of altering the list being walked.
    std::vector<EventObject*> events;
    events.swap(_events);
    for (EventObject* event : events)
    {
        // Tested again for each event, because _onClear sets the proxy to null.
        if (_proxy != nullptr)
            _proxy->dispatchDBEvent(event->type, event);
        event->returnToPool();
    }
}

void Armature::_onClear()
{
    for (Slot* slot : _slots)
        slot->returnToPool();
    _slots.clear();
    for (Bone* bone : _bones)
        bone->returnToPool();
    _bones.clear();
    if (_animation != nullptr)
        _animation->returnToPool();
    _animation = nullptr;
    // Events that were queued but not dispatched go back to the pool unseen.
    for (EventObject* event : _events)
        event->returnToPool();
    _events.clear();
    // Covers an armature that is cleared without having gone through dispose, which also takes it
    // off the clock.
    if (_dragonBones != nullptr)
        _dragonBones->getClock()->remove(this);
    if (IArmatureProxy* proxy = _proxy)
    {
        // Set to null before the call, so code that clearProxy runs finds no proxy on this
        // armature and cannot trigger a second clearProxy.
        _proxy = nullptr;
        proxy->clearProxy();
    }
    _armatureData = nullptr;
    _display = nullptr;
    _dragonBones = nullptr;
    _parent = nullptr;
    _disposed = false;
}

} // namespace dragonBones
