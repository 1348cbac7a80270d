#pragma once

// The sound of a performed move: by the catalogue category of its id, or one sound for a fixed set of
// ids. Registered with its turn performer for its whole life. Main thread only.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "game/Game/TurnPerformer.h"
#include "game/Quantities/ItemCategory.h"

namespace QethGames::Sound
{
class IPlayer;
}
namespace Velmora::Settings
{
class Library;
}

namespace Velmora::FullVersion
{

class TurnSound
{
public:
    class Impl : public Game::ITurnHandler
    {
    public:
        class CategorySoundImpl;
        class SingleSoundImpl;

        Impl(std::shared_ptr<QethGames::Sound::IPlayer> player,
             std::shared_ptr<Game::ITurnPerformer> performer);
        ~Impl() override;
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;

        void OnPerformed(std::string_view id) override;
        // Empty when the id has no sound.
        virtual std::string_view SoundFor(std::string_view id) const = 0;

    private:
        std::shared_ptr<QethGames::Sound::IPlayer> player_;
        std::shared_ptr<Game::ITurnPerformer> performer_;
        bool registered_ = false;
    };

    // The item sound of each catalogue category, indexed by the category's value.
    using CategoryTable = std::array<std::string, 12>;
    static CategoryTable DefaultCategorySounds();

    static TurnSound ByCategory(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                std::shared_ptr<Game::ITurnPerformer> performer,
                                std::shared_ptr<const Settings::Library> library, CategoryTable table);
    static TurnSound ForIds(std::shared_ptr<QethGames::Sound::IPlayer> player,
                            std::shared_ptr<Game::ITurnPerformer> performer,
                            std::set<std::string, std::less<>> ids, std::string sound);

    explicit TurnSound(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::unique_ptr<Impl> impl_;
};

class TurnSound::Impl::CategorySoundImpl : public TurnSound::Impl
{
public:
    CategorySoundImpl(std::shared_ptr<QethGames::Sound::IPlayer> player,
                      std::shared_ptr<Game::ITurnPerformer> performer, CategoryTable table,
                      std::shared_ptr<const Settings::Library> library);

    std::string_view SoundFor(std::string_view id) const override;

private:
    CategoryTable table_;
    std::shared_ptr<const Settings::Library> library_;
};

class TurnSound::Impl::SingleSoundImpl : public TurnSound::Impl
{
public:
    SingleSoundImpl(std::shared_ptr<QethGames::Sound::IPlayer> player,
                    std::shared_ptr<Game::ITurnPerformer> performer, std::set<std::string, std::less<>> ids,
                    std::string sound);

    std::string_view SoundFor(std::string_view id) const override;

private:
    std::set<std::string, std::less<>> ids_;
    std::string sound_;
};

} // namespace Velmora::FullVersion
