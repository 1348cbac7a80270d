/*
 * Decides when a waiting notification may interrupt the player and starts it. Each added
 * notification is wrapped in a Node that listens for its ready call, while closings, finished
 * screen transfers and job changes make the manager search the nodes from the front. The counter
 * showing_ covers both open notifications and running transfers, so each start has to be matched
 * by one finish.
 */
#include "game/FullVersion/Notifications.h"

#include "game/Game/Loop.h"
#include "game/Game/TutorialProgress.h"

namespace Velmora::FullVersion
{

// Subscribes for exactly its own lifetime. The notification is given a raw pointer to the node, so
// nodes are not copyable and live behind unique_ptr, which keeps their address fixed when nodes_
// grows.
class NotificationsManager::Node : public INotificationHandler
{
public:
    Node(NotificationsManager& owner, std::shared_ptr<INotification> notification, int level)
        : notification_(std::move(notification)), level_(level), owner_(owner)
    {
        notification_->AddHandler(this);
    }
    ~Node() override { notification_->RemoveHandler(this); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    void OnReady(INotification*) override { owner_.OnReady(*this); }

    INotification& GetNotification() const { return *notification_; }
    int GetLevel() const { return level_; }

private:
    std::shared_ptr<INotification> notification_;
    int level_ = 0;
    NotificationsManager& owner_;
};

class NotificationsManager::JobHandler : public Game::IJobHandler
{
public:
    JobHandler(NotificationsManager& owner, std::shared_ptr<Game::IJob> jobs)
        : owner_(owner), registration_(std::move(jobs), this)
    {
    }
    void OnChanged(Game::IJob&) override { owner_.OnJobChanged(); }

private:
    NotificationsManager& owner_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> registration_;
};

std::shared_ptr<NotificationsManager> NotificationsManager::Create(TopLocation topLocation,
                                                                   std::shared_ptr<Game::Loop> loop,
                                                                   std::shared_ptr<Game::IJob> jobs)
{
    std::shared_ptr<NotificationsManager> manager(
        new NotificationsManager(std::move(topLocation), std::move(loop)));
    // The job handler is attached only after a shared_ptr owns the manager, so weak_from_this
    // already works if a job change leads to Show.
    manager->jobHandler_ = std::make_unique<JobHandler>(*manager, std::move(jobs));
    return manager;
}

NotificationsManager::NotificationsManager(TopLocation topLocation, std::shared_ptr<Game::Loop> loop)
    : topLocation_(std::move(topLocation)), loop_(std::move(loop))
{
}

NotificationsManager::~NotificationsManager() = default;

void NotificationsManager::Add(std::shared_ptr<INotification> notification, int level)
{
    if (notification != nullptr)
        nodes_.push_back(std::make_unique<Node>(*this, std::move(notification), level));
}

bool NotificationsManager::IsFinished() const
{
    return loop_ != nullptr && loop_->IsFinished();
}

int NotificationsManager::GetLevelThreshold() const
{
    const std::optional<Scene::Location> top = topLocation_ ? topLocation_() : std::nullopt;
    // On the main screen levels 1 and up pass; elsewhere, or with no known top screen, level 2 is
    // needed.
    return top == Scene::Location::MainScene ? 1 : 2;
}

void NotificationsManager::ShowNext(int threshold)
{
    for (const std::unique_ptr<Node>& node : nodes_)
    {
        if (node->GetLevel() >= threshold && node->GetNotification().IsReady())
            return Show(*node);
    }
}

void NotificationsManager::Show(Node& node)
{
    // Returning before the count is raised leaves the queue idle, and the node stays in the list
    // for a later attempt.
    if (tutorialGuard_ != nullptr && tutorialGuard_->IsRunning())
        return;
    // Raised before the call because a notification may close at once, inside Show, and the
    // callback lowers the count again.
    ++showing_;
    // The flag is shared because std::function copies its captures; every copy of the callback
    // must see the same value.
    auto called = std::make_shared<bool>(false);
    node.GetNotification().Show(
        [weak = weak_from_this(), called]
        {
            // A second call would unbalance the count: only the first counts.
            if (*called)
                return;
            *called = true;
            const std::shared_ptr<NotificationsManager> manager = weak.lock();
            if (manager == nullptr)
                return;
            --manager->showing_;
            if (manager->showing_ <= 0 && !manager->IsFinished())
                manager->ShowNext(manager->GetLevelThreshold());
        });
}

void NotificationsManager::OnReady(Node& node)
{
    // A node that becomes ready at the wrong moment is not queued separately; a later search finds
    // it if it is still ready.
    if (showing_ <= 0 && !IsFinished() && node.GetLevel() >= GetLevelThreshold())
        Show(node);
}

void NotificationsManager::OnTransferStarted()
{
    ++showing_;
}

void NotificationsManager::OnTransferFinished(std::optional<Scene::Location> arrived)
{
    --showing_;
    if (showing_ > 0 || IsFinished())
        return;
    // Threshold 0 is used only here, so a level 0 notification can start on arrival at the main
    // screen but not when another one closes there.
    ShowNext(arrived == Scene::Location::MainScene ? 0 : GetLevelThreshold());
}

void NotificationsManager::OnJobChanged()
{
    for (const std::unique_ptr<Node>& node : nodes_)
    {
        if (node->GetLevel() >= 3 && node->GetNotification().IsReady())
            return Show(*node);
    }
}

} // namespace Velmora::FullVersion
