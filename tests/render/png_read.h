// png_read.h - reading a PNG back for the tests, with libpng.
#ifndef TESTS_RENDER_PNG_READ_H
#define TESTS_RENDER_PNG_READ_H

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int                   Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, row by row
    uint32_t              At(int x, int y) const { return Pixels[(size_t)y * Width + x]; }
};

// The picture in a PNG file; false with a message in error when it cannot be read.
bool ReadPng(const std::string& path, PngPicture* picture, std::string* error);

#endif
