# The web build's share of the build-time tools: the glyph tables and the
# graphics driver files that a host build tree of this project made
# (scripts/web-build makes one). They stand in for tools/, which builds and
# runs host programs, with the same names: MOUSELIB_FONTS_SOURCE, the target
# cp437_fonts_source, the driver files in MOUSELIB_DRIVER_FILES and the
# target graph_drivers; and where the page's files are.
set(MOUSELIB_HOST_TREE "" CACHE PATH
    "A host build tree of this project, whose tools made the fonts and the driver files (scripts/web-build makes one)")
set(host_fonts ${MOUSELIB_HOST_TREE}/generated/fonts/cp437_fonts.cpp)
file(GLOB host_drivers ${MOUSELIB_HOST_TREE}/bin/*.BGD)
if(NOT MOUSELIB_HOST_TREE OR NOT EXISTS ${host_fonts} OR NOT host_drivers)
  message(FATAL_ERROR "The web build takes the fonts and driver files from a host build tree: "
                      "-DMOUSELIB_HOST_TREE=FOLDER, a tree in which cp437_fonts_source and graph_drivers were built "
                      "(MOUSELIB_HOST_TREE='${MOUSELIB_HOST_TREE}' has no generated/fonts/cp437_fonts.cpp or bin/*.BGD)")
endif()
set(MOUSELIB_FONTS_SOURCE ${host_fonts} CACHE INTERNAL "")
add_custom_target(cp437_fonts_source)
add_custom_target(graph_drivers)
set_property(GLOBAL PROPERTY MOUSELIB_DRIVER_FILES ${host_drivers})
# The page around each program (mouselib_add_program).
set_property(GLOBAL PROPERTY MOUSELIB_WEB_DIR ${PROJECT_SOURCE_DIR}/web)
unset(host_fonts)
unset(host_drivers)
