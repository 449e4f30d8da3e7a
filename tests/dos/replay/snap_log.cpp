// snap_log.cpp - SNAP.LOG to a script of the virtual PC (snap_log.h).
#include "snap_log.h"

#include <cstdlib>
#include <sstream>
#include <vector>

std::string ScriptKeyName(uint16_t word)
{
    uint8_t scan = (uint8_t)(word >> 8), ch = (uint8_t)word;
    struct Named {
        uint8_t     Scan, Char;
        const char* Name;
    };
    static const Named named[] = {
        {0x01, 0x1B, "Esc"},
        {0x1C, 0x0D, "Enter"},
        {0x39, 0x20, "Space"},
        {0x0F, 0x09, "Tab"},
        {0x0E, 0x08, "Backspace"},
        {0x48, 0x00, "Up"},
        {0x50, 0x00, "Down"},
        {0x4B, 0x00, "Left"},
        {0x4D, 0x00, "Right"},
        {0x47, 0x00, "Home"},
        {0x4F, 0x00, "End"},
        {0x49, 0x00, "PgUp"},
        {0x51, 0x00, "PgDn"},
        {0x52, 0x00, "Ins"},
        {0x53, 0x00, "Del"},
        {0x3B, 0x00, "F1"},
        {0x3C, 0x00, "F2"},
        {0x3D, 0x00, "F3"},
        {0x3E, 0x00, "F4"},
        {0x3F, 0x00, "F5"},
        {0x40, 0x00, "F6"},
        {0x41, 0x00, "F7"},
        {0x42, 0x00, "F8"},
        {0x43, 0x00, "F9"},
        {0x44, 0x00, "F10"},
        {0x85, 0x00, "F11"},
        {0x86, 0x00, "F12"},
    };
    for (const Named& n : named)
        if (n.Scan == scan && n.Char == ch) return n.Name;
    if (ch > 0x20 && ch < 0x7F) return std::string(1, (char)ch);
    if (ch >= 1 && ch <= 26) return std::string("Ctrl+") + (char)('A' + ch - 1);
    return "";
}

namespace {

struct ReplayState {
    std::ostringstream Script, Ticks, Positions;
    long               At = 1;        // the virtual PC's pass at which the next commands run
    long               HostTick = 1;  // its tick word (a script starts it at 1)
    long               TickBase = 0;  // the virtual PC's tick = TickBase + DOS tick
    bool               First = true;
    long               X = 0, Y = 0, Buttons = 0, Key = 0, Reads = 0;
};

// The commands that follow run at the virtual PC's pass `pass` (or at the
// next one the script reaches, when passes of ticks are still going by).
void RunAt(ReplayState& s, long pass)
{
    if (pass > s.At) {
        s.Script << "passes " << pass - s.At << "\n";
        s.At = pass;
    }
}

void Sample(ReplayState& s, long pass, long tick, long x, long y, long buttons, long key, long reads)
{
    RunAt(s, pass - reads);
    if (s.First) {
        // Ticks to give before anything else, so that the two tick words
        // agree in their low two bits (the animated cursor steps once every
        // four ticks of the word).
        s.TickBase = 1 + ((tick - 1) & 3) - tick;
    }
    if (s.First || x != s.X || y != s.Y) s.Script << "mouse " << x << " " << y << "\n";
    static const char* const buttonNames[] = {"left", "right", "middle"};
    for (int b = 0; b < 3; b++) {
        long bit = 1L << b;
        if ((buttons & bit) != (s.Buttons & bit))
            s.Script << ((buttons & bit) ? "down " : "up ") << buttonNames[b] << "\n";
    }
    if (key != 0 && (s.Key == 0 || reads != s.Reads)) s.Script << "key " << ScriptKeyName((uint16_t)key) << "\n";
    long target = s.TickBase + tick;
    if (target > s.HostTick) {
        s.Script << "ticks " << target - s.HostTick << "\n";
        s.At += 2 * (target - s.HostTick);
        s.HostTick = target;
    }
    s.First = false;
    s.X = x;
    s.Y = y;
    s.Buttons = buttons;
    s.Key = key;
    s.Reads = reads;
}

}  // namespace

bool ReplayOfSnapLog(const std::string& log, const std::string& snapDir, SnapReplay* out, std::string* error)
{
    ReplayState s;
    *out = SnapReplay();
    std::istringstream in(log);
    std::string        line;
    long               lastPass = 0, dosTick = -1;
    for (int number = 1; std::getline(in, line); number++) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto bad = [&](const std::string& what) {
            *error = "SNAP.LOG line " + std::to_string(number) + ": " + what + " (\"" + line + "\")";
            return false;
        };
        if (out->ExitCode >= 0) return bad("expected nothing after the E line");
        std::istringstream fields(line);
        std::string        kind, rest;
        fields >> kind;
        if (kind == "P") {
            long        pass, tick, x, y, buttons, reads;
            std::string keyHex;
            if (!(fields >> pass >> tick >> x >> y >> buttons >> keyHex >> reads) || (fields >> rest))
                return bad("expected P pass tick x y buttons key reads");
            char* end = nullptr;
            long  key = std::strtol(keyHex.c_str(), &end, 16);
            if (keyHex.size() != 4 || *end != 0) return bad("expected the key as four hex digits");
            if (pass <= lastPass || pass > 2000000000L) return bad("expected the passes to rise");
            if (tick < 0 || tick > 0xFFFF || buttons < 0 || buttons > 7 || reads < 0 || reads >= pass)
                return bad("a value out of its range");
            if (key != 0 && ScriptKeyName((uint16_t)key).empty())
                return bad("a key the virtual PC's scripts cannot type");
            if (s.First && pass != 1) return bad("expected the first record at pass 1");
            // The tick word wraps at 65536; the run is far shorter than that.
            if (dosTick >= 0) tick = dosTick + ((tick - dosTick) & 0xFFFF);
            dosTick = tick;
            lastPass = pass;
            Sample(s, pass, tick, x, y, buttons, key, reads);
        } else if (kind == "S") {
            long pass, k;
            if (!(fields >> pass >> k) || (fields >> rest)) return bad("expected S pass k");
            if (s.First) return bad("expected a P line before the first snapshot");
            if (pass < lastPass || k != out->Snapshots + 1) return bad("a snapshot out of order");
            RunAt(s, pass - s.Reads);
            s.Script << "snap " << snapDir << "/host" << k << ".png\n";
            s.Ticks << k << " " << s.HostTick << "\n";
            s.Positions << k << " " << s.X << " " << s.Y << "\n";
            out->Snapshots = (int)k;
        } else if (kind == "L") {
            return bad("SNAP.COM lost records: the run cannot be replayed");
        } else if (kind == "E") {
            long code;
            if (!(fields >> code) || (fields >> rest) || code < 0 || code > 255) return bad("expected E code");
            out->ExitCode = (int)code;
        } else {
            return bad("expected a line of kind P, S, L or E");
        }
    }
    if (out->ExitCode < 0) {
        *error = "SNAP.LOG: expected an E line at the end (the program did not end under SNAP.COM)";
        return false;
    }
    out->Script = s.Script.str();
    out->SnapTicks = s.Ticks.str();
    out->Positions = s.Positions.str();
    return true;
}
