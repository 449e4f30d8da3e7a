// console.h - the text console and the keyboard.
//
// Output goes to the active text page as the BIOS keeps it: the cursor position
// lives in the BIOS data area, characters are written with the current text
// attribute, a write past the last column goes on at the start of the next row,
// and one past the last row scrolls the screen up by one row.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include "platform/types.h"
#include "platform/keys.h"

extern uint8_t TextAttr;  // attribute of written characters; 07h at start-up

void ClrScr();                             // blank the screen in TextAttr, cursor to (1, 1)
void GotoXY(uint8_t column, uint8_t row);  // 1-based; a place outside the screen is ignored
void TextColor(uint8_t color);             // foreground 0..15 (bit 4 and up: blink); background kept
void WriteChar(char c);                    // at the cursor, then advance (wrap, scroll)
void WriteString(const char* text);        // each byte as WriteChar, up to the terminating zero
bool KeyPressed();                         // a key is waiting; does not wait or take it
char ReadKey();                            // waits for a key; an extended key reads as 0, then its scan code (keys.h)

void WriteStdoutLine(const char* text);  // one line to standard output (DOS: redirectable with >)

#endif
