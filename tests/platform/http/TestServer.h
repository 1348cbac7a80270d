#pragma once

// A local HTTP server for tests (cpp-httplib), bound to 127.0.0.1 on a port the system chooses, serving
// fixed replies by path to GET and POST (posted bodies are kept):
//
//   velmora::test::TestServer server;
//   server.reply("/time", 200, R"({"status":0,"data":250})");
//   server.hold("/slow");                      // answers only once released (or the server stops)
//   server.cutOff("/cut", 200, body);          // announces the whole body, sends half, then hangs up
//   const std::string url = server.url("/time");
//
// The server runs on its own thread from construction to destruction. Requests are counted per path. Given
// a certificate and its key the server speaks https (its `url` says so).

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test
{

class TestServer
{
public:
    TestServer() : _server(std::make_unique<httplib::Server>()) { start(); }

    // The key and the certificate stay the caller's and must outlive the server.
    TestServer(X509* certificate, EVP_PKEY* key)
        : _server(std::make_unique<httplib::SSLServer>(certificate, key)), _scheme("https")
    {
        start();
    }

    ~TestServer()
    {
        release();
        _server->stop();
        _thread.join();
    }

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path) const
    {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    void reply(const std::string& path, int status, std::string body,
               std::string contentType = "application/json")
    {
        std::lock_guard lock(_mutex);
        _replies[path] = Reply{status, std::move(body), std::move(contentType), {}};
    }

    // A redirect to another address.
    void redirect(const std::string& path, std::string location)
    {
        std::lock_guard lock(_mutex);
        _replies[path] = Reply{302, {}, "text/plain", std::move(location)};
    }

    // The reply announces the body's whole length but the connection closes after its first half.
    void cutOff(const std::string& path, int status, std::string body)
    {
        std::lock_guard lock(_mutex);
        _replies[path] = Reply{status, std::move(body), "application/json", {}, true};
    }

    // Requests of the path wait until `release` before they get their reply (404 when none is set).
    void hold(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        _held[path] = true;
    }

    void release()
    {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _releasedChanged.notify_all();
    }

    int requests(const std::string& path) const
    {
        std::lock_guard lock(_mutex);
        const auto found = _requests.find(path);
        return found == _requests.end() ? 0 : found->second;
    }

    // The bodies posted to the path, in arrival order, and the content type of the last one.
    std::vector<std::string> bodies(const std::string& path) const
    {
        std::lock_guard lock(_mutex);
        const auto found = _bodies.find(path);
        return found == _bodies.end() ? std::vector<std::string>{} : found->second;
    }
    std::string contentType(const std::string& path) const
    {
        std::lock_guard lock(_mutex);
        const auto found = _contentTypes.find(path);
        return found == _contentTypes.end() ? std::string{} : found->second;
    }

private:
    void start()
    {
        _port = _server->bind_to_any_port("127.0.0.1");
        _server->Get(".*", [this](const httplib::Request& request, httplib::Response& response)
                     { answer(request.path, response); });
        _server->Post(".*",
                      [this](const httplib::Request& request, httplib::Response& response)
                      {
                          {
                              std::lock_guard lock(_mutex);
                              _bodies[request.path].push_back(request.body);
                              _contentTypes[request.path] = request.get_header_value("Content-Type");
                          }
                          answer(request.path, response);
                      });
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // Stopping works only once the server runs; the socket takes connections already.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    struct Reply
    {
        int status = 404;
        std::string body;
        std::string contentType;
        std::string location;
        bool cutOff = false;
    };

    void answer(const std::string& path, httplib::Response& response)
    {
        std::unique_lock lock(_mutex);
        ++_requests[path];
        if (_held.count(path) != 0)
            _releasedChanged.wait_for(lock, std::chrono::seconds(20), [this] { return _released; });
        const auto found = _replies.find(path);
        const Reply reply = found == _replies.end() ? Reply{} : found->second;
        lock.unlock();
        response.status = reply.status;
        if (!reply.location.empty())
            response.set_header("Location", reply.location);
        if (!reply.cutOff)
            return response.set_content(reply.body, reply.contentType.c_str());
        response.set_content_provider(reply.body.size(), reply.contentType.c_str(),
                                      [half = reply.body.substr(0, reply.body.size() / 2)](
                                          std::size_t offset, std::size_t, httplib::DataSink& sink)
                                      {
                                          if (offset == 0)
                                              sink.write(half.data(), half.size());
                                          return offset == 0;
                                      });
    }

    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _releasedChanged;
    std::map<std::string, Reply> _replies;
    std::map<std::string, bool> _held;
    std::map<std::string, int> _requests;
    std::map<std::string, std::vector<std::string>> _bodies;
    std::map<std::string, std::string> _contentTypes;
    bool _released = false;
};

} // namespace velmora::test
