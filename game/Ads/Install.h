#pragma once

// The play-through's ads: the chains over the application's ad policy, held back by the main tutorial
// while it runs, and the banner and reward handlers on the loader.

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Storage/SaveNow.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace QethGames::Sound
{
class IMusic;
} // namespace QethGames::Sound

namespace QethGames::System
{
class ICalendar;
} // namespace QethGames::System

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Statistics
{
class IAdsReporter;
} // namespace Velmora::Statistics

namespace Velmora::Storage
{
class KeptRecord;
} // namespace Velmora::Storage

namespace Velmora::Store
{
class IPremium;
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::TutorialV3
{
class Context;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{
class Context;
} // namespace Velmora::TriggerTutorial

namespace Velmora::FullVersion
{
class AdsFeatures;
class ApplicationSoundContext;
class AudioAdsPerformer;
class GameLoopExecutor;
} // namespace Velmora::FullVersion

namespace Velmora::Ads
{

class Context;

struct Services
{
    static constexpr std::string_view kFeature = "Ads";
    // The tables, the music and the calendar as the application holds them, the pass record from the
    // game's record, the save through the play-through's saver; the rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<Context> ads;
    FullVersion::Required<FullVersion::GameLoopExecutor> executor;
    FullVersion::Required<TextContext> text;
    FullVersion::Required<const Settings::Library> library;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // Each may be empty; the ads then do without it, as AdsFeatures says.
    std::shared_ptr<QethGames::Sound::IMusic> music;
    std::shared_ptr<Store::IPremium> premium;
    std::shared_ptr<Storage::KeptRecord> passRecord;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::shared_ptr<Statistics::IAdsReporter> adsReporter;
    std::shared_ptr<Store::PremiumItemsCatalog> catalog;
    Storage::SaveNow save;
    // The main tutorial; it holds the ads back only while it is active.
    std::shared_ptr<TutorialV3::Context> tutorial;
};

// The application's music rests while an advertisement with sound plays.
struct AudioServices
{
    FullVersion::Required<Context> ads;
    FullVersion::Required<FullVersion::ApplicationSoundContext> sound;
};

std::shared_ptr<FullVersion::AudioAdsPerformer> InstallAudioAds(const AudioServices& services);

// Provides the play-through's ads (also as the advertising context its observers reach), their handlers
// bound on the loader.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct TriggerTutorialServices
{
    static constexpr std::string_view kFeature = "Ads";
    static TriggerTutorialServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::AdsFeatures> ads;
    // Empty for a game without them.
    std::shared_ptr<TriggerTutorial::Context> tutorial;
};

// The triggered tutorials hold the ads back while a stage is unfinished.
[[nodiscard]] Refusal Install(const TriggerTutorialServices& services, Registrar& registrar);

} // namespace Velmora::Ads
