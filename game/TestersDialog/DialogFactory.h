#pragma once

namespace Velmora::TestersDialog
{

// Opens the testers dialog over the running scene. The testers dialog's own issue makes it.
class DialogFactory
{
public:
    virtual ~DialogFactory() = default;
    virtual void Create() = 0;
};

} // namespace Velmora::TestersDialog
