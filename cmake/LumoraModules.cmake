# Sources are collected per folder so that adding a class pair needs no build edit.
function(lumora_collect_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Files that instantiate Beast and Asio templates take minutes and gigabytes to compile with
# full optimisation and debug information; they are built without optimisation or debug
# information, which halves the time (the sanitizers still apply). A precompiled header made
# with other options could not serve them.
function(lumora_heavy_template_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O0;-g0" SKIP_PRECOMPILE_HEADERS ON)
endfunction()
