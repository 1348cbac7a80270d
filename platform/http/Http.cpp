// The worker: one thread drives a libcurl multi handle over every request under way. Requests are handed
// over through a locked queue and a wake-up of the multi handle; each transfer owns its easy handle, its
// body (cut off at the cap, which fails the transfer) and its completion, which runs on the worker once the
// transfer has ended. Shutting down lets the transfers under way finish (each within its timeout).

#include "platform/http/Http.h"

#include "platform/http/HttpLog.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::http
{

namespace
{

// Guards logHandler(), whose reference may be used only with this lock held. As a function-local
// static it is created on first use, whatever the order in which the program's globals are
// initialised.
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogHandler& logHandler()
{
    static LogHandler handler;
    return handler;
}

std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<double()>& localClock()
{
    static std::function<double()> clock;
    return clock;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The reply of the local time source, as a time server gives it.
Response localClockReply()
{
    char body[64];
    // With the clock at 12.5 the body is {"status":0,"data":12.500}. The clock is read when the
    // worker starts the request, not when the request was made.
    std::snprintf(body, sizeof body, "{\"status\":0,\"data\":%.3f}", localClockSeconds());
    return Response{200, body, {}};
}

struct CurlEasyDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct CurlListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Lives behind a unique_ptr because libcurl keeps raw addresses into it (error buffer, write
// target, post body), so it must not move while the handle is in use. Members are destroyed in
// reverse order: the handle goes before the headers and the post body it points to.
struct Transfer
{
    std::string url;
    bool post = false;
    std::string postBody;
    std::unique_ptr<curl_slist, CurlListDeleter> headers;
    Completion completion;
    RequestOptions options;
    std::unique_ptr<CURL, CurlEasyDeleter> handle;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body never grows past the cap, so the subtraction cannot go below zero, while adding the
    // sizes instead could overflow. With a cap of 100 and 90 bytes held, a chunk of 10 is taken
    // and one of 11 fails the transfer.
    if (bytes > transfer->options.maxBodyBytes - transfer->body.size())
    {
        transfer->overCap = true;
        return 0; // fails the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// The requests enqueued whose completions have not returned yet, and those of them to the local clock.
std::atomic<std::size_t> s_underWay{0};
std::atomic<std::size_t> s_localUnderWay{0};

// Ends every request, whether it was fetched, answered locally or refused. The counts fall only
// after the completion has returned, so a completion that asks requestsUnderWay still finds itself
// counted.
void complete(Transfer& transfer, Response reply)
{
    // Logged first, because the completion takes the reply by move.
    if (!reply.error.empty())
        httpLog("HTTP: " + (transfer.url.empty() ? std::string() : loggableURL(transfer.url) + ": ") +
                reply.error);
    if (transfer.completion)
        transfer.completion(std::move(reply));
    if (transfer.url == kLocalClockURL)
        --s_localUnderWay;
    --s_underWay;
}

class Worker
{
public:
    Worker()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        // The thread starts last, since run() uses the multi handle and the other members at once.
        _thread = std::thread([this] { run(); });
    }

    ~Worker()
    {
        {
            // Set under the lock because run() reads it there. The wake-up then ends a poll early,
            // and after the join no transfer is left in the multi handle, as run() returns only
            // with _transfers empty.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        curl_multi_wakeup(_multi);
        _thread.join();
        curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void add(std::unique_ptr<Transfer> transfer)
    {
        {
            std::lock_guard lock(_mutex);
            _incoming.push_back(std::move(transfer));
        }
        // A wake-up sent while the worker is not polling makes its next poll return at once, so a
        // request queued at that moment does not wait out the poll's timeout.
        curl_multi_wakeup(_multi);
    }

private:
    void run()
    {
        for (;;)
        {
            std::deque<std::unique_ptr<Transfer>> incoming;
            bool stopping = false;
            {
                // Swapping the queue out keeps the lock short: handles are set up and completions
                // run without it. The flag is read under the same lock, so a worker that sees it
                // set has also taken every request queued before.
                std::lock_guard lock(_mutex);
                incoming.swap(_incoming);
                stopping = _stopping;
            }
            for (std::unique_ptr<Transfer>& transfer : incoming)
                start(std::move(transfer));
            int running = 0;
            curl_multi_perform(_multi, &running);
            finishDone();
            // Tested after finishDone, so the completion of the last transfer has run before the
            // thread ends.
            if (stopping && _transfers.empty())
                return;
            // Sleeps until a socket is ready, a libcurl timer is due or a wake-up arrives, and for
            // a second at most.
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Refusals and the local clock are completed right here on the worker, without a libcurl
    // handle, so a completion is never called from within get or post. The local clock is tested
    // first and needs no fetchable scheme.
    void start(std::unique_ptr<Transfer> transfer)
    {
        if (transfer->url == kLocalClockURL)
            return complete(*transfer, localClockReply());
        if (transfer->url.empty())
            return complete(*transfer, Response{0, {}, "no URL"});
        if (!isFetchableURL(transfer->url))
            return complete(*transfer, Response{0, {}, "refused: only http and https URLs are fetched"});
        transfer->handle.reset(curl_easy_init());
        CURL* easy = transfer->handle.get();
        if (easy == nullptr)
            return complete(*transfer, Response{0, {}, "no transfer handle"});
        const RequestOptions& options = transfer->options;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect keeps the scheme: https is never downgraded to http, nor http moved to https.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         startsWithNoCase(transfer->url, "https://") ? "https" : "http");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
        // Keeps libcurl from using signals for its timeouts; signals concern the whole process and
        // do not suit a worker thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (!options.caFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        // The way back from an easy handle to its transfer, which finishDone reads when the handle
        // is done.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (transfer->post)
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // libcurl keeps this pointer instead of copying the text, so postBody must stay
            // unchanged until the transfer ends. The explicit size lets the body contain null
            // bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->postBody.size()));
            // A redirect keeps the method and the body only for 307 and 308, as for any client.
            if (transfer->headers)
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
        }
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK)
            return complete(*transfer, Response{0, {}, "the transfer could not be started"});
        // std::move is only a cast here; the pointer is taken over inside emplace, after get() has
        // been evaluated, so the key is the real address.
        _transfers.emplace(transfer.get(), std::move(transfer));
    }

    void finishDone()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            const auto found = _transfers.find(static_cast<Transfer*>(owner));
            if (found == _transfers.end())
                continue;
            // Ownership leaves the map before the completion runs, and the transfer with its
            // handle is freed at the end of this round. The pointer is moved out first, since
            // erase destroys the entry.
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            _transfers.erase(found);
            curl_multi_remove_handle(_multi, transfer->handle.get());
            complete(*transfer, replyOf(*transfer, message->data.result));
        }
    }

    static Response replyOf(Transfer& transfer, CURLcode result)
    {
        Response reply;
        curl_easy_getinfo(transfer.handle.get(), CURLINFO_RESPONSE_CODE, &reply.status);
        // The cap is tested first, because writeBody's refusal also arrives as a write error whose
        // general text would hide the reason. A status such as 404 is no error here: the reply
        // carries its body and an empty error.
        if (transfer.overCap)
            reply.error = "reply body over " + std::to_string(transfer.options.maxBodyBytes) + " bytes";
        // The request's own scheme was fetched: an unsupported one after a redirect is the redirect's.
        else if (result == CURLE_UNSUPPORTED_PROTOCOL && reply.status >= 300 && reply.status < 400)
            reply.error = "refused: a redirect to another scheme is not followed";
        else if (result != CURLE_OK)
            reply.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
        else
            reply.body = std::move(transfer.body);
        return reply;
    }

    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::deque<std::unique_ptr<Transfer>> _incoming;
    bool _stopping = false;
    std::map<Transfer*, std::unique_ptr<Transfer>> _transfers; // worker thread only
    std::thread _thread;
};

std::mutex& workerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<Worker>& workerSlot()
{
    static std::unique_ptr<Worker> worker;
    return worker;
}

} // namespace

void httpLog(const std::string& line)
{
    std::lock_guard lock(logMutex());
    // The handler runs under the lock, so lines from several threads arrive one at a time. It must
    // not call httpLog or setLogHandler itself, as the mutex is not recursive.
    if (logHandler())
        logHandler()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string loggableURL(std::string_view url)
{
    // The authority follows the scheme's slashes ("http://", "file:///"), or starts the text when there
    // are none ("user:password@host/path"), and runs to the first "/"; its user information ends at its
    // last "@". That goes first, since a password may hold an unencoded "?" or "#"; then the query and the
    // fragment.
    std::size_t authority = 0;
    std::size_t i = 0;
    const auto isSchemeChar = [](char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '-' || c == '.';
    };
    while (i < url.size() && isSchemeChar(url[i]))
        ++i;
    const std::size_t slashesAt = i < url.size() && url[i] == ':' ? i + 1 : 0;
    std::size_t slashesEnd = slashesAt;
    while (slashesEnd < url.size() && url[slashesEnd] == '/')
        ++slashesEnd;
    if (slashesEnd > slashesAt)
        authority = slashesEnd;
    const std::size_t authorityEnd = std::min(url.find('/', authority), url.size());
    const std::size_t at = url.substr(0, authorityEnd).rfind('@');
    std::string_view rest = url.substr(at != std::string_view::npos && at >= authority ? at + 1 : authority);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string kept(url.substr(0, authority));
    kept += rest;
    // Blanks and control characters are encoded, so a URL cannot break a log line in two. A "%" is
    // kept, so text that is already encoded is not encoded twice.
    return percentEncoded(kept, [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7f; });
}

std::string percentEncoded(std::string_view text, bool (*keep)(char))
{
    std::string encoded;
    for (const char c : text)
    {
        if (keep(c))
        {
            encoded += c;
            continue;
        }
        // Holds "%", two hex digits and the terminator: a space becomes "%20". The cast to
        // unsigned char keeps a byte such as 0xC3 from being sign-extended to more digits.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        encoded += escaped;
    }
    return encoded;
}

bool isFetchableURL(std::string_view url)
{
    if (url == kLocalClockURL)
        return true;
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "http://"))
        schemeLength = 7;
    else if (startsWithNoCase(url, "https://"))
        schemeLength = 8;
    else
        return false;
    if (url.size() == schemeLength || url[schemeLength] == '/')
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

namespace
{
void enqueue(std::unique_ptr<Transfer> transfer)
{
    // Held until the request is queued, so shutdown cannot take the worker away between the lookup
    // and add. The first request, or the first after a shutdown, starts a worker.
    std::lock_guard lock(workerMutex());
    if (workerSlot() == nullptr)
        workerSlot() = std::make_unique<Worker>();
    // Counted before the worker can see the request: it might complete at once, and the unsigned
    // count would wrap below zero.
    ++s_underWay;
    if (transfer->url == kLocalClockURL)
        ++s_localUnderWay;
    workerSlot()->add(std::move(transfer));
}
} // namespace

std::size_t requestsUnderWay()
{
    return s_underWay.load();
}

std::size_t localClockRequestsUnderWay()
{
    return s_localUnderWay.load();
}

void get(std::string url, Completion completion, RequestOptions options)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    transfer->completion = std::move(completion);
    transfer->options = options;
    enqueue(std::move(transfer));
}

void post(std::string url, std::string body, std::string_view contentType, Completion completion,
          RequestOptions options)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    transfer->post = true;
    transfer->postBody = std::move(body);
    // A header line with a line break would smuggle another header: such a type is left out.
    if (!contentType.empty() && contentType.find_first_of("\r\n") == std::string_view::npos)
        transfer->headers.reset(
            curl_slist_append(nullptr, ("Content-Type: " + std::string(contentType)).c_str()));
    transfer->completion = std::move(completion);
    transfer->options = options;
    enqueue(std::move(transfer));
}

void shutdown()
{
    // The worker is taken out under the lock but joined after its release, so a completion that
    // makes a request meanwhile does not deadlock; it gets a new worker. The call blocks until the
    // old worker's transfers have ended, must not come from a completion, and does nothing without
    // a worker.
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard lock(workerMutex());
        worker = std::move(workerSlot());
    }
    worker.reset();
}

void setLocalClock(std::function<double()> clock)
{
    std::lock_guard lock(clockMutex());
    localClock() = std::move(clock);
}

double localClockSeconds()
{
    {
        // The clock runs under the lock, so once setLocalClock has returned, the previous one is
        // no longer in use. For the same reason a clock must not call setLocalClock or
        // localClockSeconds.
        std::lock_guard lock(clockMutex());
        if (localClock())
            return localClock()();
    }
    // Used while no clock is set, which is also the state after setLocalClock gets an empty
    // function.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void setLogHandler(LogHandler handler)
{
    // Waits for a line being logged, so the previous handler is not running any more when this
    // returns. An empty handler sends the lines back to stderr.
    std::lock_guard lock(logMutex());
    logHandler() = std::move(handler);
}

} // namespace platform::http
