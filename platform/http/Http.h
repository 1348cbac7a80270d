#pragma once

// GET and POST requests over libcurl on one worker thread. Only http and https are fetched; a redirect is
// followed only within the request's scheme (http to http, https to https), at most a few times. Each
// request has bounded connect and total timeouts and a cap on the body; a reply is handed to the completion
// on the worker thread, never inside `get`. URLs are logged in their loggable form only. The one other
// address is the local time source "local:clock", answered on the worker from the local clock in the time
// server's reply form, so that a game without a server of its own keeps time.
//
//   platform::http::get("https://example.org/time", [](platform::http::Response reply) {
//       // worker thread: hand the reply to the main thread before game code sees it
//   });
//
// The worker starts with the first request and ends with `shutdown` (or at exit), which waits for the
// requests under way; their time is bounded by their timeouts.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::http
{

inline constexpr std::string_view kLocalClockURL = "local:clock";

struct Response
{
    long status = 0; // the HTTP status; 0 when no reply arrived
    std::string body;
    std::string error; // why no reply could be used; empty when one arrived

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct RequestOptions
{
    long connectTimeoutMs = 5000;
    long timeoutMs = 10000;
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
    // A PEM file of the certificate authorities an https server is checked against; empty: the system's.
    std::string caFile;
};

using Completion = std::function<void(Response reply)>;

// "http://" or "https://" (any case) followed by a host, without spaces or control characters; or the
// local time source.
bool isFetchableURL(std::string_view url);

// `text` with every byte that `keep` refuses written as "%XX" (upper-case hexadecimal).
std::string percentEncoded(std::string_view text, bool (*keep)(char));

// The URL as it may be logged: without the user information (names and passwords: the authority, from the
// scheme's slashes to the first "/", up to its last "@"), then without the query and the fragment, and with
// bytes below 0x21 and 0x7f percent-encoded so that a line stays one line.
std::string loggableURL(std::string_view url);

// Starts the request. A refused URL completes with an error too, on the worker.
void get(std::string url, Completion completion, RequestOptions options = {});

// A POST of the body with the content type, under the same rules as `get`.
void post(std::string url, std::string body, std::string_view contentType, Completion completion,
          RequestOptions options = {});

// The requests started whose completions have not returned yet, and those of them to the local time
// source (answered at once on the worker). Any thread.
std::size_t requestsUnderWay();
std::size_t localClockRequestsUnderWay();

// Waits for the requests under way, then stops the worker; a later `get` starts it again.
void shutdown();

// The local time source's clock, seconds since 1970 (null: the system clock). Any thread.
void setLocalClock(std::function<double()> clock);
double localClockSeconds();

// Where the layer's messages go: standard error until the embedder installs a handler.
using LogHandler = std::function<void(std::string_view line)>;
void setLogHandler(LogHandler handler);

} // namespace platform::http
