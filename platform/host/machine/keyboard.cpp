// keyboard.cpp - the BIOS keyboard buffer at 0040:001E.
//
// The queue lives where the BIOS keeps it: 16 word slots from 0040:001E to
// 0040:003D, the head (next key to take) at 0040:001A and the tail (next free
// slot) at 0040:001C. Head equal to tail means empty, so the buffer holds at
// most 15 keys; a key typed into a full buffer is lost, as on a PC.
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"
#include "platform/host/machine/record.h"

static uint16_t NextSlot(uint16_t at)
{
    at = (uint16_t)(at + 2);
    return at >= FarReadWord(BiosPtr(BiosKeyBufEnd)) ? FarReadWord(BiosPtr(BiosKeyBufStart)) : at;
}

void VpcKeyboardReset()
{
    FarWriteWord(BiosPtr(BiosKeyBufStart), BiosKeyBuffer);
    FarWriteWord(BiosPtr(BiosKeyBufEnd), BiosKeyBuffer + 32);
    FarWriteWord(BiosPtr(BiosKeyHead), BiosKeyBuffer);
    FarWriteWord(BiosPtr(BiosKeyTail), BiosKeyBuffer);
}

bool VpcKeyWaiting()
{
    return FarReadWord(BiosPtr(BiosKeyHead)) != FarReadWord(BiosPtr(BiosKeyTail));
}

uint16_t VpcTakeKey()
{
    uint16_t head = FarReadWord(BiosPtr(BiosKeyHead));
    if (head == FarReadWord(BiosPtr(BiosKeyTail))) return 0;
    uint16_t key = FarReadWord(BiosPtr(head));
    FarWriteWord(BiosPtr(BiosKeyHead), NextSlot(head));
    return key;
}

bool VpcKeyQueueFull()
{
    return NextSlot(FarReadWord(BiosPtr(BiosKeyTail))) == FarReadWord(BiosPtr(BiosKeyHead));
}

void VpcPushKey(uint16_t key)
{
    uint16_t tail = FarReadWord(BiosPtr(BiosKeyTail));
    uint16_t next = NextSlot(tail);
    if (next == FarReadWord(BiosPtr(BiosKeyHead))) return;
    VpcRecordKey(key);
    FarWriteWord(BiosPtr(tail), key);
    FarWriteWord(BiosPtr(BiosKeyTail), next);
}
