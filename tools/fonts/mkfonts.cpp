// mkfonts.cpp - converts Debian's console fonts into the code page 437 glyph
// tables of fonts.h, as a C++ source. Runs at build time.
//
// Usage: mkfonts FONT_FOLDER OUTPUT.cpp
//
// Index of this file
//   [SECTION] Where each glyph comes from
//   [SECTION] Hand-drawn glyphs
//   [SECTION] Reading a font (gzip, PSF 1 and 2, Unicode tables)
//   [SECTION] Choosing the glyphs
//   [SECTION] Writing the source
//   [SECTION] Main
//
// Each code page 437 character is looked up by its Unicode code point
// (cp437.cpp's table) in a chain of fonts, the first font that has it wins.
// A character no font has under its own code point is looked up under an
// alternate code point with the same picture. The hand-drawn glyphs below
// fill the rest and replace glyphs the fonts draw wrongly. Any font missing, unreadable or of the wrong
// size stops the build with a message naming the file and its package.

#include "platform/host/machine/cp437.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// [SECTION] Where each glyph comes from

struct FontFile {
    const char* Name;     // file in the font folder
    const char* Package;  // Debian package that installs it
};

// The Greek VGA fonts keep the VGA ROM's pictures for 01h-1Fh, the shades,
// half blocks and mixed single/double box lines; the Uni2 fonts add the
// Latin letters (å, ì, Å, ò) the Greek set leaves out.
static const FontFile Chain8x16[] = {
    {"FullGreek-VGA16.psf.gz", "console-setup-linux"},
    {"Uni2-VGA16.psf.gz", "console-setup-linux"},
};
static const FontFile Chain8x8[] = {
    {"FullGreek-VGA8.psf.gz", "console-setup-linux"},
    {"Uni2-VGA8.psf.gz", "console-setup-linux"},
};

// Characters that the fonts hold only under another code point with the
// same picture: the fonts' U+25BA and U+25C4 are missing, and U+25B6 and
// U+25C0 of the Greek fonts are the same solid triangles.
struct Alternate {
    uint8_t  Code;     // code page 437 character
    uint16_t Unicode;  // code point to look up instead
};
static const Alternate Alternates[] = {
    {0x10, 0x25B6},  // right-pointing triangle
    {0x11, 0x25C0},  // left-pointing triangle
};

