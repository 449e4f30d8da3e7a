# names_and_labels.cmake - every test of a build tree named in at most 36
# characters and labelled, as CTest itself lists them.
#
#   cmake -DCTEST=ctest -DTREE=build/plain -DLISTING=DIR -P names_and_labels.cmake
#
# CTest's progress line, "123/550 Test #446: NAME ...   Passed    0.04 sec",
# is 44 columns and the longest name of the run: a name of at most 36 keeps
# it within 80. Without a label a test cannot be picked with ctest -L
# (TEST_LABEL=... scripts/test). Each test that breaks either gets a line;
# the script fails when there is one.
set(longest 36)
get_filename_component(TREE ${TREE} ABSOLUTE)

# ctest lists the tree from a folder of its own (LISTING), which takes the
# tree in as a subdirectory: even --show-only writes ctest's log into the
# folder it runs in, and the tree's log is the running suite's.
file(WRITE ${LISTING}/CTestTestfile.cmake "subdirs(\"${TREE}\")\n")
execute_process(COMMAND ${CTEST} --show-only=json-v1
                WORKING_DIRECTORY ${LISTING}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only=json-v1 in ${TREE} failed (${result}): ${errors}")
endif()

set(too_long 0)
set(unlabelled 0)
string(JSON count LENGTH "${listing}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no test in ${TREE}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${listing}" tests ${i})
  string(JSON name GET "${test}" name)
  string(LENGTH "${name}" length)
  if(length GREATER longest)
    message("expected at most ${longest} characters, got ${length}: ${name}")
    math(EXPR too_long "${too_long} + 1")
  endif()
  # ctest lists a LABELS property only for a test with a label (every test
  # has its WORKING_DIRECTORY).
  set(labelled FALSE)
  string(JSON properties GET "${test}" properties)
  string(JSON properties_count LENGTH "${properties}")
  math(EXPR last_property "${properties_count} - 1")
  foreach(p RANGE ${last_property})
    string(JSON property_name GET "${properties}" ${p} name)
    if(property_name STREQUAL "LABELS")
      set(labelled TRUE)
    endif()
  endforeach()
  if(NOT labelled)
    message("expected a label, got none: ${name}")
    math(EXPR unlabelled "${unlabelled} + 1")
  endif()
endforeach()

if(too_long GREATER 0 OR unlabelled GREATER 0)
  message("of the ${count} tests, ${too_long} are named in more than ${longest} characters and ${unlabelled} have no label")
  message(FATAL_ERROR "test names too long or labels missing in ${TREE}")
endif()
message("${count} tests, each named in at most ${longest} characters and labelled")
