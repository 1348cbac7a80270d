#pragma once

namespace kiln
{

// Sends the messages of the platform stand-ins (platform/metal, platform/uikit), which include nothing
// of the engine and write to standard error on their own, into the engine log as warnings. The engine's
// start-up calls it, and so do the engine's views and devices as they meet the stand-ins; calling it
// again changes nothing.
void connectPlatformLogs();

} // namespace kiln
