#pragma once

#include <functional>

// Listens to the application's life-cycle notifications on the default notification centre and
// calls the matching block, when set: going to the background calls onPauseApplication, coming back
// onResumeApplication, a memory warning onMemoryWarning, a back request (a platform's back key)
// onBackAction. It stops listening when destroyed.
class QethGamesSystemApplicationHelper
{
public:
    using Block = std::function<void()>;

    QethGamesSystemApplicationHelper();  // init
    ~QethGamesSystemApplicationHelper(); // dealloc
    QethGamesSystemApplicationHelper(const QethGamesSystemApplicationHelper&) = delete;
    QethGamesSystemApplicationHelper& operator=(const QethGamesSystemApplicationHelper&) = delete;

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning();
    void applicationBackRequest();

    const Block& onResumeApplication() const { return resumeBlock; }
    void setOnResumeApplication(Block block) { resumeBlock = std::move(block); }
    const Block& onPauseApplication() const { return pauseBlock; }
    void setOnPauseApplication(Block block) { pauseBlock = std::move(block); }
    const Block& onMemoryWarning() const { return memoryWarningBlock; }
    void setOnMemoryWarning(Block block) { memoryWarningBlock = std::move(block); }
    const Block& onBackAction() const { return backBlock; }
    void setOnBackAction(Block block) { backBlock = std::move(block); }

private:
    Block resumeBlock;
    Block pauseBlock;
    Block memoryWarningBlock;
    Block backBlock;
};
