#pragma once

#include "base/HandlerList.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game
{

// Told after every Add.
class IExperienceHandler
{
public:
    virtual ~IExperienceHandler() = default;
    virtual void OnExperienceChanged() = 0;
};

// Months of experience under each job and education identifier.
class Experience
{
public:
    // The first of two equal keys wins; saved negative counts read as 0.
    explicit Experience(const std::vector<std::pair<std::string, int>>& entries = {});
    explicit Experience(const std::map<std::string, int>& entries);

    Experience(const Experience&) = delete;
    Experience& operator=(const Experience&) = delete;

    // 0 for an absent key; never inserts.
    int Get(const std::string& key) const;
    // Adds (saturating at the 32-bit bounds), inserting the key when absent, then tells every handler.
    void Add(const std::string& key, int months);

    const std::map<std::string, int, std::less<>>& GetAll() const { return months_; }

    void AddHandler(IExperienceHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IExperienceHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<IExperienceHandler> handlers_;
    std::map<std::string, int, std::less<>> months_;
};

} // namespace Velmora::Game