// [SECTION] Hand-drawn glyphs
// 8x8 glyphs drawn here take the place of the fonts' glyphs. Two kinds:
// characters no 8x8 console font has in any form (9Eh, A9h, ECh, EFh, F0h),
// and the Greek letters E0h-EEh, for which the 8x8 VGA fonts hold the
// pictures of other characters (U+03B1 shows a sharp s, U+03C0 a triple
// bar, U+0393 a box piece). Rows top first, bit 7 leftmost, drawn to the
// proportions of the fonts' own glyphs (the not sign mirrored, the equals
// sign tripled, the 8x16 font's letters shortened).
struct HandGlyph {
    uint8_t Code;     // code page 437 character
    uint8_t Rows[8];  // pixel rows of the 8x8 glyph
};
// clang-format off
static const HandGlyph Hand8x8[] = {
    {0x9E, {   // peseta sign
        0xF8,  // #####...
        0xCC,  // ##..##..
        0xCC,  // ##..##..
        0xFA,  // #####.#.
        0xC6,  // ##...##.
        0xCF,  // ##..####
        0xC6,  // ##...##.
        0xC7,  // ##...###
    }},
    {0xA9, {   // reversed not sign
        0x00,  // ........
        0x00,  // ........
        0x00,  // ........
        0xFE,  // #######.
        0xC0,  // ##......
        0xC0,  // ##......
        0x00,  // ........
        0x00,  // ........
    }},
    {0xE0, {   // alpha
        0x00,  // ........
        0x00,  // ........
        0x76,  // .###.##.
        0xDC,  // ##.###..
        0xC8,  // ##..#...
        0xDC,  // ##.###..
        0x76,  // .###.##.
        0x00,  // ........
    }},
    {0xE2, {   // capital gamma
        0xFE,  // #######.
        0xC6,  // ##...##.
        0xC0,  // ##......
        0xC0,  // ##......
        0xC0,  // ##......
        0xC0,  // ##......
        0xC0,  // ##......
        0x00,  // ........
    }},
    {0xE3, {   // pi
        0x00,  // ........
        0xFE,  // #######.
        0x6C,  // .##.##..
        0x6C,  // .##.##..
        0x6C,  // .##.##..
        0x6C,  // .##.##..
        0x6C,  // .##.##..
        0x00,  // ........
    }},
    {0xE4, {   // capital sigma
        0xFE,  // #######.
        0xC6,  // ##...##.
        0x60,  // .##.....
        0x30,  // ..##....
        0x60,  // .##.....
        0xC6,  // ##...##.
        0xFE,  // #######.
        0x00,  // ........
    }},
    {0xE5, {   // sigma
        0x00,  // ........
        0x00,  // ........
        0x7E,  // .######.
        0xD8,  // ##.##...
        0xD8,  // ##.##...
        0xD8,  // ##.##...
        0x70,  // .###....
        0x00,  // ........
    }},
    {0xE7, {   // tau
        0x00,  // ........
        0x76,  // .###.##.
        0xDC,  // ##.###..
        0x18,  // ...##...
        0x18,  // ...##...
        0x18,  // ...##...
        0x18,  // ...##...
        0x00,  // ........
    }},
    {0xE8, {   // capital phi
        0xFC,  // ######..
        0x30,  // ..##....
        0x78,  // .####...
        0xCC,  // ##..##..
        0xCC,  // ##..##..
        0x78,  // .####...
        0x30,  // ..##....
        0xFC,  // ######..
    }},
    {0xE9, {   // capital theta
        0x38,  // ..###...
        0x6C,  // .##.##..
        0xC6,  // ##...##.
        0xFE,  // #######.
        0xC6,  // ##...##.
        0x6C,  // .##.##..
        0x38,  // ..###...
        0x00,  // ........
    }},
    {0xEA, {   // capital omega
        0x38,  // ..###...
        0x6C,  // .##.##..
        0xC6,  // ##...##.
        0xC6,  // ##...##.
        0x6C,  // .##.##..
        0x6C,  // .##.##..
        0xEE,  // ###.###.
        0x00,  // ........
    }},
    {0xEB, {   // delta
        0x1E,  // ...####.
        0x30,  // ..##....
        0x18,  // ...##...
        0x7C,  // .#####..
        0xCC,  // ##..##..
        0xCC,  // ##..##..
        0x78,  // .####...
        0x00,  // ........
    }},
    {0xEC, {   // infinity
        0x00,  // ........
        0x00,  // ........
        0x7E,  // .######.
        0xDB,  // ##.##.##
        0xDB,  // ##.##.##
        0x7E,  // .######.
        0x00,  // ........
        0x00,  // ........
    }},
    {0xED, {   // phi
        0x06,  // .....##.
        0x0C,  // ....##..
        0x7E,  // .######.
        0xDB,  // ##.##.##
        0xDB,  // ##.##.##
        0x7E,  // .######.
        0x60,  // .##.....
        0xC0,  // ##......
    }},
    {0xEE, {   // epsilon
        0x38,  // ..###...
        0x60,  // .##.....
        0xC0,  // ##......
        0xF8,  // #####...
        0xC0,  // ##......
        0x60,  // .##.....
        0x38,  // ..###...
        0x00,  // ........
    }},
    {0xEF, {   // intersection
        0x00,  // ........
        0x7C,  // .#####..
        0xC6,  // ##...##.
        0xC6,  // ##...##.
        0xC6,  // ##...##.
        0xC6,  // ##...##.
        0xC6,  // ##...##.
        0x00,  // ........
    }},
    {0xF0, {   // identical to
        0x00,  // ........
        0x7E,  // .######.
        0x00,  // ........
        0x7E,  // .######.
        0x00,  // ........
        0x7E,  // .######.
        0x00,  // ........
        0x00,  // ........
    }},
};
// clang-format on

// [SECTION] Reading a font (gzip, PSF 1 and 2, Unicode tables)

struct Font {
    std::string          Path;
    int                  Width = 0;     // pixels across
    int                  Height = 0;    // pixel rows
    int                  RowBytes = 0;  // bytes a pixel row
    int                  GlyphBytes = 0;
    std::vector<uint8_t> Glyphs;   // GlyphBytes a glyph
    std::vector<int>     GlyphOf;  // glyph index of each code point 0..FFFFh, -1 none
};

[[noreturn]] static void Fail(const std::string& message)
{
    std::fprintf(stderr, "mkfonts: %s\n", message.c_str());
    std::exit(1);
}

