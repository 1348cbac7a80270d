#pragma once

// Waiting for answers that arrive on the transfer worker, and the layer's log lines.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/Http.h"

namespace velmora::test
{

// A value set once from another thread; `get` waits a bounded time for it.
template <class T> class Answer
{
public:
    Answer() : _future(_promise->get_future()) {}

    // The setter to hand to the worker; a second call is ignored.
    auto setter() const
    {
        return [promise = _promise, once = std::make_shared<std::once_flag>()](T value)
        { std::call_once(*once, [&] { promise->set_value(std::move(value)); }); };
    }

    bool arrives(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return _future.wait_for(limit) == std::future_status::ready;
    }

    T get()
    {
        EXPECT_TRUE(arrives()) << "no answer within the time limit";
        return _future.get();
    }

private:
    std::shared_ptr<std::promise<T>> _promise = std::make_shared<std::promise<T>>();
    std::future<T> _future;
};

// Collects the layer's log lines while it lives (any thread).
class HttpLogCapture
{
public:
    HttpLogCapture()
    {
        platform::http::setLogHandler(
            [lines = _lines, mutex = _mutex](std::string_view line)
            {
                std::lock_guard lock(*mutex);
                lines->emplace_back(line);
            });
    }
    ~HttpLogCapture() { platform::http::setLogHandler(nullptr); }
    HttpLogCapture(const HttpLogCapture&) = delete;
    HttpLogCapture& operator=(const HttpLogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(*_mutex);
        return *_lines;
    }
    bool contains(std::string_view text) const
    {
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    std::shared_ptr<std::vector<std::string>> _lines = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> _mutex = std::make_shared<std::mutex>();
};

} // namespace velmora::test
