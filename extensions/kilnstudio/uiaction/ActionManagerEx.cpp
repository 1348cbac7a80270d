/*
 * Loads the animations of a layout file, from JSON or from the binary form, and plays them on the
 * widgets they name. The manager keeps a list of action objects per file name; an object holds
 * nodes, and a node holds one frame list per animated property together with the widget that its
 * action tag finds under the root. Setting the unit time turns the frame lists into engine
 * actions, so a node must have its frames and target first. A node is then either played through
 * the engine or placed at a given time by updateToTime.
 */
#include "extensions/kilnstudio/uiaction/ActionManagerEx.h"

#include <algorithm>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"

namespace kilnstudio
{

namespace
{
// A root that is null or no widget gives null, as the cast fails for both.
kiln::ui::Widget* widgetWithActionTag(kiln::Ref* root, int tag)
{
    auto* widget = dynamic_cast<kiln::ui::Widget*>(root);
    return widget != nullptr ? kiln::ui::Helper::seekActionWidgetByActionTag(widget, tag) : nullptr;
}

// Fills in what the frame kinds share; the caller adds the value and puts the frame into its list.
// Autorelease gives up the creating reference, so the frame lives on only where something else
// retains it.
template <typename Frame> Frame* newFrame(int index, int easing, const std::vector<float>& params)
{
    auto* frame = new Frame();
    frame->autorelease();
    frame->setFrameIndex(index);
    frame->setEasingType(easing);
    frame->setEasingParams(params);
    return frame;
}

// Keeps the low byte instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1
// becomes 255.
std::uint8_t colorByteOf(int value)
{
    return static_cast<std::uint8_t>(value % 256);
}
} // namespace

// ---- Action node ------------------------------------------------------------------------------------------

void ActionNode::loadFromJson(const rapidjson::Value& object, kiln::Ref* root)
{
    // Without a widget as root nothing is read, not even the tag, and the node stays without
    // frames.
    if (dynamic_cast<kiln::ui::Widget*>(root) == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    _actionTag = json->getInt(object, "ActionTag");
    // Looked up before the frames because the anchor rule below depends on the widget and its
    // parent; bindToRoot searches again for the target.
    kiln::ui::Widget* widget = widgetWithActionTag(root, _actionTag);
    // Files before version 1600 stored move frames relative to the parent's anchor point.
    const bool shiftByParentAnchor =
        widget != nullptr && dynamic_cast<kiln::ui::Layout*>(widget) == nullptr &&
        widget->getParent() != nullptr && ActionManagerEx::getInstance()->getStudioVersion() <= 1599;

    const int frameCount = json->getArrayCount(object, "actionframelist");
    for (int i = 0; i < frameCount; ++i)
    {
        const rapidjson::Value& frame = json->getArrayElement(object, "actionframelist", i);
        // Index, easing and parameters belong to the whole entry and go into each frame made from
        // it.
        const int index = json->getInt(frame, "frameid");
        const int easing = json->getInt(frame, "tweenType");
        std::vector<float> params;
        const int paramCount = json->getArrayCount(frame, "tweenParameter");
        for (int k = 0; k < paramCount; ++k)
            params.push_back(json->getFloatFromArray(frame, "tweenParameter", k, 0.0f));

        // An entry makes one frame for each property it holds, up to five. The first key of a
        // group decides: positionx, scalex or colorr must be there, while their partners are read
        // without a check.
        if (json->hasKey(frame, "positionx"))
        {
            kiln::Vec2 position(json->getFloat(frame, "positionx"), json->getFloat(frame, "positiony"));
            // With a parent anchor point of (50, 20), a stored (10, 5) becomes (60, 25).
            if (shiftByParentAnchor)
                position += widget->getParent()->getAnchorPointInPoints();
            auto* move = newFrame<ActionMoveFrame>(index, easing, params);
            move->setPosition(position);
            addFrame(MoveFrames, move);
        }
        if (json->hasKey(frame, "scalex"))
        {
            auto* scale = newFrame<ActionScaleFrame>(index, easing, params);
            scale->setScaleX(json->getFloat(frame, "scalex"));
            scale->setScaleY(json->getFloat(frame, "scaley"));
            addFrame(ScaleFrames, scale);
        }
        if (json->hasKey(frame, "rotation"))
        {
            auto* rotation = newFrame<ActionRotationFrame>(index, easing, params);
            rotation->setRotation(json->getFloat(frame, "rotation"));
            addFrame(RotationFrames, rotation);
        }
        if (json->hasKey(frame, "opacity"))
        {
            auto* fade = newFrame<ActionFadeFrame>(index, easing, params);
            fade->setOpacity(json->getInt(frame, "opacity"));
            addFrame(FadeFrames, fade);
        }
        if (json->hasKey(frame, "colorr"))
        {
            auto* tint = newFrame<ActionTintFrame>(index, easing, params);
            tint->setColor(kiln::Color3B(colorByteOf(json->getInt(frame, "colorr")),
                                         colorByteOf(json->getInt(frame, "colorg")),
                                         colorByteOf(json->getInt(frame, "colorb"))));
            addFrame(TintFrames, tint);
        }
    }
    bindToRoot(root);
}

// Members are handled as they come, without lookup by key, so their stored order matters.
// Positions are taken as stored; the shift by the parent's anchor point belongs to the JSON form.
void ActionNode::loadFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* node, kiln::Ref* root)
{
    if (document == nullptr)
        return;
    forEachBinaryMember(
        document, node,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            if (name == "ActionTag")
                _actionTag = binaryIntOf(member->getValue(document));
            else if (name == "actionframelist")
            {
                forEachBinaryMember(
                    document, member,
                    [&](const BinaryJsonNode* frame, std::string_view)
                    {
                        // Values set the frames made after them, in stored order.
                        int index = 0;
                        // These start afresh for each frame entry, so nothing carries over from
                        // the entry before.
                        int easing = 0;
                        std::vector<float> params;
                        kiln::Vec2 position;
                        float scaleX = 1.0f;
                        int red = 255;
                        int green = 255;
                        forEachBinaryMember(
                            document, frame,
                            [&](const BinaryJsonNode* value, std::string_view key)
                            {
                                const std::string_view text = value->getValue(document);
                                if (key == "frameid")
                                    index = binaryIntOf(text);
                                else if (key == "tweenType")
                                    easing = binaryIntOf(text);
                                else if (key == "tweenParameter")
                                {
                                    // A list replaces the earlier parameters instead of adding to
                                    // them.
                                    params.clear();
                                    forEachBinaryMember(
                                        document, value,
                                        [&](const BinaryJsonNode* param, std::string_view)
                                        { params.push_back(binaryFloatOf(param->getValue(document))); });
                                }
                                else if (key == "positionx")
                                    position.x = binaryFloatOf(text);
                                else if (key == "positiony")
                                {
                                    // The last member of a group makes the frame, the earlier ones
                                    // are only remembered. Stored as frameid 10, positionx 5,
                                    // positiony 8, the entry gives a move frame at index 10 to (5,
                                    // 8); an index stored after positiony would not reach that
                                    // frame.
                                    position.y = binaryFloatOf(text);
                                    auto* move = newFrame<ActionMoveFrame>(index, easing, params);
                                    move->setPosition(position);
                                    addFrame(MoveFrames, move);
                                }
                                else if (key == "scalex")
                                    scaleX = binaryFloatOf(text);
                                else if (key == "scaley")
                                {
                                    // scaley completes the pair; without a scalex before it, the X
                                    // scale is 1.
                                    auto* scale = newFrame<ActionScaleFrame>(index, easing, params);
                                    scale->setScaleX(scaleX);
                                    scale->setScaleY(binaryFloatOf(text));
                                    addFrame(ScaleFrames, scale);
                                }
                                else if (key == "rotation")
                                {
                                    auto* rotation = newFrame<ActionRotationFrame>(index, easing, params);
                                    rotation->setRotation(binaryFloatOf(text));
                                    addFrame(RotationFrames, rotation);
                                }
                                else if (key == "opacity")
                                {
                                    auto* fade = newFrame<ActionFadeFrame>(index, easing, params);
                                    fade->setOpacity(binaryIntOf(text));
                                    addFrame(FadeFrames, fade);
                                }
                                else if (key == "colorr")
                                    red = binaryIntOf(text);
                                else if (key == "colorg")
                                    green = binaryIntOf(text);
                                else if (key == "colorb")
                                {
                                    // colorb completes the colour; red and green not yet seen
                                    // count as 255.
                                    auto* tint = newFrame<ActionTintFrame>(index, easing, params);
                                    tint->setColor(kiln::Color3B(colorByteOf(red), colorByteOf(green),
                                                                 colorByteOf(binaryIntOf(text))));
                                    addFrame(TintFrames, tint);
                                }
                            });
                    });
            }
        });
    // Comes after the members because the search needs the tag, which may be stored after the
    // frame list.
    bindToRoot(root);
}

