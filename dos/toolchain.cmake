# toolchain.cmake - the dos libraries: the host g++ in 16-bit real mode.
# The compile flags are those of scripts/dos-flags (also used by the
# compile-only check and by mouselib_add_program, which links the .COM
# files), read from that file so they never drift apart.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

get_filename_component(dos_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${dos_top}/cmake/mouselib_program.cmake)
mouselib_read_dos_flags(dos_cxx_flags ${dos_top}/scripts/dos-flags DOS_CXXFLAGS)
# A plain variable, not the cache: a change of dos-flags reaches an existing tree.
list(JOIN dos_cxx_flags " " CMAKE_CXX_FLAGS)
