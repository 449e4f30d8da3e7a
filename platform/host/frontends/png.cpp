// png.cpp - PNG snapshots of the screen (the script's snap), written as a
// new file (new_file.h), so a failed write leaves any old file whole.
// Desktop only: a web page has no files to write.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif
#ifdef __EMSCRIPTEN__
#error "png.cpp writes files of the host: not part of the web build"
#endif

#include "platform/host/frontends/render.h"
#include "platform/host/machine/new_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

// libpng's write errors come from a failed fwrite: keep its errno for the
// caller's message (one without a cause of the system's is an I/O error).
static int PngErrno;

static void PngError(png_structp png, png_const_charp)
{
    PngErrno = errno ? errno : EIO;
    longjmp(png_jmpbuf(png), 1);
}

bool VpcWritePng(const VpcImage* image, const char* path)
{
    VpcNewFile file;
    if (!VpcNewFileOpen(&file, path)) return false;
    static png_byte row[VpcMaxWidth * 3];
    png_structp     png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    png_infop       info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        VpcNewFileFinish(&file, false);
        errno = ENOMEM;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        VpcNewFileFinish(&file, false);
        errno = PngErrno;
        return false;
    }
    errno = 0;
    png_init_io(png, file.File);
    png_set_IHDR(png, info, (png_uint_32)image->Width, (png_uint_32)image->Height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image->Height; y++) {
        const uint32_t* p = image->Pixels + y * image->Width;
        for (int x = 0; x < image->Width; x++) {
            row[3 * x] = (png_byte)(p[x] >> 16);
            row[3 * x + 1] = (png_byte)(p[x] >> 8);
            row[3 * x + 2] = (png_byte)p[x];
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return VpcNewFileFinish(&file, true);
}