static std::vector<uint8_t> ReadGzip(const std::string& path, const char* package)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        Fail("cannot open font " + path + " (install the Debian package " + package + ")");
    std::vector<uint8_t> data;
    uint8_t              buffer[65536];
    int                  n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    int         err = 0;
    const char* text = gzerror(f, &err);
    if (n < 0 || (err != Z_OK && err != Z_STREAM_END))
        Fail("cannot read font " + path + ": " + text);
    gzclose(f);
    return data;
}

static uint32_t Le32(const std::vector<uint8_t>& d, size_t at)
{
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | (uint32_t)d[at + 3] << 24;
}

// Maps a code point to a glyph; the first glyph listed for it wins.
static void MapCodePoint(Font* font, uint32_t unicode, int glyph)
{
    if (unicode < font->GlyphOf.size() && font->GlyphOf[unicode] < 0)
        font->GlyphOf[unicode] = glyph;
}

// PSF 1: magic 36h 04h, mode, glyph height; 256 or 512 glyphs one byte a
// row; with a Unicode table, per glyph 16-bit code points ending in FFFFh,
// FFFEh starting the sequences (combinations), which are skipped.
static void ParsePsf1(Font* font, const std::vector<uint8_t>& d)
{
    uint8_t mode = d[2];
    int     count = (mode & 1) ? 512 : 256;
    font->Width = 8;
    font->Height = d[3];
    font->RowBytes = 1;
    font->GlyphBytes = font->Height;
    size_t at = 4 + (size_t)count * font->GlyphBytes;
    if (font->Height == 0 || d.size() < at)
        Fail(font->Path + ": PSF 1 glyphs cut short");
    font->Glyphs.assign(d.begin() + 4, d.begin() + at);
    if (!(mode & 6))
        Fail(font->Path + ": no Unicode table");
    for (int glyph = 0; glyph < count; glyph++) {
        bool sequence = false;
        for (;;) {
            if (at + 2 > d.size())
                Fail(font->Path + ": Unicode table cut short");
            uint16_t u = d[at] | d[at + 1] << 8;
            at += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                sequence = true;
            else if (!sequence)
                MapCodePoint(font, u, glyph);
        }
    }
}

// PSF 2: a 32-byte header (magic, version, header size, flags, count, bytes
// a glyph, height, width); with a Unicode table, per glyph UTF-8 code points
// ending in FFh, FEh starting the sequences.
static void ParsePsf2(Font* font, const std::vector<uint8_t>& d)
{
    if (d.size() < 32)
        Fail(font->Path + ": PSF 2 header cut short");
    uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16);
    font->GlyphBytes = (int)Le32(d, 20);
    font->Height = (int)Le32(d, 24);
    font->Width = (int)Le32(d, 28);
    font->RowBytes = (font->Width + 7) / 8;
    if (font->Height <= 0 || font->GlyphBytes != font->RowBytes * font->Height)
        Fail(font->Path + ": PSF 2 glyph size does not match its width and height");
    size_t at = headerSize + (size_t)count * font->GlyphBytes;
    if (d.size() < at)
        Fail(font->Path + ": PSF 2 glyphs cut short");
    font->Glyphs.assign(d.begin() + headerSize, d.begin() + at);
    if (!(flags & 1))
        Fail(font->Path + ": no Unicode table");
    for (uint32_t glyph = 0; glyph < count; glyph++) {
        bool sequence = false;
        for (;;) {
            if (at >= d.size())
                Fail(font->Path + ": Unicode table cut short");
            uint8_t b = d[at];
            if (b == 0xFF) {
                at++;
                break;
            }
            if (b == 0xFE) {
                sequence = true;
                at++;
                continue;
            }
            int length = b < 0x80 ? 1 : (b < 0xE0 ? 2 : (b < 0xF0 ? 3 : 4));
            if (at + length > d.size())
                Fail(font->Path + ": Unicode table cut short");
            uint32_t u = length == 1 ? b : (length == 2 ? b & 0x1F : (length == 3 ? b & 0x0F : b & 0x07));
            for (int i = 1; i < length; i++)
                u = u << 6 | (d[at + i] & 0x3F);
            at += length;
            if (!sequence)
                MapCodePoint(font, u, (int)glyph);
        }
    }
}

static Font LoadFont(const char* folder, const FontFile& file, int height)
{
    Font font;
    font.Path = std::string(folder) + "/" + file.Name;
    font.GlyphOf.assign(0x10000, -1);
    std::vector<uint8_t> d = ReadGzip(font.Path, file.Package);
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04)
        ParsePsf1(&font, d);
    else if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
        ParsePsf2(&font, d);
    else
        Fail(font.Path + ": not a PSF font");
    if (font.Width != 8 || font.Height != height)
        Fail(font.Path + ": glyphs are " + std::to_string(font.Width) + "x" +
             std::to_string(font.Height) + ", expected 8x" + std::to_string(height));
    return font;
}

