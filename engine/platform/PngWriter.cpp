// PNG files through libpng, whose errors jump back to the writer and are logged.

#include "engine/platform/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"PNG"};

// libpng reports through these; an error must not return.
void pngError(png_structp png, png_const_charp message)
{
    logger.warning("{}", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message)
{
    logger.warning("{}", message);
}

// Nothing with a destructor lives between the setjmp and a libpng call that may jump back to it.
bool encodePng(std::FILE* file, png_bytep* rows, int width, int height, int colourType)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    volatile bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Frames are mostly flat colour: unfiltered rows at a fast level are a fifth of the default's time
        // and about a tenth larger.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 3);
        png_set_rows(png, info, rows);
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return written;
}

} // namespace

namespace kiln
{

bool writePng(const std::string& path, const unsigned char* pixels, int width, int height, int channels)
{
    KILN_CHECK_RETURN(pixels != nullptr && width > 0 && height > 0, false, logger,
                      "\"{}\" refused: no pixels", path);
    const int colourType = channels == 4   ? PNG_COLOR_TYPE_RGBA
                           : channels == 3 ? PNG_COLOR_TYPE_RGB
                           : channels == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA
                           : channels == 1 ? PNG_COLOR_TYPE_GRAY
                                           : -1;
    KILN_CHECK_RETURN(colourType >= 0, false, logger, "\"{}\" refused: {} channels", path, channels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels + y * rowBytes);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    KILN_CHECK_RETURN(file != nullptr, false, logger, "\"{}\" cannot be opened for writing", path);
    const bool encoded = encodePng(file, rows.data(), width, height, colourType);
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed)
    {
        logger.warning("\"{}\" could not be written", path);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Data& pixels, int width, int height, int channels)
{
    KILN_CHECK_RETURN(width > 0 && height > 0 && channels > 0 &&
                          pixels.getSize() / channels >= static_cast<long long>(width) * height,
                      false, logger, "\"{}\" refused: {} bytes are too few for {} x {} pixels", path,
                      pixels.getSize(), width, height);
    return writePng(path, pixels.getBytes(), width, height, channels);
}

} // namespace kiln
