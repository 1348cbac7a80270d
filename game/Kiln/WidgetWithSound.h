#pragma once

#include <memory>
#include <new>
#include <string>

#include "engine/base/RefPtr.h"
#include "framework/Sound/IPlayer.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

// A button that sounds after every reaction of its screen to a release inside it. T is an engine or
// framework button class whose constructor it can reach.
template <class T> class WidgetWithSound : public T
{
public:
    // Autoreleased; null when allocation or init fails. With no player the button is silent.
    [[nodiscard]] static WidgetWithSound* Create(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                                 std::string sound)
    {
        return Initialized(new (std::nothrow) WidgetWithSound(std::move(player), std::move(sound)));
    }

protected:
    WidgetWithSound(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound)
        : player_(std::move(player)), sound_(std::move(sound))
    {
    }

    void notifyRelease() override
    {
        // The release may take the button off its screen; it stays alive until the sound is asked for.
        const kiln::RefPtr<kiln::Ref> alive(this);
        T::notifyRelease();
        if (player_ && !sound_.empty())
            (void)player_->Play(sound_, 0.0f, 1.0f, nullptr); // a sound that cannot play is skipped
    }

private:
    std::shared_ptr<QethGames::Sound::IPlayer> player_;
    std::string sound_;
};

} // namespace Velmora::Kiln
