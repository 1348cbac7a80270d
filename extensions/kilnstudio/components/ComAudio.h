#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/2d/Component.h"
#include "engine/2d/PlayableProtocol.h"

namespace kilnstudio
{

class BinaryJsonDocument;
class BinaryJsonNode;

// What `ComAudio::deserialize` reads: a 1.x JSON object, or a binary-JSON record with the
// document that owns it. One of the first two is set; all are borrowed.
struct ComponentLoadData
{
    const rapidjson::Value* json = nullptr;
    // The record node, whose children are the members by position.
    const BinaryJsonNode* members = nullptr;
    BinaryJsonDocument* document = nullptr;
};

// The sound file and loop flag that a layout records for a node. Plays nothing itself.
class ComAudio : public kiln::Component, public kiln::PlayableProtocol
{
public:
    static constexpr std::string_view Name = "KLComAudio";

    // Autoreleased, or null when init fails.
    [[nodiscard]] static ComAudio* create();

    bool init() override { return true; }
    // Reads a "KLComAudio" or "KLBackgroundAudio" record (`data` is a ComponentLoadData*); see the source
    // for what each form reports.
    bool deserialize(void* data) override;
    void onEnter() override {}
    void onExit() override {}
    void onAdd() override {}
    void onRemove() override {}

    // Records sound id 0; stop does nothing.
    void start() override { _startedSoundId = 0; }
    void stop() override {}

    void setFile(std::string_view path) { _filePath = path; }
    const std::string& getFile() const { return _filePath; }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    std::uint32_t getStartedSoundId() const { return _startedSoundId; }

protected:
    ComAudio();

private:
    std::string _filePath;
    bool _loop = false;
    std::uint32_t _startedSoundId = 0;
};

} // namespace kilnstudio