// When no widget carries the tag, the target stays what it was.
void ActionNode::bindToRoot(kiln::Ref* root)
{
    if (kiln::ui::Widget* widget = widgetWithActionTag(root, _actionTag))
        _target.reset(widget);
}

// The step durations are fixed when the actions are made, so a new unit time takes effect only
// through a rebuild.
void ActionNode::setUnitTime(float seconds)
{
    _unitTime = seconds;
    (void)rebuildActions();
}

// Makes one sequence per property and runs them side by side in a spawn. Without a target it
// returns null and leaves the present actions alone.
kiln::Spawn* ActionNode::rebuildActions()
{
    if (getTargetNode() == nullptr)
        return nullptr;
    kiln::Vector<kiln::FiniteTimeAction*> sequences;
    for (const kiln::Vector<ActionFrame*>& frames : _frameLists)
    {
        kiln::Vector<kiln::FiniteTimeAction*> steps;
        // A single frame has no span to move over; its step lasts no time and just sets the value.
        if (frames.size() == 1)
        {
            if (kiln::ActionInterval* step = frames[0]->getAction(0.0f))
                steps.pushBack(step);
        }
        for (std::size_t k = 1; k < frames.size(); ++k)
        {
            // A step leads from one frame to the next and lasts their distance: indices 0, 10 and
            // 30 at a unit time of 0.1 give steps of 1 and 2 seconds. The first frame gives no
            // step of its own here, only the start of the count.
            const int span = frames[k]->getFrameIndex() - frames[k - 1]->getFrameIndex();
            // The form without a source frame is used, so rotation steps turn to absolute angles,
            // unlike those in updateToTime.
            if (kiln::ActionInterval* step = frames[k]->getAction(_unitTime * static_cast<float>(span)))
                steps.pushBack(step);
        }
        if (!steps.empty())
            if (kiln::Sequence* sequence = kiln::Sequence::create(steps))
                sequences.pushBack(sequence);
    }
    // The old sequence wraps the old spawn, so it is dropped with it. Until the next play(),
    // isDone() gives true and stop() finds nothing to stop.
    _actionSequence = nullptr;
    _action.reset(kiln::Spawn::create(sequences));
    return _action.get();
}

