# Feature folders: a subsystem's folder under app/ or platform/ with a CMakeLists.txt of its own, which
# declares there its library and what it needs, so that a subsystem joins the build by adding folders.

# nimbrel_feature_folders(<prefix> <out>)
# Adds every folder below the current source folder that has a CMakeLists.txt, each of which must declare
# the library "<prefix><folder>", and sets <out> to those libraries.
function(nimbrel_feature_folders prefix out)
  file(GLOB feature_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  set(libraries)
  foreach(feature_list ${feature_lists})
    get_filename_component(feature_folder "${feature_list}" DIRECTORY)
    get_filename_component(feature "${feature_folder}" NAME)
    add_subdirectory(${feature})
    if(NOT TARGET ${prefix}${feature})
      message(FATAL_ERROR "${feature_folder}/CMakeLists.txt declares no library ${prefix}${feature}")
    endif()
    list(APPEND libraries ${prefix}${feature})
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
