/*
 * Keeps pending notifications in memory and mirrors them to a text file, one tab-separated record
 * a request. When add, deliver or removeAllPending changes the list, write formats all of it and
 * replaces the file. setSchedulePath goes the other way, through read, readSchedule and
 * parseRequest; a stored schedule enters memory by that call alone, so it comes before any add
 * that should join the stored requests. Answers to callers leave through post, after the state has
 * changed.
 */
#include "platform/usernotifications/UserNotifications.h"

#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/RecordFile.h"
#include "platform/filesystem/WritableFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

namespace platform::usernotifications
{
namespace
{

// Earlier files had neither the header nor the checksums and the end line.
const platform::filesystem::RecordFormat ScheduleFormat{"user-notifications 2", "", true};

// What the file helpers say, with the centre's prefix.
platform::filesystem::FileLog FileLog(const std::function<void(const std::string&)>& log)
{
    // The returned function holds its own copy of log, so it does not depend on the reference
    // passed in. The copy is tested at each call because calling an empty std::function throws.
    return [log](bool, const std::string& line)
    {
        if (log)
            log("USERNOTIFICATIONS: " + line);
    };
}

// Tabs and line breaks would break the file's fields; identifiers and keys never hold them.
std::string Clean(std::string_view text)
{
    std::string clean(text);
    // A title key "a\tb" is stored as "a b"; its tab would otherwise make 14 fields and
    // parseRequest would refuse the record.
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return clean;
}

std::string Component(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : "-";
}

// Takes "-" or a number that fills the whole text: "12" gives 12, while "", "12x" and a number too
// large for int give false and leave value as it was.
bool ReadComponent(std::string_view text, std::optional<int>& value)
{
    if (text == "-")
    {
        value.reset();
        return true;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = number;
    return true;
}

// Keeps empty fields, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b", and an empty
// sound holds its place. The views point into the caller's text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

// Fields: identifier, title key, body key, sound, badge, interval ("-" for a calendar trigger), repeats,
// then year, month, day, hour, minute, second ("-" for an absent component).
std::string formatRequest(const Request& request)
{
    std::ostringstream line;
    // With 17 significant digits stod gets the same double back; the default of 6 would write
    // 1234567 as 1.23457e+06, which reads as 1234570.
    line.precision(17);
    line << Clean(request.identifier) << '\t' << Clean(request.titleKey) << '\t' << Clean(request.bodyKey)
         << '\t' << Clean(request.sound) << '\t' << request.badge << '\t';
    if (request.interval)
        line << *request.interval;
    else
        line << '-';
    line << '\t' << (request.repeats ? 1 : 0);
    const DateComponents& c = request.calendar;
    // The order must match the components array in parseRequest, since a field is known only by
    // its position.
    for (const std::optional<int>* value : {&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second})
        line << '\t' << Component(*value);
    return line.str();
}

std::optional<Request> parseRequest(std::string_view line)
{
    const std::vector<std::string_view> fields = Split(line);
    // Seven leading fields and six date components make 13. An empty identifier is refused here as
    // it is in add.
    if (fields.size() != 13 || fields[0].empty())
        return std::nullopt;
    Request request;
    request.identifier = std::string(fields[0]);
    request.titleKey = std::string(fields[1]);
    request.bodyKey = std::string(fields[2]);
    request.sound = std::string(fields[3]);
    std::optional<int> badge;
    // ReadComponent accepts "-" as absent, but a badge must be a number, so an empty result is
    // refused too.
    if (!ReadComponent(fields[4], badge) || !badge)
        return std::nullopt;
    request.badge = *badge;
    if (fields[5] != "-")
    {
        try
        {
            std::size_t used = 0;
            const std::string text(fields[5]);
            request.interval = std::stod(text, &used);
            // stod stops at the first character it cannot use, so "60s" would pass as 60 without
            // this check. Text with no number, or one out of range, throws and is caught below.
            if (used != text.size())
                return std::nullopt;
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
    }
    if (fields[6] != "0" && fields[6] != "1")
        return std::nullopt;
    request.repeats = fields[6] == "1";
    DateComponents& c = request.calendar;
    std::optional<int>* components[] = {&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second};
    // Field 7 fills the year and field 12 the second, written through the pointers straight into
    // request.
    for (std::size_t i = 0; i < 6; ++i)
        if (!ReadComponent(fields[7 + i], *components[i]))
            return std::nullopt;
    return request;
}

NotificationCenter& NotificationCenter::current()
{
    static NotificationCenter center;
    return center;
}

// Without a queue the task runs inside the caller's own call, so callers finish changing their
// state before they post.
void NotificationCenter::post(std::function<void()> task)
{
    if (queue_ != nullptr)
        queue_->Post(std::move(task));
    else
        task();
}

void NotificationCenter::add(Request request, std::function<void(bool)> completion)
{
    const bool taken = !request.identifier.empty();
    if (taken)
    {
        // A replaced request loses its place: the new one goes to the end of the list, and of the
        // file.
        std::erase_if(pending_, [&](const Request& each) { return each.identifier == request.identifier; });
        pending_.push_back(std::move(request));
        write();
    }
    else if (log_)
        log_("USERNOTIFICATIONS: a request without an identifier is refused");
    if (completion)
        post([completion = std::move(completion), taken] { completion(taken); });
}

// The file holds pending requests only, so nothing is written here; the badge keeps its number.
void NotificationCenter::removeAllDelivered()
{
    delivered_.clear();
}

void NotificationCenter::removeAllPending()
{
    pending_.clear();
    write();
}

void NotificationCenter::getSettings(std::function<void(AuthorizationStatus)> reply)
{
    // The status is copied now, so a reply that runs later from the queue still gets the status of
    // the moment it was asked for.
    if (reply)
        post([reply = std::move(reply), status = status_] { reply(status); });
}

// The count and the status change at once, even without a reply; only the reply waits for the
// queue.
void NotificationCenter::requestAuthorization(std::function<void(bool)> reply)
{
    ++requests_;
    const bool granted = answer_;
    status_ = granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
    if (reply)
        post([reply = std::move(reply), granted] { reply(granted); });
}

bool NotificationCenter::deliver(std::string_view identifier)
{
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const Request& each) { return each.identifier == identifier; });
    if (found == pending_.end())
        return false;
    // The copy is made before the erase below, which invalidates found. The badge adds up: 2 shown
    // and a request with 1 give 3.
    delivered_.push_back(*found);
    badge_ += found->badge;
    if (!found->repeats)
        pending_.erase(found);
    write();
    return true;
}

// Searches line by line for the key in its quotes, so "gift" does not match "gift_title". If the
// file cannot be opened the loop ends at once and the key itself comes back.
std::string NotificationCenter::resolve(std::string_view key) const
{
    std::ifstream file(platform::filesystem::pathForResource(KeyTableFile, "", ""));
    std::string line;
    const std::string wanted = "\"" + std::string(key) + "\"";
    while (std::getline(file, line))
    {
        // "key": "text",
        const std::size_t at = line.find(wanted);
        if (at == std::string::npos)
            continue;
        const std::size_t colon = line.find(':', at + wanted.size());
        const std::size_t start = colon == std::string::npos ? colon : line.find('"', colon);
        // The last quote of the line ends the text, so quotes inside it stay part of it. A line
        // with a single quote after the colon has end equal to start and is passed over.
        const std::size_t end = line.rfind('"');
        if (start != std::string::npos && end > start)
            return line.substr(start + 1, end - start - 1);
    }
    return std::string(key);
}

std::string NotificationCenter::schedulePath() const
{
    return path_.empty() ? platform::filesystem::documentsDirectory() + "/" + ScheduleFile : path_;
}

void NotificationCenter::setSchedulePath(std::string_view path)
{
    path_ = std::string(path);
    // Requests of the former schedule must go first, because read merges into whatever is pending.
    pending_.clear();
    read();
}

// Touches memory only: the schedule file stays as it is, the default one is not read, and the log
// function stays set.
void NotificationCenter::reset()
{
    pending_.clear();
    delivered_.clear();
    badge_ = 0;
    status_ = AuthorizationStatus::notDetermined;
    answer_ = false;
    requests_ = 0;
    queue_.reset();
    path_.clear();
}

void NotificationCenter::write() const
{
    const std::string path = schedulePath();
    const std::size_t slash = path.rfind('/');
    // A bare file name has no folder to create, and a slash at position 0 would leave an empty
    // folder name.
    if (slash != std::string::npos && slash > 0)
        platform::filesystem::createPrivateFolder(path.substr(0, slash));
    if (!platform::filesystem::replaceFile(path, writeSchedule(pending_), FileLog(log_)) && log_)
        log_("USERNOTIFICATIONS: the schedule could not be written to " + path);
}

ScheduleRead readSchedule(std::string_view text)
{
    platform::filesystem::RecordsRead records = platform::filesystem::readRecords(text, ScheduleFormat);
    ScheduleRead read;
    for (const platform::filesystem::Record& record : records.records)
    {
        std::optional<Request> request = parseRequest(record.text);
        if (!request)
        {
            records.problem(record.line, "damaged, skipped");
            continue;
        }
        // As add does: the later request of an identifier replaces the earlier one.
        if (std::erase_if(read.requests,
                          [&](const Request& each) { return each.identifier == request->identifier; }) > 0)
            records.problem(record.line, "request " + request->identifier + " again, the later one kept");
        read.requests.push_back(std::move(*request));
    }
    // Moved only after the loop, which still adds problems to records.
    read.problems = std::move(records.problems);
    return read;
}

std::string writeSchedule(const std::vector<Request>& requests)
{
    std::vector<std::string> records;
    for (const Request& request : requests)
        records.push_back(formatRequest(request));
    return platform::filesystem::writeRecords(ScheduleFormat, records);
}

void NotificationCenter::read()
{
    const std::string path = schedulePath();
    const platform::filesystem::FileRead file = platform::filesystem::readRegularFile(path);
    if (file.status != platform::filesystem::ReadStatus::ok)
    {
        // A missing file is the ordinary first run and passes silently; other failures are logged,
        // and pending_ stays as it was.
        if (file.status != platform::filesystem::ReadStatus::missing && log_)
            log_("USERNOTIFICATIONS: the schedule " + path + " is not read: " + file.why);
        return;
    }
    ScheduleRead read = readSchedule(file.bytes);
    for (Request& request : read.requests)
    {
        std::erase_if(pending_, [&](const Request& each) { return each.identifier == request.identifier; });
        pending_.push_back(std::move(request));
    }
    if (read.problems.empty())
        return;
    // The damaged bytes are copied before anything is rewritten. If no copy could be made, the
    // file is left alone, as write would destroy the only record of what was skipped; an empty
    // file has nothing to lose.
    const platform::filesystem::DamagedFile damaged = platform::filesystem::keepDamagedFile(
        path, file.bytes, read.problems, pending_.size(), "requests", FileLog(log_));
    if (log_)
        log_("USERNOTIFICATIONS: " + damaged.line);
    // Written again with the requests read once the damaged bytes are kept.
    if (!damaged.copy.empty() || file.bytes.empty())
        write();
}

} // namespace platform::usernotifications
