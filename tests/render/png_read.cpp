// png_read.cpp - reading a PNG back for the tests, with libpng's simple API.
#include "png_read.h"

#include <png.h>

#include <cstring>

// The picture is filled in only after both libpng steps succeed, so a failed read leaves it as it
// was; error is written only on failure.
bool ReadPng(const std::string& path, PngPicture* picture, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = path + ": " + png.message;
        return false;
    }
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        *error = path + ": " + png.message;
        return false;
    }
    picture->Width = (int)png.width;
    picture->Height = (int)png.height;
    picture->Pixels.resize((size_t)png.width * png.height);
    // Packs three bytes into one pixel: AA 55 00 becomes 0xAA5500.
    for (size_t i = 0; i < picture->Pixels.size(); i++)
        picture->Pixels[i] = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return true;
}
