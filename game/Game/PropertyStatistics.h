#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{

// Every inventory item, education and job the character has had, in ascending byte order.
class PropertyStatistics
{
public:
    PropertyStatistics() = default;
    explicit PropertyStatistics(const std::vector<std::string>& ids) : ids_(ids.begin(), ids.end()) {}

    // Inserting an identifier already present changes nothing; nobody is told.
    void Insert(const std::string& id) { ids_.insert(id); }
    bool Contains(std::string_view id) const { return ids_.find(id) != ids_.end(); }
    std::vector<std::string> GetAll() const { return {ids_.begin(), ids_.end()}; }
    const std::set<std::string, std::less<>>& GetIds() const { return ids_; }

private:
    std::set<std::string, std::less<>> ids_;
};

} // namespace Velmora::Game