// Needs an action from rebuildActions, which setUnitTime calls; before that, or without a target,
// it does nothing. Each call wraps the spawn in a new sequence, and that sequence is what stop()
// and isDone() refer to.
void ActionNode::play()
{
    if (getTargetNode() == nullptr || _action == nullptr)
        return;
    kiln::Vector<kiln::FiniteTimeAction*> only;
    only.pushBack(_action.get());
    _actionSequence.reset(kiln::Sequence::create(only));
    runOnTarget();
}

// Runs the sequence that is already there and builds none, so it has no effect before play().
void ActionNode::runOnTarget()
{
    kiln::Node* node = getTargetNode();
    if (node != nullptr && _actionSequence != nullptr)
        node->runAction(_actionSequence.get());
}

void ActionNode::stop()
{
    kiln::Node* node = getTargetNode();
    if (node != nullptr && _actionSequence != nullptr)
        node->stopAction(_actionSequence.get());
}

// A node that was never played, or was rebuilt since, counts as done, so waiting for it cannot
// hang.
bool ActionNode::isDone()
{
    return _actionSequence == nullptr || _actionSequence->isDone();
}

kiln::Node* ActionNode::getTargetNode()
{
    return _target.get();
}

// Applies an action by hand, without running it on the node: starting it ties it to the node as it
// stands now, and a single update puts the node at the given fraction, where 1 is the full target
// value. With a rotation frame as source, a rotation is relative to that frame, so the node has to
// stand at the source value first.
void ActionNode::moveToFrame(float duration, float fraction, ActionFrame* source, ActionFrame* destination)
{
    kiln::Node* node = getTargetNode();
    if (destination == nullptr || node == nullptr)
        return;
    kiln::ActionInterval* action = destination->getAction(duration, source);
    if (action == nullptr)
        return;
    action->startWithTarget(node);
    action->update(fraction);
}