// [SECTION] Choosing the glyphs

// Copies the glyph of a code point from the first font of the chain that has it.
static bool FindGlyph(const std::vector<Font>& chain, uint16_t unicode, uint8_t* rows)
{
    for (const Font& font : chain) {
        int glyph = font.GlyphOf[unicode];
        if (glyph >= 0) {
            std::memcpy(rows, &font.Glyphs[(size_t)glyph * font.GlyphBytes], font.Height);
            return true;
        }
    }
    return false;
}

// Fills table (256 glyphs of height rows) from the hand-drawn glyphs of
// that height, the chain and the alternates, in that order.
static void BuildTable(const std::vector<Font>& chain, int height, const HandGlyph* hand,
                       size_t handCount, uint8_t* table)
{
    for (int code = 0; code < 256; code++) {
        uint8_t* rows = table + code * height;
        bool     found = false;
        for (size_t i = 0; i < handCount && !found; i++)
            if (hand[i].Code == code) {
                std::memcpy(rows, hand[i].Rows, height);
                found = true;
            }
        if (!found)
            found = FindGlyph(chain, Cp437Unicode[code], rows);
        for (const Alternate& a : Alternates)
            if (!found && a.Code == code)
                found = FindGlyph(chain, a.Unicode, rows);
        if (!found) {
            char text[96];
            std::snprintf(text, sizeof text, "no 8x%d glyph for code page 437 character %02Xh (U+%04X)",
                          height, code, Cp437Unicode[code]);
            Fail(text);
        }
    }
}

// [SECTION] Writing the source

static void WriteTable(FILE* out, const char* name, int height, const uint8_t* table)
{
    std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
    for (int code = 0; code < 256; code++) {
        char utf8[4];
        Cp437ToUtf8((uint8_t)code, utf8);
        // The character itself after its codes, but for the controls and the
        // backslash (which would continue the comment onto the next line).
        bool shown = code >= 0x20 && code != '\\';
        std::fprintf(out, "    {   // %02Xh U+%04X%s%s\n", code, Cp437Unicode[code], shown ? " " : "",
                     shown ? utf8 : "");
        for (int row = 0; row < height; row++) {
            uint8_t bits = table[code * height + row];
            char    picture[9];
            for (int x = 0; x < 8; x++)
                picture[x] = (bits & (0x80 >> x)) ? '#' : '.';
            picture[8] = 0;
            std::fprintf(out, "        0x%02X,  // %s\n", bits, picture);
        }
        std::fprintf(out, "    },\n");
    }
    std::fprintf(out, "};\n\n");
}

static void WriteSource(const char* path, const uint8_t* table8, const uint8_t* table16)
{
    std::string temporary = std::string(path) + ".tmp";
    FILE*       out = std::fopen(temporary.c_str(), "w");
    if (!out)
        Fail("cannot write " + temporary);
    std::fprintf(out, "// Generated by mkfonts from the console fonts");
    for (const FontFile& f : Chain8x16)
        std::fprintf(out, " %s", f.Name);
    for (const FontFile& f : Chain8x8)
        std::fprintf(out, " %s", f.Name);
    std::fprintf(out, ". Do not edit.\n#include \"platform/host/frontends/fonts.h\"\n\n// clang-format off\n");
    WriteTable(out, "Cp437Font8x8", 8, table8);
    WriteTable(out, "Cp437Font8x16", 16, table16);
    std::fprintf(out, "// clang-format on\n");
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path) != 0)
        Fail(std::string("cannot write ") + path);
}

// [SECTION] Main

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfonts FONT_FOLDER OUTPUT.cpp\n");
        return 2;
    }
    std::vector<Font> chain8, chain16;
    for (const FontFile& f : Chain8x8)
        chain8.push_back(LoadFont(argv[1], f, 8));
    for (const FontFile& f : Chain8x16)
        chain16.push_back(LoadFont(argv[1], f, 16));

    static uint8_t table8[256 * 8], table16[256 * 16];
    BuildTable(chain8, 8, Hand8x8, sizeof Hand8x8 / sizeof Hand8x8[0], table8);
    BuildTable(chain16, 16, nullptr, 0, table16);
    WriteSource(argv[2], table8, table16);
    return 0;
}
