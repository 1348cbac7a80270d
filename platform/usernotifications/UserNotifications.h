#pragma once

// The user-notification centre's stand-in: local notifications added or replaced by identifier, pending
// until delivered, the delivered ones and the application badge, the notification settings and the
// authorisation request. Nothing is shown: the pending schedule is kept in memory and in a file of the
// writable folder ("UserNotifications.txt"), so tests and later runs can read it. The platform's status
// and the answer to a request come from settings the owner (a test) sets. Replies arrive through the
// main-thread queue the owner passes in; without one they are answered at once. Texts of a request
// resolve at delivery from the bundle's key table "Localization/en/PushNotifications.json" (one
// "key": "text" member a line).
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::usernotifications
{

enum class AuthorizationStatus
{
    notDetermined,
    denied,
    authorized,
    provisional,
};

// The date components a calendar trigger matches; an absent one matches any value.
struct DateComponents
{
    std::optional<int> year;
    std::optional<int> month; // 1-12
    std::optional<int> day;   // 1-31
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

struct Request
{
    std::string identifier;
    // Keys of the bundle's key table.
    std::string titleKey;
    std::string bodyKey;
    // Empty for no sound.
    std::string sound;
    int badge = 0;
    // A time-interval trigger when set, else the calendar trigger.
    std::optional<double> interval;
    DateComponents calendar;
    bool repeats = false;
};

// Runs a task on the main thread.
class MainQueue
{
public:
    virtual ~MainQueue() = default;
    virtual void Post(std::function<void()> task) = 0;
};

class NotificationCenter
{
public:
    static constexpr const char* ScheduleFile = "UserNotifications.txt";
    static constexpr const char* KeyTableFile = "Localization/en/PushNotifications.json";

    // The application's centre.
    static NotificationCenter& current();

    // Adds the request, replacing a pending one of the same identifier; `completion` (may be empty)
    // gets whether it was taken. A request without an identifier is refused.
    void add(Request request, std::function<void(bool)> completion = {});
    void removeAllDelivered();
    void removeAllPending();
    void setBadge(int badge) { badge_ = badge; }
    int badge() const { return badge_; }

    // The platform's current status, answered on the main queue.
    void getSettings(std::function<void(AuthorizationStatus)> reply);
    // Asks the player (the scripted answer); the status becomes authorized or denied and `reply` gets
    // whether it was granted, on the main queue.
    void requestAuthorization(std::function<void(bool granted)> reply);

    const std::vector<Request>& pending() const { return pending_; }
    const std::vector<Request>& delivered() const { return delivered_; }
    // Moves a pending request to the delivered ones (a repeating one also stays pending); false when
    // none has the identifier.
    bool deliver(std::string_view identifier);
    // The title and body of a request in the bundle's key table; a missing key stands for itself.
    std::string resolve(std::string_view key) const;

    // ---- The owner's controls ----
    void setMainQueue(std::shared_ptr<MainQueue> queue) { queue_ = std::move(queue); }
    void setStatus(AuthorizationStatus status) { status_ = status; }
    AuthorizationStatus status() const { return status_; }
    // What the player answers the next requests.
    void setAnswer(bool grant) { answer_ = grant; }
    int requestCount() const { return requests_; }
    // The schedule file; empty goes back to "<writable folder>/UserNotifications.txt". Reads the
    // pending requests kept there; of a damaged file every whole request is read, its bytes are kept
    // beside it ("<file>.damaged.<n>"), what was skipped is logged and it is written again.
    void setSchedulePath(std::string_view path);
    std::string schedulePath() const;
    // Forgets everything and goes back to the defaults (not determined, declining, no queue).
    void reset();
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

private:
    NotificationCenter() = default;
    void post(std::function<void()> task);
    void write() const;
    void read();

    std::vector<Request> pending_;
    std::vector<Request> delivered_;
    int badge_ = 0;
    AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
    bool answer_ = false;
    int requests_ = 0;
    std::shared_ptr<MainQueue> queue_;
    std::string path_;
    std::function<void(const std::string&)> log_;
};

// One pending request as a record of the schedule file, and back (nothing for a damaged one).
std::string formatRequest(const Request& request);
std::optional<Request> parseRequest(std::string_view line);

struct ScheduleRead
{
    std::vector<Request> requests;
    std::vector<std::string> problems; // empty when the file is whole
};
// The pending requests of a schedule file's text: every whole one, a later one of an identifier replacing
// the earlier as add does; what else the text held (damaged lines, a cut, the file written twice) is
// said in the problems. A file of the earlier form (one request a line, no header) reads as it is.
ScheduleRead readSchedule(std::string_view text);
// The file's text for the requests.
std::string writeSchedule(const std::vector<Request>& requests);

} // namespace platform::usernotifications