// Places the target at a time counted from frame index 0, one property list after another. In each
// list the first frame at or after the time decides; a list whose frames all lie before the time
// changes nothing.
bool ActionNode::updateToTime(float time)
{
    bool found = false;
    for (const kiln::Vector<ActionFrame*>& frames : _frameLists)
    {
        for (std::size_t k = 0; k < frames.size(); ++k)
        {
            ActionFrame* frame = frames[k];
            const float frameTime = _unitTime * static_cast<float>(frame->getFrameIndex());
            // An exact hit needs no blending: the frame's own value is applied in full.
            if (frameTime == time)
            {
                moveToFrame(1.0f, 1.0f, nullptr, frame);
                found = true;
                break;
            }
            if (frameTime > time)
            {
                // Before the first frame there is nothing to blend from, so the property takes
                // that frame's value.
                if (k == 0)
                {
                    moveToFrame(1.0f, 1.0f, nullptr, frame);
                    found = false;
                }
                else
                {
                    ActionFrame* previous = frames[k - 1];
                    const float previousTime = _unitTime * static_cast<float>(previous->getFrameIndex());
                    // Always above zero here: had the previous frame been at or after the time,
                    // the loop would have ended there, so the time lies strictly between the two
                    // and the division below is defined.
                    const float duration = frameTime - previousTime;
                    // Two steps, in this order: the node is first set to the previous frame, then
                    // moved part of the way to the next. For rotations of 20 at index 10 and 60 at
                    // index 30, unit time 0.1 and time 1.5, the fraction is 0.5 / 2 = 0.25, so
                    // without easing the node goes to 20 and then turns by 10 to 30.
                    moveToFrame(duration, 1.0f, nullptr, previous);
                    moveToFrame(duration, (time - previousTime) / duration, previous, frame);
                    found = true;
                }
                break;
            }
        }
    }
    return found;
}

// Looks only at the front of each list, so it relies on frames being stored by rising index. Empty
// lists are passed over, and a node without frames gives 0.
int ActionNode::getFirstFrameIndex() const
{
    // A flag is needed because 0 is a valid index and cannot stand for "none yet".
    bool any = false;
    int first = 0;
    for (const kiln::Vector<ActionFrame*>& frames : _frameLists)
    {
        if (frames.empty())
            continue;
        first = any ? std::min(first, frames.front()->getFrameIndex()) : frames.front()->getFrameIndex();
        any = true;
    }
    return first;
}

// The counterpart for the back of each list, under the same rule of rising indices; 0 without
// frames.
int ActionNode::getLastFrameIndex() const
{
    bool any = false;
    int last = 0;
    for (const kiln::Vector<ActionFrame*>& frames : _frameLists)
    {
        if (frames.empty())
            continue;
        last = any ? std::max(last, frames.back()->getFrameIndex()) : frames.back()->getFrameIndex();
        any = true;
    }
    return last;
}

// ---- Action object ----------------------------------------------------------------------------------------

ActionObject::ActionObject() : _scheduler(kiln::Director::getInstance()->getScheduler()) {}

// The scheduler outlives this object's use of it and may still hold callbacks for it, so they are
// removed before the memory goes.
ActionObject::~ActionObject()
{
    if (_scheduler != nullptr)
        _scheduler->unscheduleAllForTarget(this);
}

// Passes the time on to the nodes present now, each of which rebuilds its actions; nodes added
// later are given it by the loaders.
void ActionObject::setUnitTime(float seconds)
{
    _unitTime = seconds;
    for (ActionNode* node : _actionNodes)
        node->setUnitTime(seconds);
}

// Takes the longest span of a single node, not the range over all nodes: spans of 0 to 30 and 20
// to 60 give 40, which at a unit time of 0.1 is 4 seconds. It needs the unit time and the loaded
// nodes, so the loaders call it last.
void ActionObject::updateTotalTime()
{
    int longest = 0;
    for (const ActionNode* node : _actionNodes)
        longest = std::max(longest, node->getLastFrameIndex() - node->getFirstFrameIndex());
    _totalTime = _unitTime * static_cast<float>(longest);
}

