#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

// "TabControl": a tab control with its tabs. Each tab's header is built by the tab header reader, its
// content panel by the loader's node builder; the tabs never reach the loader as children.
class TabControlReader : public kiln::Ref, public kilnstudio::NodeReaderProtocol
{
public:
    static TabControlReader* getInstance();
    static kiln::Ref* createInstance();

    TabControlReader() = default;
    ~TabControlReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The tab control's own fields and its tabs; not the common options.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // The tab control with its tabs, then the common widget options.
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

// The header of one tab: title, title font and the five check-button images. Not registered by name.
class TabHeaderReader : public kiln::Ref, public kilnstudio::NodeReaderProtocol
{
public:
    static TabHeaderReader* getInstance();

    TabHeaderReader() = default;
    ~TabHeaderReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};
