/*
 * Reads a TGA held in memory and hands its pixels to an Image. readTgaImage wraps the parser,
 * which fills a malloc'd record field by field, expands or copies the pixels, puts red first and
 * turns top-first rows over. The status in the record says whether the pixels may be used:
 * Image::initWithTGAData accepts TGA_OK alone, maps type and depth to a pixel format and takes the
 * pixels out of the record. The record itself stays with the caller.
 */
#include "engine/platform/ImageTGA.h"

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
constexpr kiln::Logger logger{"IMAGE"};
} // namespace

namespace kiln
{

namespace
{
constexpr long long kHeaderSize = 18;

// Where the pixel data begins: after the header, the image-ID field and any colour-map entries.
long long pixelDataOffset(const unsigned char* data, long long length)
{
    // Byte 0 is the length of the image ID, so a file with a 10-byte ID and no colour map has its
    // pixels at 28.
    long long offset = kHeaderSize + data[0];
    if (length >= 8 && data[1] != 0)
    {
        // An entry takes whole bytes: 256 entries of 15 bits fill 512 bytes, 256 of 24 bits fill
        // 768. True-colour files may carry a map too, so it is skipped whatever the type.
        const long long entries = data[5] | (data[6] << 8);
        const long long entryBits = data[7];
        offset += entries * ((entryBits + 7) / 8);
    }
    return offset;
}

// TGA keeps blue first. The swap touches bytes 0 and 2, so callers test for a depth of at least 24
// bits; alpha in byte 3 stays put.
void swapRedBlue(unsigned char* pixel)
{
    std::swap(pixel[0], pixel[2]);
}

// The record, its pixels held apart until they are complete.
MallocPtr<TgaReadResult> readTga(const unsigned char* data, long long length)
{
    MallocPtr<TgaReadResult> result = allocateBlock<TgaReadResult>(1, true);
    if (result == nullptr)
        return nullptr;
    // This remains the status for data shorter than the 18-byte header; the fields read up to that
    // point are still filled in.
    result->status = TGA_ERROR_MEMORY;
    if (length < 3)
        return result;
    result->type = data[2];
    if (length < 17)
        return result;
    result->width = static_cast<std::uint16_t>(data[12] | (data[13] << 8));
    result->height = static_cast<std::uint16_t>(data[14] | (data[15] << 8));
    result->pixelDepth = data[16];
    if (length == 17)
        return result;
    // Bit 5 of the descriptor marks rows stored top first.
    result->flipped = data[17] & 0x20;

    if (result->type != 2 && result->type != 3 && result->type != 10)
    {
        // Type 1 is colour-mapped; the other refused types, 9 and 11 among them, share the second
        // code.
        result->status = result->type == 1 ? TGA_ERROR_INDEXED_COLOR : TGA_ERROR_COMPRESSED_FILE;
        return result;
    }

    const long long bytesPerPixel = result->pixelDepth / 8;
    const long long width = result->width, height = result->height;
    // The product needs 64 bits: 31 bytes times 65535 times 65535 is about 133 billion.
    const long long total = bytesPerPixel * width * height;
    if (total <= 0)
    {
        // Nothing to read: a zero side or a depth below 8 bits.
        result->status = TGA_ERROR_READING_FILE;
        return result;
    }
    // Tested before the allocation, so oversized dimensions never reach it.
    const long long side = Image::maxImageSide();
    if (width > side || height > side)
    {
        result->status = TGA_ERROR_MEMORY;
        return result;
    }
    MallocPtr<unsigned char> pixels = allocateBlock<unsigned char>(static_cast<std::size_t>(total), true);
    if (pixels == nullptr)
    {
        result->status = TGA_ERROR_MEMORY;
        return result;
    }

    long long offset = pixelDataOffset(data, length);
    if (result->type == 10)
    {
        const long long pixelCount = width * height;
        // Outlives the iteration because a run repeats it. The deepest pixel, 255 / 8 = 31 bytes,
        // fits.
        unsigned char pixel[32] = {};
        int remaining = 0;
        bool run = false;
        for (long long i = 0; i < pixelCount; ++i)
        {
            bool readPixel = true;
            if (remaining > 0)
            {
                --remaining;
                readPixel = !run;
            }
            else
            {
                // Running out of bytes just ends the loop and leaves the status to be set to
                // TGA_OK below, whereas the uncompressed branch refuses short data.
                if (offset >= length)
                    break;
                // The low seven bits are the pixel count less one: 0x83 reads one pixel and
                // repeats it three times, 0x03 reads four separate pixels.
                const unsigned char header = data[offset++];
                remaining = header & 0x7F;
                run = (header & 0x80) != 0;
            }
            if (readPixel)
            {
                if (length - offset < bytesPerPixel)
                    break;
                std::memcpy(pixel, data + offset, static_cast<std::size_t>(bytesPerPixel));
                offset += bytesPerPixel;
                if (result->pixelDepth >= 24)
                    swapRedBlue(pixel);
            }
            std::memcpy(pixels.get() + i * bytesPerPixel, pixel, static_cast<std::size_t>(bytesPerPixel));
        }
    }
    else
    {
        if (offset > length || length - offset < total)
        {
            result->status = TGA_ERROR_READING_FILE;
            return result;
        }
        std::memcpy(pixels.get(), data + offset, static_cast<std::size_t>(total));
        if (result->pixelDepth >= 24)
            for (long long i = 0; i < total; i += bytesPerPixel)
                swapRedBlue(pixels.get() + i);
    }
    result->status = TGA_OK;

    if (result->flipped != 0)
    {
        const long long rowBytes = width * bytesPerPixel;
        const MallocPtr<unsigned char> scratch =
            allocateBlock<unsigned char>(static_cast<std::size_t>(rowBytes));
        if (scratch == nullptr)
        {
            result->status = TGA_ERROR_MEMORY;
            // The pixels go out even with the error status, so the caller has them to free.
            result->imageData = pixels.release();
            return result;
        }
        // Rows are swapped in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change
        // places and row 2 stays.
        for (long long row = 0; row < height / 2; ++row)
        {
            unsigned char* top = pixels.get() + row * rowBytes;
            unsigned char* bottom = pixels.get() + (height - 1 - row) * rowBytes;
            std::memcpy(scratch.get(), top, static_cast<std::size_t>(rowBytes));
            std::memcpy(top, bottom, static_cast<std::size_t>(rowBytes));
            std::memcpy(bottom, scratch.get(), static_cast<std::size_t>(rowBytes));
        }
        result->flipped = 0;
    }
    result->imageData = pixels.release();
    return result;
}

} // namespace

TgaReadResult* readTgaImage(const unsigned char* data, long long length)
{
    return data == nullptr ? nullptr : readTga(data, length).release();
}

// A refused format still costs the record its pixels, because they are moved out before the format
// is checked; the record's pointer is null from then on.
bool Image::initWithTGAData(TgaReadResult* result)
{
    if (result == nullptr || result->status != TGA_OK || result->imageData == nullptr)
        return false;
    backend::PixelFormat format = backend::PixelFormat::NONE;
    if (result->type == 2 || result->type == 10)
    {
        if (result->pixelDepth == 32)
            format = backend::PixelFormat::RGBA8;
        else if (result->pixelDepth == 24)
            format = backend::PixelFormat::RGB8;
        else if (result->pixelDepth == 16)
            format = backend::PixelFormat::RGB5A1;
    }
    else if (result->type == 3 && result->pixelDepth == 8)
        format = backend::PixelFormat::L8;
    Data pixels;
    pixels.adoptBytes(std::exchange(result->imageData, nullptr),
                      static_cast<long long>(result->width) * result->height * (result->pixelDepth / 8));
    KILN_CHECK_RETURN(format != backend::PixelFormat::NONE, false, logger,
                      "TGA of type {} and depth {} refused", result->type, result->pixelDepth);
    _pixelFormat = format;
    _width = result->width;
    _height = result->height;
    takeData(std::move(pixels));
    _fileType = Format::TGA;
    return true;
}

} // namespace kiln