void ActionObject::loadFromJson(const rapidjson::Value& object, kiln::Ref* root)
{
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    _name = json->getString(object, "name", "");
    _loop = json->getBool(object, "loop");
    // Read before the nodes, because the loop hands the value to each of them.
    setUnitTime(json->getFloat(object, "unittime"));
    const int count = json->getArrayCount(object, "actionnodelist");
    for (int i = 0; i < count; ++i)
    {
        auto* node = new ActionNode();
        node->autorelease();
        node->loadFromJson(json->getArrayElement(object, "actionnodelist", i), root);
        // Only after loading, since the rebuild this starts needs the node's frames and its
        // target.
        node->setUnitTime(_unitTime);
        _actionNodes.pushBack(node);
    }
    updateTotalTime();
}

void ActionObject::loadFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* node, kiln::Ref* root)
{
    if (document == nullptr)
        return;
    // The list is only remembered in the first pass and loaded in a second one, so the nodes get
    // the right unit time even when it is stored after them.
    const BinaryJsonNode* nodeList = nullptr;
    forEachBinaryMember(document, node,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (name == "name")
                                _name = member->getValue(document);
                            else if (name == "loop")
                                _loop = binaryIntOf(member->getValue(document)) == 1;
                            else if (name == "unittime")
                                setUnitTime(
                                    static_cast<float>(kiln::utils::atof(member->getValue(document))));
                            else if (name == "actionnodelist")
                                nodeList = member;
                        });
    forEachBinaryMember(document, nodeList,
                        [&](const BinaryJsonNode* element, std::string_view)
                        {
                            auto* actionNode = new ActionNode();
                            actionNode->autorelease();
                            actionNode->loadFromBinary(document, element, root);
                            // Follows the load for the same reason as in the JSON form: the
                            // rebuild works on the frames and target just read.
                            actionNode->setUnitTime(_unitTime);
                            _actionNodes.pushBack(actionNode);
                        });
    updateTotalTime();
}

// ---- Manager ----------------------------------------------------------------------------------------------

ActionManagerEx::ActionManagerEx()
{
    _actionsByFile.max_load_factor(1.0f);
}

ActionManagerEx* ActionManagerEx::getInstance()
{
    static auto* instance = new ActionManagerEx();
    return instance;
}

// Only the part after the last slash is the key: "ui/Main.json" and "old/Main.json" both become
// "Main.json", so the one loaded later replaces the other.
std::string ActionManagerEx::fileNameOf(const std::string& filePath)
{
    const std::size_t slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

void ActionManagerEx::loadFromJson(const std::string& filePath, const rapidjson::Value& animation,
                                   kiln::Ref* root, int studioVersion)
{
    // Must be set before the loop: the nodes ask the shared manager for this version while
    // loading, to decide on the anchor shift of move frames.
    _studioVersion = studioVersion;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    kiln::Vector<ActionObject*> actions;
    const int count = json->getArrayCount(animation, "actionlist");
    for (int i = 0; i < count; ++i)
    {
        auto* action = new ActionObject();
        action->autorelease();
        action->loadFromJson(json->getArrayElement(animation, "actionlist", i), root);
        actions.pushBack(action);
    }
    // Replaces what an earlier load stored under the name, also when the new list is empty.
    _actionsByFile[fileNameOf(filePath)] = std::move(actions);
}

// The studio version is neither taken nor changed here. Without a document an empty list is
// stored, so getActions then gives a list and not null.
void ActionManagerEx::loadFromBinary(const std::string& filePath, kiln::Ref* root,
                                     BinaryJsonDocument* document, const BinaryJsonNode* animation)
{
    kiln::Vector<ActionObject*> actions;
    if (document != nullptr)
    {
        const BinaryJsonNode* list = findBinaryMember(document, animation, "actionlist");
        forEachBinaryMember(document, list,
                            [&](const BinaryJsonNode* element, std::string_view)
                            {
                                auto* action = new ActionObject();
                                action->autorelease();
                                action->loadFromBinary(document, element, root);
                                actions.pushBack(action);
                            });
    }
    _actionsByFile[fileNameOf(filePath)] = std::move(actions);
}

// Any path with the same file name finds the entry. Null means that nothing was loaded under the
// name, an empty list that the load gave no actions. The list still belongs to the manager, and a
// later load of the same name replaces its content.
const kiln::Vector<ActionObject*>* ActionManagerEx::getActions(const std::string& filePath) const
{
    auto found = _actionsByFile.find(fileNameOf(filePath));
    return found != _actionsByFile.end() ? &found->second : nullptr;
}

} // namespace kilnstudio
