// term.cpp - the terminal frontend (VPC_DISPLAY=term): text modes
// drawn in the terminal, keys and the xterm mouse read from it.
//
// Index
//   [SECTION] State
//   [SECTION] Terminal set-up and restore
//   [SECTION] Stopped and continued (job control)
//   [SECTION] Stopping with a message
//   [SECTION] Drawing the text screen
//   [SECTION] Input: keys and the mouse
//   [SECTION] Passes
//
// The terminal runs in raw mode on its alternate screen, so every key
// (Ctrl+C included) reaches the program as a BIOS keyboard word, as on a PC.
// The screen is kept as a shadow of what the terminal shows; a frame rewrites
// only the cells whose character or attribute changed. The mouse comes as
// xterm SGR reports (mode 1006) with motion tracking (mode 1003), one report
// per cell, and goes to the driver as the driver coordinates of the cell.
// Every way out ends in Stop (after the exit chain), which puts the terminal
// back as it was; an atexit handler does the same for an exit that bypasses
// the chain. A stop (SIGTSTP) gives the terminal back as well, and a
// continue (SIGCONT) takes it again. What the process writes to standard
// output and error meanwhile is held and written out after the end, as are
// the frontend's own messages (a terminal too small, a graphics mode).
#include "platform/host/frontends/frontends.h"
#include "platform/host/machine/cp437.h"
#include "platform/host/machine/pc_keys.h"
#include "platform/host/frontends/round.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/bios.h"
#include "platform/runtime.h"

#include <errno.h>  // also program_invocation_short_name
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// [SECTION] State
enum {
    TermMaxColumns = 132,   // widest text mode the shadow holds
    TermMaxRows = 60,       // most rows the shadow holds
    TermOutSize = 1 << 18,  // output gathered before one write
    TermInSize = 4096,      // input bytes not yet decoded
    EscWaitUs = 30000       // a lone ESC becomes the Esc key after this long
};

struct TermState {
    bool             Active;    // the terminal is in raw mode on the alternate screen
    int              Fd;        // the terminal, for the frontend's own output
    int              SavedOut;  // the process's standard output and error while they are captured; -1 none
    int              SavedErr;
    int              CapturedOut;  // files that collect what the program writes to them meanwhile
    int              CapturedErr;
    bool             Stopping;    // a stop with a message is on its way (no more drawing)
    bool             TooSmall;    // the terminal shrank below the text screen: a message shows until it grows
    struct termios   Saved;       // terminal modes as they were before Start
    struct termios   Raw;         // the modes the program runs in
    struct sigaction SavedWinch;  // SIGWINCH, SIGTSTP and SIGCONT handlers as they were before Start
    struct sigaction SavedTstp;
    struct sigaction SavedCont;
    char             Message[512];                          // written to standard error after the terminal is back
    int16_t          Columns, Rows;                         // text geometry the shadow was drawn for; 0 before the first frame
    uint32_t         Shadow[TermMaxColumns * TermMaxRows];  // cell word on the terminal; FFFFFFFFh unknown
    int              AtColumn, AtRow;                       // terminal cursor after the last output (0-based); -1 unknown
    int              Sgr;                                   // attribute the terminal draws in now; -1 unknown
    int              CursorColumn;                          // where the terminal cursor is shown (0-based); -1 hidden
    int              CursorRow;
    uint8_t          In[TermInSize];      // input not yet decoded
    int              InLength;            // bytes in In
    uint64_t         EscSinceUs;          // when an incomplete escape sequence started; 0 none
    int16_t          PointerX, PointerY;  // driver coordinates last sent; -1 none yet
    char             Out[TermOutSize];    // output not yet written
    int              OutLength;           // bytes in Out
};
static TermState             Term;
static volatile sig_atomic_t TermStopAsked = 0;  // SIGTSTP arrived: give the terminal back and stop
static volatile sig_atomic_t TermContinued = 0;  // SIGCONT arrived: take the terminal again

static const char* ProgramName() { return program_invocation_short_name; }

