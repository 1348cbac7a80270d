#include "app/linux/FrameCapture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"

FrameCapture::FrameCapture()
{
    kiln::Director* director = kiln::Director::getInstance();
    listener_ = director->getEventDispatcher()->addCustomEventListener(
        kiln::Director::EVENT_AFTER_DRAW,
        [this, director](kiln::EventCustom*)
        {
            ++framesDrawn_;
            if (!armed_)
                return;
            armed_ = false;
            director->getRenderer()->getCommandBuffer()->capture(
                nullptr, [this](const kiln::backend::PixelBuffer& captured) { pixels_ = captured; });
        });
}

FrameCapture::~FrameCapture()
{
    if (kiln::Director::hasInstance() && listener_ != nullptr)
        kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

void FrameCapture::Arm()
{
    // The drawable the frame takes must be readable.
    if (kiln::backend::Device* device = kiln::backend::Device::getInstance())
        device->setFrameBufferOnly(false);
    pixels_ = {};
    armed_ = true;
}

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct PngWriter
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};
} // namespace

bool WritePng(const std::string& path, const kiln::backend::PixelBuffer& pixels)
{
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
    if (pixels.width <= 0 || pixels.height <= 0 ||
        static_cast<std::size_t>(pixels.data.getSize()) < rowBytes * static_cast<std::size_t>(pixels.height))
    {
        kiln::log("SCREENSHOT: no frame to write to {}", path);
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr)
    {
        kiln::log("SCREENSHOT: cannot write {}", path);
        return false;
    }
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png != nullptr)
        writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr)
    {
        kiln::log("SCREENSHOT: PNG: cannot start writing {}", path);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels.data.getBytes() + y * rowBytes);
    if (setjmp(png_jmpbuf(writer.png)) != 0)
    {
        kiln::log("SCREENSHOT: PNG: writing {} failed", path);
        return false;
    }
    png_init_io(writer.png, file.get());
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    png_write_image(writer.png, rows.data());
    png_write_end(writer.png, nullptr);
    return true;
}
