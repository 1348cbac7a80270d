#pragma once

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio
{

// "ImageView": the image (an existing file or a cached frame), nine-slice and size.
class ImageViewReader : public WidgetReader
{
public:
    static ImageViewReader* getInstance();
    static kiln::Ref* createInstance();

    ImageViewReader() = default;
    ~ImageViewReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "ImageViewReader"; }
};

// "LoadingBar": the bar image (a missing file falls back to a frame of that name), direction and
// percentage, then the common widget options.
class LoadingBarReader : public WidgetReader
{
public:
    static LoadingBarReader* getInstance();
    static kiln::Ref* createInstance();

    LoadingBarReader() = default;
    ~LoadingBarReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "LoadingBarReader"; }
};

// "Slider": bar, ball and progress images, display state, the common widget options, then the percentage.
class SliderReader : public WidgetReader
{
public:
    static SliderReader* getInstance();
    static kiln::Ref* createInstance();

    SliderReader() = default;
    ~SliderReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "SliderReader"; }
};

// "TextAtlas" (the editor's "LabelAtlas"): a text drawn from a character-map image file.
class TextAtlasReader : public WidgetReader
{
public:
    static TextAtlasReader* getInstance();
    static kiln::Ref* createInstance();

    TextAtlasReader() = default;
    ~TextAtlasReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "TextAtlasReader"; }
};

} // namespace kilnstudio
