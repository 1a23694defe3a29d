// Writes the advance widths of Noto Sans CJK (regular and bold) as a table of code-point
// ranges for the engine's text layout, so that every backend breaks lines from the same
// widths whatever its own font renderer would say. Code points the font has that advance a
// full em are left out: the layout takes a full em for anything not in the table.
// Usage: re_fontmetrics REGULAR.ttc BOLD.ttc OUT.inc
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    unsigned long first, last;
    long advance;
};

// Advances in thousandths of an em, of every code point the face maps.
bool advances(FT_Library lib, const char* path, int faceIndex, std::map<unsigned long, long>& out,
              long& unitsPerEm) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, faceIndex, &face) != 0) {
        std::cerr << "re_fontmetrics: cannot open " << path << " face " << faceIndex << "\n";
        return false;
    }
    unitsPerEm = face->units_per_EM;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph)) {
        FT_Fixed a = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &a) == 0)
            out[c] = (static_cast<long>(a) * 1000 + unitsPerEm / 2) / unitsPerEm;
    }
    FT_Done_Face(face);
    return true;
}

std::vector<Run> runs(const std::map<unsigned long, long>& adv, bool keepFullEm) {
    std::vector<Run> out;
    for (auto [c, a] : adv) {
        if (a == 1000 && !keepFullEm) continue;
        if (!out.empty() && out.back().last + 1 == c && out.back().advance == a)
            out.back().last = c;
        else
            out.push_back({c, c, a});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: re_fontmetrics REGULAR.ttc BOLD.ttc OUT.inc\n";
        return 2;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return 1;
    std::ostringstream text;
    text << "// Advance widths of Noto Sans CJK in thousandths of an em, written by\n"
            "// tools/fontmetrics from the font files. Do not edit; regenerate with the\n"
            "// font_advances target.\n";
    // The Korean face agrees with the Japanese one; the Chinese faces set a few marks
    // (quotes, middle dots) a full em wide, which their own small table says.
    const char* names[] = {"kRegularAdvances", "kBoldAdvances"};
    const char* chineseNames[] = {"kRegularChineseAdvances", "kBoldChineseAdvances"};
    for (int weight = 0; weight < 2; ++weight) {
        std::map<unsigned long, long> adv;
        long upm = 0;
        if (!advances(lib, argv[1 + weight], 0, adv, upm)) return 1;
        std::map<unsigned long, long> chinese;
        for (int face = 1; face < 4; ++face) {
            std::map<unsigned long, long> other;
            long u = 0;
            if (!advances(lib, argv[1 + weight], face, other, u)) return 1;
            for (auto [c, a] : other) {
                auto it = adv.find(c);
                if (it == adv.end() || it->second == a) continue;
                if (face == 1) {
                    std::cerr << "re_fontmetrics: the Korean face differs at U+" << std::hex << c
                              << "\n";
                    return 1;
                }
                chinese[c] = a;
            }
        }
        text << "inline constexpr AdvanceRun " << names[weight] << "[] = {\n";
        for (const Run& run : runs(adv, false))
            text << "    {0x" << std::hex << run.first << ", 0x" << run.last << std::dec << ", "
                 << run.advance << "},\n";
        text << "};\n";
        text << "inline constexpr AdvanceRun " << chineseNames[weight] << "[] = {\n";
        for (const Run& run : runs(chinese, true))
            text << "    {0x" << std::hex << run.first << ", 0x" << run.last << std::dec << ", "
                 << run.advance << "},\n";
        text << "};\n";
    }
    FT_Done_FreeType(lib);
    std::ifstream old(argv[3]);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (oldText.str() == text.str()) return 0;
    std::ofstream out(argv[3]);
    out << text.str();
    return out ? 0 : 1;
}