// [SECTION] Terminal set-up and restore
static void WriteAll(const char* data, int length)
{
    while (length > 0) {
        ssize_t n = write(Term.Fd, data, (size_t)length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd p = {Term.Fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        length -= (int)n;
    }
}

static void Flush()
{
    WriteAll(Term.Out, Term.OutLength);
    Term.OutLength = 0;
}

static void Emit(const char* text, int length)
{
    if (Term.OutLength + length > TermOutSize) Flush();
    memcpy(Term.Out + Term.OutLength, text, (size_t)length);
    Term.OutLength += length;
}

static void EmitText(const char* text) { Emit(text, (int)strlen(text)); }

// Alternate screen, cursor hidden, mouse reports of every motion in SGR form.
static const char TakeSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?1003h\x1b[?1006h";
// Colours off, mouse reports off, cursor shown, alternate screen left, modes back.
static const char RestoreSequence[] = "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?25h\x1b[?1049l";

// While the terminal shows the text screen, what the process writes to its
// standard output and error ("Runtime error N", a line through standard
// output) goes to files instead: written into the alternate screen it would
// garble the picture and vanish with it. It is written out once the
// terminal is back.
static int CaptureFile()
{
    FILE* file = tmpfile();
    if (!file) return -1;
    int fd = dup(fileno(file));
    fclose(file);
    return fd;
}

static void Capture(int stream, int* saved, int* captured)
{
    *saved = -1;
    *captured = CaptureFile();
    if (*captured < 0) return;
    *saved = dup(stream);
    dup2(*captured, stream);
}

static void Release(int stream, int* saved, int* captured)
{
    if (*saved < 0) return;
    dup2(*saved, stream);
    close(*saved);
    *saved = -1;
    char buffer[4096];
    lseek(*captured, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(*captured, buffer, sizeof buffer)) > 0) {
        if (write(stream, buffer, (size_t)n) < 0) break;
    }
    close(*captured);
    *captured = -1;
}

// The screen and the modes as they were before Start.
static void GiveTerminalBack()
{
    WriteAll(RestoreSequence, (int)sizeof RestoreSequence - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Term.Saved);
}

static void RestoreTerminal()
{
    if (!Term.Active) return;
    Term.Active = false;
    Term.OutLength = 0;
    GiveTerminalBack();
    sigaction(SIGWINCH, &Term.SavedWinch, nullptr);
    sigaction(SIGTSTP, &Term.SavedTstp, nullptr);
    sigaction(SIGCONT, &Term.SavedCont, nullptr);
    fflush(stdout);
    fflush(stderr);
    Release(STDOUT_FILENO, &Term.SavedOut, &Term.CapturedOut);
    Release(STDERR_FILENO, &Term.SavedErr, &Term.CapturedErr);
    close(Term.Fd);
    Term.Fd = -1;
}

static void NoteResize(int) { VpcRound.PresentWhole = 1; }  // draw the terminal whole

static bool TerminalSize(int* columns, int* rows)
{
    struct winsize size;
    if (ioctl(Term.Fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    *columns = size.ws_col;
    *rows = size.ws_row;
    return true;
}

// [SECTION] Stopped and continued (job control)
// SIGTSTP and SIGCONT only leave a mark, served at the next round like the
// signals that end the program, so the terminal is never given back in the
// middle of a frame. A stop gives it back (the program's output still
// captured) and stops the process with the default action of
// SIGTSTP, which the kernel leaves out for a process nobody could continue;
// a continue, after that stop or after SIGSTOP, takes it again and draws
// it whole. Ctrl+Z in raw mode is a key of the program, as on a PC.
static void NoteStop(int) { TermStopAsked = 1; }
static void NoteContinue(int) { TermContinued = 1; }

static void TakeTerminal()
{
    TermContinued = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Term.Raw);
    WriteAll(TakeSequence, (int)sizeof TakeSequence - 1);
    VpcRound.PresentWhole = 1;
}

static void StopForTheShell()
{
    TermStopAsked = 0;
    Flush();
    GiveTerminalBack();
    struct sigaction stop, mine;
    memset(&stop, 0, sizeof stop);
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    raise(SIGTSTP);  // returns once continued
    sigaction(SIGTSTP, &mine, nullptr);
    TakeTerminal();
}

static void InstallJobControl()
{
    struct sigaction note;
    memset(&note, 0, sizeof note);
    sigemptyset(&note.sa_mask);
    // SA_RESTART: a tcsetattr of a job continued in the background stops
    // it again (SIGTTOU); continued in the foreground, the call goes on.
    note.sa_flags = SA_RESTART;
    note.sa_handler = NoteContinue;
    sigaction(SIGCONT, &note, &Term.SavedCont);
    // Ignored by whoever started the program (no job control there): it stays so.
    sigaction(SIGTSTP, nullptr, &Term.SavedTstp);
    if (Term.SavedTstp.sa_handler == SIG_IGN) return;
    note.sa_flags = 0;  // a rest wakes up to serve it
    note.sa_handler = NoteStop;
    sigaction(SIGTSTP, &note, nullptr);
}

// [SECTION] Stopping with a message
// The message waits until the terminal is back, so it stays readable.
[[noreturn]] static void StopWithMessage(uint8_t code)
{
    Term.Stopping = true;
    Halt(code);
}

static void TextGeometry(int16_t* columns, int16_t* rows)
{
    *columns = (int16_t)FarReadWord(BiosPtr(BiosColumns));
    *rows = VpcTextRows();
}

// True when the terminal can show the text mode; otherwise the message is set.
static bool TerminalFits(int16_t columns, int16_t rows)
{
    int haveColumns, haveRows;
    if (!TerminalSize(&haveColumns, &haveRows)) {
        snprintf(Term.Message, sizeof Term.Message,
                 "%s: cannot read the size of the terminal; use a window (VPC_DISPLAY=sdl)\n", ProgramName());
        return false;
    }
    if (haveColumns >= columns && haveRows >= rows) return true;
    snprintf(Term.Message, sizeof Term.Message,
             "%s: the terminal has %d columns and %d rows; the %dx%d text screen needs at least %d columns "
             "and %d rows. Enlarge the terminal or use a window (VPC_DISPLAY=sdl).\n",
             ProgramName(), haveColumns, haveRows, columns, rows, columns, rows);
    return false;
}

static void StopForGraphics()
{
    snprintf(Term.Message, sizeof Term.Message,
             "%s: the program switched to a graphics mode, which the terminal cannot show; run it in a "
             "window (VPC_DISPLAY=sdl, needs a display) or under a script (VPC_DISPLAY=headless with VPC_SCRIPT).\n",
             ProgramName());
    StopWithMessage(2);
}

// [SECTION] Drawing the text screen
// CGA colour numbers (blue = 1, red = 4) as ANSI colour numbers (red = 1, blue = 4).
static const uint8_t AnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameters of a text attribute. Bit 7 blinks, as the BIOS sets up
// the attribute controller; the monochrome adapter knows only normal, bright,
// underlined, reverse and invisible.
static int FormatSgr(uint8_t attribute, bool mono, char* out)
{
    bool blink = (attribute & 0x80) != 0;
    if (mono) {
        uint8_t fore = attribute & 0x07, back = (attribute >> 4) & 0x07;
        bool    bright = (attribute & 0x08) != 0;
        if (fore == 0 && back == 0) return sprintf(out, "\x1b[0;30;40%sm", blink ? ";5" : "");
        if (fore == 0 && back == 7) return sprintf(out, "\x1b[0;30;47%sm", blink ? ";5" : "");
        return sprintf(out, "\x1b[0;%d;40%s%sm", bright ? 97 : 37, fore == 1 ? ";4" : "", blink ? ";5" : "");
    }
    uint8_t fore = attribute & 0x0F, back = (attribute >> 4) & 0x07;
    int     foreSgr = (fore & 8 ? 90 : 30) + AnsiOfCga[fore & 7];
    return sprintf(out, "\x1b[0;%d;%d%sm", foreSgr, 40 + AnsiOfCga[back], blink ? ";5" : "");
}

static void MoveTo(int column, int row)
{
    if (Term.AtColumn == column && Term.AtRow == row) return;
    char text[32];
    Emit(text, sprintf(text, "\x1b[%d;%dH", row + 1, column + 1));
    Term.AtColumn = column;
    Term.AtRow = row;
}

static void InvalidateShadow()
{
    memset(Term.Shadow, 0xFF, sizeof Term.Shadow);
    Term.AtColumn = Term.AtRow = -1;
    Term.Sgr = -1;
    Term.CursorColumn = Term.CursorRow = -2;  // neither hidden nor shown: set at the next frame
}

// Where the terminal cursor goes: the driver's hardware text cursor at the
// pointer, else the BIOS cursor of the active page unless its shape hides it.
static void WantedCursor(const VpcDriverCursor& driver, int16_t columns, int16_t rows, int* column, int* row)
{
    *column = *row = -1;
    if (driver.Visible && !driver.Graphics && driver.TextKind == 1) {
        *column = driver.Column;
        *row = driver.Row;
    } else {
        uint16_t shape = FarReadWord(BiosPtr(BiosCursorType));
        uint8_t  start = HighByte(shape), end = LowByte(shape);
        if ((start & 0x20) || (start & 0x1F) > (end & 0x1F)) return;
        uint8_t  page = FarReadByte(BiosPtr(BiosActivePage)) & 7;
        uint16_t place = FarReadWord(BiosPtr((uint16_t)(BiosCursorPos + 2 * page)));
        *column = LowByte(place);
        *row = HighByte(place);
    }
    if (*column < 0 || *column >= columns || *row < 0 || *row >= rows) *column = *row = -1;
}

// The terminal is sent only what differs from the shadow; whole: the
// terminal's picture is not known (resized, or taken again).
static void DrawFrame(bool whole)
{
    if (VpcScreen.Graphics) StopForGraphics();
    int16_t columns, rows;
    TextGeometry(&columns, &rows);
    if (columns < 1 || columns > TermMaxColumns || rows < 1 || rows > TermMaxRows) return;
    // A terminal made too small while the program runs shows why and waits,
    // the program still running, until it is large enough again.
    if (whole || columns != Term.Columns || rows != Term.Rows) {
        Term.Columns = columns;
        Term.Rows = rows;
        InvalidateShadow();
        EmitText("\x1b[0m\x1b[2J\x1b[H\x1b[?25l");
        Term.TooSmall = !TerminalFits(columns, rows);
        if (Term.TooSmall) {
            Term.Message[strcspn(Term.Message, "\n")] = 0;  // raw mode: the terminal wraps the line itself
            EmitText(Term.Message);
            Term.Message[0] = 0;
        }
    }
    if (Term.TooSmall) {
        Flush();
        return;
    }

    uint8_t         mode = FarReadByte(BiosPtr(BiosVideoMode));
    bool            mono = mode == VideoModeMonoText;
    uint32_t        base = (uint32_t)(mono ? VideoSegmentMono : VideoSegmentColorText) * 16 + FarReadWord(BiosPtr(BiosPageStart));
    VpcDriverCursor driver;
    VpcDriverCursorState(&driver);
    bool softCursor = driver.Visible && !driver.Graphics && driver.TextKind == 0;
    int  pointerCell = softCursor ? driver.Row * columns + driver.Column : -1;

    bool drew = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int      cell = row * columns + column;
            uint32_t at = base + 2u * (uint32_t)cell;
            uint16_t word = (uint16_t)(VpcMemory[at] | (VpcMemory[at + 1] << 8));
            if (cell == pointerCell) word = (uint16_t)((word & driver.TextScreenMask) ^ driver.TextCursorMask);
            if (Term.Shadow[cell] == word) continue;
            Term.Shadow[cell] = word;
            if (!drew) {
                EmitText("\x1b[?25l");  // no cursor flickering over the cells being drawn
                Term.CursorColumn = Term.CursorRow = -2;
                drew = true;
            }
            MoveTo(column, row);
            if (Term.Sgr != HighByte(word)) {
                char sgr[32];
                Emit(sgr, FormatSgr(HighByte(word), mono, sgr));
                Term.Sgr = HighByte(word);
            }
            char glyph[4];
            Emit(glyph, Cp437ToUtf8(LowByte(word), glyph));
            if (column + 1 < columns) Term.AtColumn = column + 1;
            else Term.AtColumn = Term.AtRow = -1;  // the terminal's pending wrap: place again
        }
    }

    int cursorColumn, cursorRow;
    WantedCursor(driver, columns, rows, &cursorColumn, &cursorRow);
    if (cursorColumn != Term.CursorColumn || cursorRow != Term.CursorRow) {
        if (cursorColumn < 0) {
            EmitText("\x1b[?25l");
        } else {
            MoveTo(cursorColumn, cursorRow);
            EmitText("\x1b[?25h");
        }
        Term.CursorColumn = cursorColumn;
        Term.CursorRow = cursorRow;
    }
    Flush();
}

// [SECTION] Input: keys and the mouse
// The mouse report of a cell (1-based column and row) with the SGR button code.
static void MouseReport(int code, int column, int row, bool release)
{
    int16_t columns = Term.Columns > 0 ? Term.Columns : 80;
    int16_t rows = Term.Rows > 0 ? Term.Rows : 25;
    if (column < 1) column = 1;
    if (row < 1) row = 1;
    if (column > columns) column = columns;
    if (row > rows) row = rows;
    int16_t x = (int16_t)((column - 1) * (640 / columns));
    int16_t y = (int16_t)((row - 1) * 8);
    if (x != Term.PointerX || y != Term.PointerY) {
        VpcPointerMoveTo(x, y);
        Term.PointerX = x;
        Term.PointerY = y;
    }
    if (code & 64) {  // the wheel: 64 away from the user, 65 towards; 66, 67 sideways
        if ((code & 3) < 2) VpcPointerWheel((code & 3) ? 1 : -1);
        return;
    }
    if (code & 32) return;                             // motion, with or without a button held
    static const uint8_t DriverButton[3] = {0, 2, 1};  // SGR: 0 left, 1 middle, 2 right
    int                  button = code & 3;
    if (button == 3) return;  // a release without a button number (not SGR)
    VpcRoundButton(DriverButton[button], !release);
}

// Up to three numbers of a CSI sequence's parameters (missing ones stay 0).
static int ParseParameters(const uint8_t* p, int length, int* values, int most)
{
    int  count = 0, value = 0;
    bool any = false;
    for (int i = 0; i < length; ++i) {
        if (p[i] >= '0' && p[i] <= '9') {
            value = value * 10 + (p[i] - '0');
            any = true;
            if (value > 9999) value = 9999;
        } else if (p[i] == ';') {
            if (count < most) values[count++] = value;
            value = 0;
            any = true;
        }
    }
    if (any && count < most) values[count++] = value;
    return count;
}

// Modifiers of an xterm key parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
static int KeyMods(int parameter)
{
    if (parameter < 2) return 0;
    int bits = parameter - 1, mods = 0;
    if (bits & 1) mods |= KeyModShift;
    if (bits & 2) mods |= KeyModAlt;
    if (bits & 4) mods |= KeyModCtrl;
    return mods;
}

// A CSI sequence: p[0] = ESC, p[1] = '[', final byte at p[last].
static void DecodeCsi(const uint8_t* p, int last)
{
    uint8_t final = p[last];
    if (p[2] == '<') {  // SGR mouse report: ESC [ < code ; column ; row (M press, m release)
        int v[3] = {0, 0, 0};
        if ((final == 'M' || final == 'm') && ParseParameters(p + 3, last - 3, v, 3) == 3)
            MouseReport(v[0], v[1], v[2], final == 'm');
        return;
    }
    int v[3] = {0, 0, 0};
    int count = ParseParameters(p + 2, last - 2, v, 3);
    int mods = count >= 2 ? KeyMods(v[1]) : 0;
    switch (final) {
    case 'A': VpcTypeKeyWord(VpcExtendedKeyWord(KeyUp, mods)); return;
    case 'B': VpcTypeKeyWord(VpcExtendedKeyWord(KeyDown, mods)); return;
    case 'C': VpcTypeKeyWord(VpcExtendedKeyWord(KeyRight, mods)); return;
    case 'D': VpcTypeKeyWord(VpcExtendedKeyWord(KeyLeft, mods)); return;
    case 'H': VpcTypeKeyWord(VpcExtendedKeyWord(KeyHome, mods)); return;
    case 'F': VpcTypeKeyWord(VpcExtendedKeyWord(KeyEnd, mods)); return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        VpcTypeKeyWord(VpcExtendedKeyWord((VpcExtendedKey)(KeyF1 + final - 'P'), mods));
        return;
    case 'Z': VpcTypeKeyWord(0x0F00); return;  // Shift+Tab
    case '~': break;
    default: return;
    }
    static const struct {
        int            Number;
        VpcExtendedKey Key;
    } Tilde[] = {
        {1, KeyHome},
        {2, KeyIns},
        {3, KeyDel},
        {4, KeyEnd},
        {5, KeyPgUp},
        {6, KeyPgDn},
        {7, KeyHome},
        {8, KeyEnd},
        {11, KeyF1},
        {12, KeyF2},
        {13, KeyF3},
        {14, KeyF4},
        {15, KeyF5},
        {17, KeyF6},
        {18, KeyF7},
        {19, KeyF8},
        {20, KeyF9},
        {21, KeyF10},
        {23, KeyF11},
        {24, KeyF12},
    };
    for (const auto& entry : Tilde) {
        if (entry.Number == v[0]) {
            VpcTypeKeyWord(VpcExtendedKeyWord(entry.Key, mods));
            return;
        }
    }
}

// Decodes one key or report at the start of p; returns the bytes it took,
// 0 when the bytes so far are only the start of one. flushEsc: no more bytes
// will come for it, so a pending ESC is the Esc key.
static int DecodeOne(const uint8_t* p, int length, bool flushEsc)
{
    if (p[0] != CharEsc) {
        uint32_t code;
        int      used = VpcDecodeUtf8(p, length, &code);
        if (used == 0) return flushEsc ? length : 0;
        if (code < 0x80) {
            VpcTypeKeyWord(code == 0x7F ? VpcCharKeyWord(CharBackspace) : VpcCharKeyWord((uint8_t)code));
        } else {
            uint8_t typed = VpcUnicodeToCp437(code);
            if (typed) VpcTypeKeyWord(VpcCharKeyWord(typed));
        }
        return used;
    }
    if (length < 2) {
        if (!flushEsc) return 0;
        VpcTypeKeyWord(VpcCharKeyWord(CharEsc));
        return 1;
    }
    uint8_t next = p[1];
    if (next == '[') {
        if (length >= 4 && p[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
            if (p[3] >= 'A' && p[3] <= 'E') VpcTypeKeyWord(VpcExtendedKeyWord((VpcExtendedKey)(KeyF1 + p[3] - 'A'), 0));
            return 4;
        }
        for (int i = 2; i < length && !(i == 2 && p[2] == '['); ++i) {
            if (p[i] >= 0x40 && p[i] <= 0x7E) {
                DecodeCsi(p, i);
                return i + 1;
            }
            if (i > 40) return i + 1;  // not a sequence of ours: drop it
        }
        if (!flushEsc) return 0;
        VpcTypeKeyWord(VpcCharKeyWord(CharEsc));
        return 1;
    }
    if (next == 'O') {  // SS3: cursor keys in application mode, F1..F4
        if (length < 3) {
            if (!flushEsc) return 0;
            VpcTypeKeyWord(VpcAltKeyWord('o'));
            return 2;
        }
        switch (p[2]) {
        case 'A': VpcTypeKeyWord(VpcExtendedKeyWord(KeyUp, 0)); break;
        case 'B': VpcTypeKeyWord(VpcExtendedKeyWord(KeyDown, 0)); break;
        case 'C': VpcTypeKeyWord(VpcExtendedKeyWord(KeyRight, 0)); break;
        case 'D': VpcTypeKeyWord(VpcExtendedKeyWord(KeyLeft, 0)); break;
        case 'H': VpcTypeKeyWord(VpcExtendedKeyWord(KeyHome, 0)); break;
        case 'F': VpcTypeKeyWord(VpcExtendedKeyWord(KeyEnd, 0)); break;
        case 'M': VpcTypeKeyWord(VpcCharKeyWord(CharEnter)); break;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            VpcTypeKeyWord(VpcExtendedKeyWord((VpcExtendedKey)(KeyF1 + p[2] - 'P'), 0));
            break;
        default: break;
        }
        return 3;
    }
    if (next == CharEsc || next >= 0x80) {  // Esc, then whatever follows on its own
        VpcTypeKeyWord(VpcCharKeyWord(CharEsc));
        return 1;
    }
    // ESC and a character: that character's key with Alt.
    uint8_t base = next == 0x7F ? (uint8_t)CharBackspace : next;
    if (base < 0x20 && base != CharBackspace && base != CharTab && base != CharEnter) return 2;
    VpcTypeKeyWord(VpcAltKeyWord(base));
    return 2;
}

// Decodes what has come so far, up to the end of the round's batch (a
// button change, round.h). A full keyboard buffer ends it too; the rest
// waits until the program has read keys.
static void DecodeInput(uint64_t now)
{
    int at = 0;
    while (at < Term.InLength && !VpcRound.ButtonChanged && !VpcKeyQueueFull()) {
        bool flush = Term.EscSinceUs && now - Term.EscSinceUs >= EscWaitUs;
        int  used = DecodeOne(Term.In + at, Term.InLength - at, flush);
        if (used == 0) {
            if (!Term.EscSinceUs) Term.EscSinceUs = now;
            break;
        }
        Term.EscSinceUs = 0;
        at += used;
    }
    memmove(Term.In, Term.In + at, (size_t)(Term.InLength - at));
    Term.InLength -= at;
}

// Reads what the terminal has sent; true when anything came.
static bool ReadInput()
{
    bool any = false;
    while (Term.InLength < TermInSize) {
        ssize_t n = read(STDIN_FILENO, Term.In + Term.InLength, (size_t)(TermInSize - Term.InLength));
        if (n <= 0) break;  // VMIN = 0, VTIME = 0: nothing more now (or an error)
        Term.InLength += (int)n;
        any = true;
    }
    return any;
}

// [SECTION] Passes
// The round's hooks. Input is looked at when the round looks, and a pending
// ESC every round, to become the Esc key in time; a rest waits on the
// terminal, and ends for a pending ESC when it is due. Input that waits for
// room in a full keyboard buffer waits for the program to read a key,
// which the stamp sees.
static bool TerminalShown()
{
    if (!Term.Active || Term.Stopping) return false;
    if (TermStopAsked) StopForTheShell();
    if (TermContinued) TakeTerminal();
    return true;
}

static bool EscPending() { return Term.EscSinceUs != 0; }

static void LookAtInput(uint64_t now, bool)
{
    if (ReadInput()) VpcRound.Pace.Input = true;
    if (Term.InLength) DecodeInput(now);
}

static bool Undecoded() { return Term.InLength > 0 && !Term.EscSinceUs && !VpcKeyQueueFull(); }

static bool Draw(bool whole)
{
    DrawFrame(whole);
    return true;  // what differed went out
}

static bool RestOnTerminal(uint64_t untilUs)
{
    if (Term.EscSinceUs && Term.EscSinceUs + EscWaitUs < untilUs) untilUs = Term.EscSinceUs + EscWaitUs;
    return VpcPaceSleep(STDIN_FILENO, untilUs) || Term.EscSinceUs;
}

static const VpcRoundHooks TermRound = {TerminalShown, EscPending, LookAtInput, Undecoded, Draw, RestOnTerminal};

static void TermStart()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        // Without VPC_DISPLAY the terminal is where the default ends when
        // no display is found: the user asked for no terminal, so the
        // message says why it was chosen and names the other ways.
        if (VpcCfg.DisplayNamed)
            fprintf(stderr, "%s: VPC_DISPLAY=term needs a terminal on standard input and output\n", ProgramName());
        else
            fprintf(stderr, "%s: no display was found (DISPLAY and WAYLAND_DISPLAY are not set), so the terminal "
                            "was chosen (VPC_DISPLAY=term), and it needs a terminal on standard input and output; "
                            "run it on a display, in a terminal, or headless under a script (VPC_SCRIPT=FILE)\n",
                    ProgramName());
        exit(2);
    }
    Term.Fd = dup(STDOUT_FILENO);
    int16_t columns, rows;
    TextGeometry(&columns, &rows);
    if (!TerminalFits(columns, rows)) {
        fputs(Term.Message, stderr);
        exit(2);
    }
    if (tcgetattr(STDIN_FILENO, &Term.Saved) != 0) {
        fprintf(stderr, "%s: cannot read the terminal's modes: %s\n", ProgramName(), strerror(errno));
        exit(2);
    }
    Term.Raw = Term.Saved;
    cfmakeraw(&Term.Raw);
    Term.Raw.c_cc[VMIN] = 0;
    Term.Raw.c_cc[VTIME] = 0;
    struct sigaction winch;
    memset(&winch, 0, sizeof winch);
    winch.sa_handler = NoteResize;
    winch.sa_flags = SA_RESTART;
    sigemptyset(&winch.sa_mask);
    sigaction(SIGWINCH, &winch, &Term.SavedWinch);
    TermStopAsked = TermContinued = 0;
    InstallJobControl();
    fflush(stdout);
    fflush(stderr);
    Capture(STDOUT_FILENO, &Term.SavedOut, &Term.CapturedOut);
    Capture(STDERR_FILENO, &Term.SavedErr, &Term.CapturedErr);
    Term.Active = true;
    atexit(RestoreTerminal);
    Term.Columns = Term.Rows = 0;
    Term.TooSmall = false;
    Term.PointerX = Term.PointerY = -1;
    InvalidateShadow();
    VpcRoundStart(&TermRound);
    TakeTerminal();
    VpcRoundShow();
}

static void TermStop()
{
    RestoreTerminal();
    if (Term.Message[0]) fputs(Term.Message, stderr);
}

const VpcFrontend VpcTermFrontend = {TermStart, VpcRoundPass, VpcRoundWaitForKey, TermStop};
