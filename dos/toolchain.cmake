# toolchain.cmake - the dos target: the host g++ in 16-bit real mode, nothing
# linked but the project's own objects, through the linker script com.ld.
# The compile flags are those of scripts/dos-flags (also used by the
# compile-only check), read from that file so the two never drift apart.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

get_filename_component(dos_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(READ ${dos_top}/scripts/dos-flags dos_flags_text)
if(NOT dos_flags_text MATCHES "DOS_CXXFLAGS=\\(([^)]*)\\)")
  message(FATAL_ERROR "scripts/dos-flags: no DOS_CXXFLAGS=( ... ) list found")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " dos_flags "${CMAKE_MATCH_1}")
string(STRIP "${dos_flags}" dos_flags)
# A plain variable, not the cache: a change of dos-flags reaches an existing tree.
set(CMAKE_CXX_FLAGS "${dos_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386 -ffreestanding -DPLATFORM_DOS")
