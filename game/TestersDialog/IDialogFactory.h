#pragma once

namespace kiln
{
class Node;
}

namespace Velmora::TestersDialog
{

// Opens the testers dialog over the running scene.
class IDialogFactory
{
public:
    virtual ~IDialogFactory() = default;
    // The dialog's root (borrowed), or null when it cannot be shown.
    virtual kiln::Node* Create() = 0;
};

} // namespace Velmora::TestersDialog
