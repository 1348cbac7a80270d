/*
 * Keeps whether the victory was presented, both in the play-through's Context and in the State
 * that is saved. The Context starts from the loaded State, and MarkPresented and SaveState copy
 * its flag back.
 */
#include "game/WinGame/Victory.h"

#include "game/Storage/Storage.h"

namespace Velmora::WinGame
{

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    state->presented = Storage::ReadBool(Storage::Get(dictionary, kPresentedKey));
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    document[kPresentedKey] = kiln::Value(presented.value_or(false));
}

// The state member is declared before the flag and the registration, so both can read it here,
// even when a null argument was replaced by a fresh record.
Context::Context(std::shared_ptr<State> state)
    : state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      presented_(state_->presented.value_or(false)), registration_(state_, this)
{
}

Context::~Context()
{
    registration_.Release();
}

void Context::MarkPresented()
{
    const bool first = !presented_;
    presented_ = true;
    state_->presented = true;
    // Both flags are set before the reporter runs, so a call to MarkPresented from inside it does
    // not report twice.
    if (first && victoryReporter_)
        victoryReporter_();
}

void Context::SaveState()
{
    state_->presented = presented_;
}

} // namespace Velmora::WinGame
