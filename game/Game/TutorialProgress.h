#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Velmora
{

// What the game model reads of a tutorial's progress: running while one of the tutorial's stages runs
// (the model then keeps the saved record as it was). Each tutorial's Progress is one of these.
class TutorialProgress
{
public:
    virtual ~TutorialProgress() = default;
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

private:
    bool running_ = false;
};

// Shares a tutorial's Progress (T, which derives from TutorialProgress) and keeps it as the model's
// TutorialProgress too, so that the model reads the running flag while T stays only declared for it.
// Assigning needs T complete; reading IsRunning does not.
template <class T> class TutorialProgressPtr
{
public:
    TutorialProgressPtr() = default;
    TutorialProgressPtr(std::nullptr_t) {}
    TutorialProgressPtr(std::shared_ptr<T> progress) : progress_(std::move(progress)), model_(progress_.get())
    {
        static_assert(std::is_base_of_v<TutorialProgress, T>, "a tutorial's progress is a TutorialProgress");
    }

    T* operator->() const { return progress_.get(); }
    T& operator*() const { return *progress_; }
    T* get() const { return progress_.get(); }
    operator const std::shared_ptr<T>&() const { return progress_; }
    explicit operator bool() const { return progress_ != nullptr; }
    void reset() { *this = nullptr; }

    // False while nothing is assigned.
    bool IsRunning() const { return model_ != nullptr && model_->IsRunning(); }

    friend bool operator==(const TutorialProgressPtr& a, const std::shared_ptr<T>& b)
    {
        return a.progress_ == b;
    }
    friend bool operator==(const TutorialProgressPtr& a, std::nullptr_t) { return a.progress_ == nullptr; }

private:
    std::shared_ptr<T> progress_;
    const TutorialProgress* model_ = nullptr;
};

} // namespace Velmora
