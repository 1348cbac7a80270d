#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "extensions/kilnstudio/uiaction/ActionFrame.h"

namespace kiln
{
class Node;
class Scheduler;
class Sequence;
class Spawn;
} // namespace kiln

namespace kiln::ui
{
class Widget;
}

namespace kilnstudio
{

class BinaryJsonDocument;
class BinaryJsonNode;

// The key frames of one widget (found under the root by its action tag), by property, and the engine
// actions that play them: one sequence per property, run together in a spawn.
class ActionNode : public kiln::Ref
{
public:
    enum FrameList : std::size_t
    {
        MoveFrames = 0,
        ScaleFrames = 1,
        RotationFrames = 2,
        FadeFrames = 3,
        TintFrames = 4,
        FrameListCount = 5,
    };

    ActionNode() = default;
    ~ActionNode() override = default;

    // Sets the target to its state at the time (seconds), list by list; true when the last list that
    // decided has a frame at or around the time.
    virtual bool updateToTime(float time);
    virtual void play();
    virtual void stop();
    virtual void loadFromJson(const rapidjson::Value& object, kiln::Ref* root);
    virtual void loadFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* node, kiln::Ref* root);
    // True while nothing plays.
    virtual bool isDone();
    virtual kiln::Node* getTargetNode();
    // A new spawn of the per-property sequences (kept; null and nothing changed without a target).
    virtual kiln::Spawn* rebuildActions();
    virtual void runOnTarget();
    virtual void bindToRoot(kiln::Ref* root);
    // The destination frame's transition from the source, started on the target and set once to the
    // fraction; it is not run by the scheduler.
    virtual void moveToFrame(float duration, float fraction, ActionFrame* source, ActionFrame* destination);

    // Stores the seconds per frame index and rebuilds the actions.
    void setUnitTime(float seconds);
    float getUnitTime() const { return _unitTime; }
    int getActionTag() const { return _actionTag; }
    void setActionTag(int tag) { _actionTag = tag; }
    // The smallest index among the first frames of the lists, the largest among their last frames; 0
    // without frames.
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;

    const kiln::Vector<ActionFrame*>& getFrames(FrameList list) const { return _frameLists[list]; }
    void addFrame(FrameList list, ActionFrame* frame) { _frameLists[list].pushBack(frame); }
    kiln::Spawn* getAction() const { return _action.get(); }
    kiln::Sequence* getActionSequence() const { return _actionSequence.get(); }

private:
    float _unitTime = 0.1f;
    int _actionTag = 0;
    kiln::RefPtr<kiln::Spawn> _action;
    kiln::RefPtr<kiln::Sequence> _actionSequence;
    kiln::RefPtr<kiln::ui::Widget> _target;
    std::array<kiln::Vector<ActionFrame*>, FrameListCount> _frameLists;
};

// One named UI action of a 1.x file: its nodes, loop flag and timing.
class ActionObject : public kiln::Ref
{
public:
    ActionObject();
    // Removes every timer of the object from its scheduler.
    ~ActionObject() override;

    void loadFromJson(const rapidjson::Value& object, kiln::Ref* root);
    void loadFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* node, kiln::Ref* root);

    const std::string& getName() const { return _name; }
    bool getLoop() const { return _loop; }
    float getUnitTime() const { return _unitTime; }
    // unit time x the longest node span, after loading.
    float getTotalTime() const { return _totalTime; }
    // Stores the unit time and gives it to the nodes already present.
    void setUnitTime(float seconds);
    const kiln::Vector<ActionNode*>& getActionNodes() const { return _actionNodes; }

private:
    void updateTotalTime();

    kiln::Vector<ActionNode*> _actionNodes;
    std::string _name;
    bool _loop = false;
    float _unitTime = 0.1f;
    float _totalTime = 0.0f;
    kiln::RefPtr<kiln::Scheduler> _scheduler;
    // Play state, kept for playing by name.
    bool _playing = false;
    bool _paused = false;
    float _currentTime = 0.0f;
    kiln::RefPtr<kiln::Ref> _playCallback;
};

// The UI actions of the 1.x files read, by file name. One instance, never freed.
class ActionManagerEx : public kiln::Ref
{
public:
    static ActionManagerEx* getInstance();

    // The actions of the "animation" block, stored under the file's name (after its last '/'), replacing
    // the file's earlier ones; the version decides the anchor correction of move frames.
    void loadFromJson(const std::string& filePath, const rapidjson::Value& animation, kiln::Ref* root,
                      int studioVersion);
    // The same from a binary document's "animation" node; the version is kept.
    void loadFromBinary(const std::string& filePath, kiln::Ref* root, BinaryJsonDocument* document,
                        const BinaryJsonNode* animation);

    int getStudioVersion() const { return _studioVersion; }
    // The action objects stored for the file; null when none were.
    const kiln::Vector<ActionObject*>* getActions(const std::string& filePath) const;

private:
    ActionManagerEx();
    static std::string fileNameOf(const std::string& filePath);

    std::unordered_map<std::string, kiln::Vector<ActionObject*>> _actionsByFile;
    int _studioVersion = 0;
};

} // namespace kilnstudio
