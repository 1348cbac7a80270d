#pragma once

#include <unordered_map>

#include "engine/2d/ActionInterval.h"
#include "engine/3d/Animation3D.h"
#include "engine/base/RefPtr.h"

namespace kiln
{

class Bone3D;
class Node;

// Plays one clip on a node: on a mesh renderer with a skeleton it writes weighted blend states into the
// bones; on any other node it drives the descendants named after the clip's bones through their
// additional transform. Several animate actions on one target cross-fade over TRANSITION_TIME seconds
// of action time, through class-wide per-target registries of plain pointers that each action leaves
// when it stops or is destroyed. Holds its clip. Main thread only.
class Animate3D : public ActionInterval
{
public:
    enum class State : int
    {
        FADE_IN = 0,
        FADE_OUT = 1,
        RUNNING = 2,
    };

    static constexpr float TRANSITION_TIME = 0.1f;

    // Duration = the clip's; evaluation by the configured quality (2 high: linear and spherical, 1 low:
    // nearest keys, 0: nothing evaluated). Null without a clip. Autoreleased.
    [[nodiscard]] static Animate3D* create(Animation3D* animation);

    Animate3D* clone() const override;
    // A clone playing the other way.
    Animate3D* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    float getWeight() const { return _weight; }
    void setWeight(float weight) { _weight = weight; }
    State getState() const { return _state; }
    float getStartFraction() const { return _startFraction; }
    float getLengthFraction() const { return _lengthFraction; }
    bool getPlayBack() const { return _playReverse; }
    void setPlayBack(bool reverse) { _playReverse = reverse; }
    int getQuality() const { return _quality; }
    Animation3D* getAnimation() const { return _animation.get(); }
    const std::unordered_map<Bone3D*, Animation3D::Curve*>& getBoneCurves() const { return _boneCurves; }
    const std::unordered_map<Node*, Animation3D::Curve*>& getNodeCurves() const { return _nodeCurves; }

    // The action running, fading in or fading out on the target, or null.
    static Animate3D* getRunningAnimate(const Node* target);
    static Animate3D* getFadeInAnimate(const Node* target);
    static Animate3D* getFadeOutAnimate(const Node* target);

protected:
    Animate3D() = default;
    ~Animate3D() override;

private:
    void leaveRegistries();
    void bind(Node* target);

    State _state = State::RUNNING;
    RefPtr<Animation3D> _animation;
    float _weight = 1.0f;
    float _startFraction = 0.0f;
    float _lengthFraction = 1.0f;
    bool _playReverse = false;
    float _transitionElapsed = 0.0f;
    float _lastTime = 0.0f;
    EvaluateType _translateEvaluate = EvaluateType::INT_LINEAR;
    EvaluateType _rotateEvaluate = EvaluateType::INT_QUAT_SLERP;
    EvaluateType _scaleEvaluate = EvaluateType::INT_LINEAR;
    int _quality = 1;
    std::unordered_map<Bone3D*, Animation3D::Curve*> _boneCurves;
    std::unordered_map<Node*, Animation3D::Curve*> _nodeCurves;
    // The node the registries know this action under (the target of its last start).
    Node* _registeredTarget = nullptr;
};

} // namespace kiln
