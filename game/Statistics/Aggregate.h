#pragma once

// The fan-out every analytics interface has: an aggregate calls the same operation on each member, first
// to last, with the same arguments (a text taken by value is copied afresh for each member). The members
// are fixed at construction; empty ones are skipped. Main thread only.

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace Velmora::Statistics
{

template <class Interface> class Aggregate : public Interface
{
public:
    Aggregate(std::initializer_list<std::shared_ptr<Interface>> members) : members_(members) {}
    explicit Aggregate(std::vector<std::shared_ptr<Interface>> members) : members_(std::move(members)) {}

protected:
    template <class F> void Each(const F& call) const
    {
        for (const std::shared_ptr<Interface>& member : members_)
            if (member)
                call(*member);
    }

private:
    std::vector<std::shared_ptr<Interface>> members_;
};

} // namespace Velmora::Statistics
