#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"

namespace kiln::testing
{

// An interval action that records its calls ("start", "update 0.5", "stop") under a name.
class RecordingAction : public ActionInterval
{
public:
    static RecordingAction* create(std::vector<std::string>* log, const std::string& name, float duration)
    {
        auto* action = new RecordingAction(log, name);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    // A mark on the name tells derived actions apart: a clones to a' and reverses to a~.
    RecordingAction* clone() const override { return create(_log, _name + "'", _duration); }
    RecordingAction* reverse() const override { return create(_log, _name + "~", _duration); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        _log->push_back(_name + " start");
    }
    void update(float time) override
    {
        // Default stream formatting keeps six significant digits, so 1/3 is logged as 0.333333 and
        // 1.0f as 1.
        std::ostringstream entry;
        entry << _name << " update " << time;
        _log->push_back(entry.str());
    }
    void stop() override
    {
        _log->push_back(_name + " stop");
        ActionInterval::stop();
    }
    const std::string& name() const { return _name; }

private:
    RecordingAction(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}

    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace kiln::testing
