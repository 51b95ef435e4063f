# Resources of the programs. A resource inside a static library never reaches an executable,
# so every executable compiles the .rc files it needs into its own objects:
#   orvix_manifest(target)             the application manifest (common controls 6, DPI aware,
#                                      runs with the invoker's rights)
#   orvix_images(target folder...)     the icons, cursors and bitmaps of <folder>/res/<folder>.rc
#   orvix_gui_resources(target)        both, with the pictures of controls, framework and app:
#                                      what orvix and every GUI test program carry
# Each piece goes into an executable at most once; a second request is a configuration error,
# since the linker would otherwise meet the same resource twice.

function(orvix_manifest target)
  get_target_property(_done ${target} ORVIX_MANIFEST)
  if(_done)
    message(FATAL_ERROR "${target} already carries the application manifest")
  endif()
  set_target_properties(${target} PROPERTIES ORVIX_MANIFEST ON)
  set(_rc ${CMAKE_SOURCE_DIR}/cmake/manifest.rc)
  set_source_files_properties(${_rc} PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/program.manifest)
  target_sources(${target} PRIVATE ${_rc})
endfunction()

function(orvix_images target)
  get_target_property(_done ${target} ORVIX_IMAGES)
  if(_done)
    message(FATAL_ERROR "${target} already carries its pictures (${_done})")
  endif()
  set_target_properties(${target} PROPERTIES ORVIX_IMAGES "${ARGN}")
  # One .rc for all folders: windres numbers the images of icons and cursors from 1 in every
  # file it compiles, so two compiled .rc files with icons would clash when linked.
  set(_rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  set(_text "// Pictures of ${target}, written by the build (cmake/Resources.cmake).\n")
  set(_dirs)
  set(_depends)
  set(_seen)
  foreach(_folder ${ARGN})
    if(_folder IN_LIST _seen)
      message(FATAL_ERROR "${target}: the pictures of ${_folder}/res are named twice")
    endif()
    list(APPEND _seen ${_folder})
    set(_dir ${CMAKE_SOURCE_DIR}/${_folder}/res)
    string(APPEND _text "#include \"${_dir}/${_folder}.rc\"\n")
    list(APPEND _dirs ${_dir})
    # The pictures are not scanned as includes: name them so that a redrawn one relinks.
    file(GLOB _pictures CONFIGURE_DEPENDS ${_dir}/*.ico ${_dir}/*.cur ${_dir}/*.bmp)
    list(APPEND _depends ${_dir}/${_folder}.rc ${_pictures})
  endforeach()
  file(CONFIGURE OUTPUT ${_rc} CONTENT "${_text}")
  set_source_files_properties(${_rc} PROPERTIES
    INCLUDE_DIRECTORIES "${_dirs}" OBJECT_DEPENDS "${_depends}")
  target_sources(${target} PRIVATE ${_rc})
endfunction()

function(orvix_gui_resources target)
  orvix_manifest(${target})
  orvix_images(${target} controls framework app)
endfunction()
