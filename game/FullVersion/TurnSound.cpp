/*
 * Plays a sound after a performed move. The base handler listens to the turn performer and asks
 * SoundFor which sound belongs to the move's id; the two derived kinds answer from a category
 * table or from a fixed set of ids. An empty answer means silence.
 */
#include "game/FullVersion/TurnSound.h"

#include "framework/Sound/IPlayer.h"
#include "game/Settings/Library.h"

namespace Velmora::FullVersion
{

TurnSound::Impl::Impl(std::shared_ptr<QethGames::Sound::IPlayer> player,
                      std::shared_ptr<Game::ITurnPerformer> performer)
    : player_(std::move(player)), performer_(std::move(performer))
{
    if (performer_)
    {
        // Only the base part exists at this point, and SoundFor belongs to the derived class, so
        // moves may be reported only once construction is over.
        performer_->AddHandler(this);
        registered_ = true;
    }
}

TurnSound::Impl::~Impl()
{
    // The performer is held by shared ownership, so it is still alive to be unregistered from.
    if (registered_)
        performer_->RemoveHandler(this);
}

void TurnSound::Impl::OnPerformed(std::string_view id)
{
    // The view points into this object's own table or string, which outlives the call.
    const std::string_view sound = SoundFor(id);
    if (!sound.empty() && player_)
        (void)player_->Play(sound, 0.0f, 1.0f, nullptr); // a sound that cannot play is skipped
}

TurnSound::CategoryTable TurnSound::DefaultCategorySounds()
{
    CategoryTable table;
    // Every category gets the item sound first, so that only the exceptions need naming below.
    table.fill("Sounds/Item.wav");
    table[static_cast<std::size_t>(ItemCategory::Health)] = "Sounds/Welfare.wav";
    table[static_cast<std::size_t>(ItemCategory::Happiness)] = "Sounds/Welfare.wav";
    return table;
}

TurnSound TurnSound::ByCategory(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                std::shared_ptr<Game::ITurnPerformer> performer,
                                std::shared_ptr<const Settings::Library> library, CategoryTable table)
{
    // The performer keeps the handler's address. With the handler on the heap, the TurnSound can
    // be moved while that address stays the same.
    return TurnSound(std::make_unique<Impl::CategorySoundImpl>(std::move(player), std::move(performer),
                                                               std::move(table), std::move(library)));
}

TurnSound TurnSound::ForIds(std::shared_ptr<QethGames::Sound::IPlayer> player,
                            std::shared_ptr<Game::ITurnPerformer> performer,
                            std::set<std::string, std::less<>> ids, std::string sound)
{
    return TurnSound(std::make_unique<Impl::SingleSoundImpl>(std::move(player), std::move(performer),
                                                             std::move(ids), std::move(sound)));
}

TurnSound::Impl::CategorySoundImpl::CategorySoundImpl(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                                      std::shared_ptr<Game::ITurnPerformer> performer,
                                                      CategoryTable table,
                                                      std::shared_ptr<const Settings::Library> library)
    : Impl(std::move(player), std::move(performer)), table_(std::move(table)), library_(std::move(library))
{
}

std::string_view TurnSound::Impl::CategorySoundImpl::SoundFor(std::string_view id) const
{
    if (!library_)
        return {};
    // An id without a category in the library has no sound.
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    if (!category)
        return {};
    const auto index = static_cast<std::size_t>(*category);
    // A category value of 12 or more lies outside the table and gives silence instead of a read
    // past its end.
    return index < table_.size() ? std::string_view(table_[index]) : std::string_view();
}

TurnSound::Impl::SingleSoundImpl::SingleSoundImpl(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                                  std::shared_ptr<Game::ITurnPerformer> performer,
                                                  std::set<std::string, std::less<>> ids, std::string sound)
    : Impl(std::move(player), std::move(performer)), ids_(std::move(ids)), sound_(std::move(sound))
{
}

std::string_view TurnSound::Impl::SingleSoundImpl::SoundFor(std::string_view id) const
{
    // The set's transparent comparison finds the view without building a string.
    return ids_.find(id) != ids_.end() ? std::string_view(sound_) : std::string_view();
}

} // namespace Velmora::FullVersion
