/*
 * Samples a clip's curves on each update, writes the pose to bones or nodes, and fades between
 * actions that share a target. Starting binds the curves to the target and chooses the state;
 * update then moves the weight through the fade before it writes the pose. Three static maps keyed
 * by target connect the actions: starting one action changes the state and weight of the action
 * found there. The maps own nothing, so stop and the destructor both take the action out.
 */
#include "engine/3d/Animate3D.h"

#include "engine/3d/MeshRenderer.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/Configuration.h"

namespace kiln
{

namespace
{
using Registry = std::unordered_map<const Node*, Animate3D*>;

Registry& runningAnimates()
{
    // Allocated once and never deleted, so actions destroyed while the process exits still find a
    // valid map.
    static auto* registry = new Registry();
    return *registry;
}
Registry& fadeInAnimates()
{
    static auto* registry = new Registry();
    return *registry;
}
Registry& fadeOutAnimates()
{
    static auto* registry = new Registry();
    return *registry;
}

Animate3D* lookUp(const Registry& registry, const Node* target)
{
    const auto found = registry.find(target);
    return found != registry.end() ? found->second : nullptr;
}

void eraseIf(Registry& registry, const Node* target, const Animate3D* action)
{
    // The entry goes only if it still names this action; another action may have taken the slot
    // for the same node meanwhile.
    const auto found = registry.find(target);
    if (found != registry.end() && found->second == action)
        registry.erase(found);
}

// The node itself when its name matches, else the first match depth-first, each node before its
// children.
Node* findNode(Node* node, const std::string& name)
{
    if (node->getName() == name)
        return node;
    for (Node* child : node->getChildren())
    {
        if (Node* found = findNode(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

Animate3D* Animate3D::create(Animation3D* animation)
{
    if (animation == nullptr)
        return nullptr;
    auto* action = new Animate3D();
    action->_animation.reset(animation);
    (void)action->initWithDuration(animation->getDuration()); // stores any duration
    action->_quality = Configuration::getInstance()->getAnimate3DQuality();
    // Low quality replaces the interpolating defaults of the members; the other levels keep them.
    if (action->_quality == 1)
        action->_translateEvaluate = action->_rotateEvaluate = action->_scaleEvaluate =
            EvaluateType::INT_NEAR;
    action->autorelease();
    return action;
}

Animate3D::~Animate3D()
{
    leaveRegistries();
}

Animate3D* Animate3D::clone() const
{
    // The copy shares the clip but not the bindings or the registration, which it gets from its
    // own start. Quality is read from the configuration again, and the duration is copied because
    // create has set the clip's.
    Animate3D* copy = create(_animation.get());
    copy->_elapsed = _elapsed;
    copy->_weight = _weight;
    copy->_startFraction = _startFraction;
    copy->_lengthFraction = _lengthFraction;
    copy->_playReverse = _playReverse;
    copy->setDuration(getDuration());
    return copy;
}

Animate3D* Animate3D::reverse() const
{
    Animate3D* copy = clone();
    copy->_playReverse = !_playReverse;
    return copy;
}

Animate3D* Animate3D::getRunningAnimate(const Node* target)
{
    return lookUp(runningAnimates(), target);
}
Animate3D* Animate3D::getFadeInAnimate(const Node* target)
{
    return lookUp(fadeInAnimates(), target);
}
Animate3D* Animate3D::getFadeOutAnimate(const Node* target)
{
    return lookUp(fadeOutAnimates(), target);
}

void Animate3D::leaveRegistries()
{
    if (_registeredTarget == nullptr)
        return;
    // The node serves only as a map key here and is not dereferenced.
    eraseIf(fadeInAnimates(), _registeredTarget, this);
    eraseIf(fadeOutAnimates(), _registeredTarget, this);
    eraseIf(runningAnimates(), _registeredTarget, this);
    _registeredTarget = nullptr;
}

void Animate3D::bind(Node* target)
{
    _boneCurves.clear();
    _nodeCurves.clear();
    auto* renderer = dynamic_cast<MeshRenderer*>(target);
    for (const auto& [name, curve] : _animation->getBoneCurves())
    {
        // A bone of the skeleton takes precedence, and a name the skeleton lacks is looked up
        // among the nodes. A renderer without a skeleton skips the curve altogether. The curve
        // pointers are borrowed from the clip, which this action holds.
        if (renderer != nullptr)
        {
            Skeleton3D* skeleton = renderer->getSkeleton();
            if (skeleton == nullptr)
                continue;
            if (Bone3D* bone = skeleton->getBoneByName(name))
            {
                _boneCurves[bone] = curve.get();
                continue;
            }
        }
        if (Node* node = findNode(target, name))
            _nodeCurves[node] = curve.get();
    }
}

void Animate3D::startWithTarget(Node* target)
{
    // Read before the base start so that a restart on the same node can keep its bindings.
    Node* previous = _target;
    ActionInterval::startWithTarget(target);
    if (target == nullptr)
        return;
    if (target != previous)
        bind(target);

    // Otherwise the old node's entries would go on naming this action.
    if (_registeredTarget != nullptr && _registeredTarget != target)
        leaveRegistries();
    _registeredTarget = target;
    Animate3D* running = lookUp(runningAnimates(), target);
    if (running == this)
        return;
    if (running != nullptr)
    {
        if (TRANSITION_TIME < 0.001f)
        {
            runningAnimates()[target] = this;
            _state = State::RUNNING;
            _weight = 1.0f;
            return;
        }
        // The running action moves to the fade-out slot and this one to the fade-in slot. The
        // running slot is empty until update promotes the new action at full weight.
        fadeOutAnimates()[target] = running;
        running->_state = State::FADE_OUT;
        running->_weight = 1.0f;
        running->_transitionElapsed = 0.0f;
        // A zero last time makes the next update only record its time, so the fade does not count
        // a step measured from an earlier moment.
        running->_lastTime = 0.0f;
        runningAnimates().erase(target);
        fadeInAnimates()[target] = this;
        _transitionElapsed = 0.0f;
        _lastTime = 0.0f;
        _state = State::FADE_IN;
        _weight = 0.0f;
        return;
    }
    fadeInAnimates().erase(target);
    runningAnimates()[target] = this;
    _state = State::RUNNING;
    _weight = 1.0f;
}

void Animate3D::stop()
{
    leaveRegistries();
    ActionInterval::stop();
}

void Animate3D::update(float t)
{
    Node* target = _target;
    if (target == nullptr)
        return;
    const float duration = getDuration();
    if (_state == State::FADE_IN && _lastTime > 0.0f)
    {
        // The step in t is a fraction of the action, so the duration turns it into seconds. From
        // 0.50 to 0.52 of a 2 second action is 0.04 s, which takes a fresh fade-in to weight 0.4
        // and a fade-out to 0.6.
        _transitionElapsed += (t - _lastTime) * duration;
        _weight = _transitionElapsed / TRANSITION_TIME;
        if (_weight >= 1.0f)
        {
            _transitionElapsed = TRANSITION_TIME;
            _weight = 1.0f;
            _state = State::RUNNING;
            eraseIf(fadeInAnimates(), target, this);
            runningAnimates()[target] = this;
        }
    }
    else if (_state == State::FADE_OUT && _lastTime > 0.0f)
    {
        _transitionElapsed += (t - _lastTime) * duration;
        _weight = 1.0f - _transitionElapsed / TRANSITION_TIME;
        if (_weight <= 0.0f)
        {
            _transitionElapsed = TRANSITION_TIME;
            _weight = 0.0f;
            // The slot is given up before the stop, and the return follows at once because
            // stopping may drop the last reference to this action.
            eraseIf(fadeOutAnimates(), target, this);
            target->stopAction(this);
            return;
        }
    }
    // Stored before the early return, so a fade-in at weight 0 still has a time to measure its
    // next step from.
    _lastTime = t;
    if (_quality == 0 || _weight <= 0.0f)
        return;

    // Maps t into the played part of the clip; with the default start 0 and length 1, t = 0.25
    // samples 0.25 forwards and 0.75 in reverse.
    const float clipTime = _startFraction + (_playReverse ? 1.0f - t : t) * _lengthFraction;
    for (const auto& [bone, curve] : _boneCurves)
    {
        Vec3 translation, scale;
        Quaternion rotation;
        float values[4];
        // A pointer stays null for a channel without a curve, which tells it apart from a sampled
        // value.
        const Vec3* translationValue = nullptr;
        const Quaternion* rotationValue = nullptr;
        const Vec3* scaleValue = nullptr;
        if (curve->translateCurve != nullptr)
        {
            curve->translateCurve->evaluate(clipTime, values, _translateEvaluate);
            translation.set(values[0], values[1], values[2]);
            translationValue = &translation;
        }
        if (curve->rotCurve != nullptr)
        {
            curve->rotCurve->evaluate(clipTime, values, _rotateEvaluate);
            rotation = Quaternion(values[0], values[1], values[2], values[3]);
            rotationValue = &rotation;
        }
        if (curve->scaleCurve != nullptr)
        {
            curve->scaleCurve->evaluate(clipTime, values, _scaleEvaluate);
            scale.set(values[0], values[1], values[2]);
            scaleValue = &scale;
        }
        bone->setAnimationValue(translationValue, rotationValue, scaleValue, this, _weight);
    }
    for (const auto& [node, curve] : _nodeCurves)
    {
        // Nodes receive the whole sampled transform, without the weight. The order of translation,
        // rotation and scale matters, since matrix products do not commute.
        Mat4 transform;
        float values[4];
        if (curve->translateCurve != nullptr)
        {
            curve->translateCurve->evaluate(clipTime, values, _translateEvaluate);
            transform.translate(values[0], values[1], values[2]);
        }
        if (curve->rotCurve != nullptr)
        {
            curve->rotCurve->evaluate(clipTime, values, _rotateEvaluate);
            transform.rotate(Quaternion(values[0], values[1], values[2], values[3]));
        }
        if (curve->scaleCurve != nullptr)
        {
            curve->scaleCurve->evaluate(clipTime, values, _scaleEvaluate);
            transform.scale(values[0], values[1], values[2]);
        }
        node->setAdditionalTransform(&transform);
    }
}

} // namespace kiln
