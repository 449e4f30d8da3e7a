/* com.ld - linker script of the tiny-model .COM programs.
 *
 * An ELF image whose bytes (objcopy -O binary) are the .COM file, loaded by
 * DOS at offset 100h of the program's segment: the
 * start-up code first (execution begins at the first byte), then code,
 * constants, initialised data, the constructor list, and BSS, which takes no
 * room in the file; the heap starts after it. Unwind tables, comments and
 * notes are dropped: nothing in the program reads them.
 */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .bss (NOLOAD) : {
        . = ALIGN(4);
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    /* The image, its BSS and the stack share one 64 KB segment:
     * mouselib_add_program (cmake/) refuses a program whose heap would
     * start inside the stack crt0.S reserves (STACK_BYTES below the top),
     * reading __heap_start from the map. */
    __heap_start = .;

    /DISCARD/ : {
        *(.eh_frame .eh_frame.* .eh_frame_hdr)
        *(.comment)
        *(.note .note.*)
        *(.ctors .dtors .fini_array .fini_array.*)
    }
}
