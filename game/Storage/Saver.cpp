/*
 * Collects the root record's state into one map and passes it to the serializer. The timer, the
 * pause handler and the save-now closure all end in Save, so each write carries the whole
 * document.
 */
#include "game/Storage/Saver.h"

#include "engine/base/Log.h"
#include "game/Storage/Storage.h"

#include <utility>

namespace Velmora::Storage
{
namespace
{
constexpr kiln::Logger logger{"SAVE"};
}

Saver::Saver(std::shared_ptr<ISerializer> serializer_, std::shared_ptr<IState> root_,
             const std::shared_ptr<QethGames::System::IScheduler>& scheduler, float interval,
             std::shared_ptr<QethGames::System::IApplication> application)
    : timer(scheduler != nullptr ? scheduler->Repeat(interval, [this](float) { (void)Save(); }) : nullptr),
      serializer(std::move(serializer_)), root(std::move(root_)), connection(std::move(application), this, 1)
{
}

Saver::~Saver() = default;

bool Saver::Save()
{
    // Without a serializer or root nothing is written, and the caller sees this as a failed save.
    if (serializer == nullptr || root == nullptr)
        return false;
    kiln::ValueMap document;
    document.max_load_factor(0.5f);
    WriteState(*root, document);
    return serializer->Write(document);
}

SaveNow SaveNowOf(std::weak_ptr<Saver> saver)
{
    return [saver = std::move(saver)]
    {
        // The lock keeps the saver alive for the length of the write; a saver already gone is
        // passed over without a log line.
        if (const std::shared_ptr<Saver> locked = saver.lock(); locked != nullptr && !locked->Save())
            logger.error("the save document could not be written; the next save tries again");
    };
}
} // namespace Velmora::Storage
