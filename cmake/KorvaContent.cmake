# korva_add_content(<target> CONTENT_DIR <folder with project.json> OUTPUT_DIR <data folder>
#                   ASSEMBLIES <managed assembly targets>... [SHADER_DIRS <folders>...]
#                   [OPTIONS <builder options>...] [FILES <files>...]
#                   [NATIVE_LIBRARIES <library targets>...])
# Builds the data folder whenever a content file, the built-in skin or shaders, an assembly or the
# builder changes. The builder replaces the folder as a whole, so the files that complete it (FILES
# into the folder, NATIVE_LIBRARIES beside the assemblies in Managed/) are copied by the same
# command: the target alone makes a folder the player can run.
#
# The source files are not compared by time: <target>_inputs lists them with their sizes and
# digests on every build (tools/ContentBuilder/list_inputs.py), rewriting the list only when it
# changes, and the content is built again when the list is newer. A file moved or copied in with
# an old time, one removed and one replaced by an older one are all seen.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(korva_add_content target)
  cmake_parse_arguments(A "" "CONTENT_DIR;OUTPUT_DIR" "ASSEMBLIES;SHADER_DIRS;OPTIONS;FILES;NATIVE_LIBRARIES" ${ARGN})
  get_filename_component(root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  # Every data folder carries the built-in skin and the built-in shaders, which the builder reads
  # from their source folders.
  set(inputs --tree "${A_CONTENT_DIR}" "*"
             --flat "${root}/tools/BundleBuilder/BuiltinSkin" "*"
             --flat "${root}/tools/BundleBuilder/BuiltinShaders" "*.shader")
  foreach(dir IN LISTS A_SHADER_DIRS)
    list(APPEND inputs --tree "${dir}" "*.shader")
    list(APPEND A_OPTIONS --shaders "${dir}")
  endforeach()
  foreach(file IN LISTS A_FILES)
    list(APPEND inputs --file "${file}")
  endforeach()
  set(input_list "${CMAKE_CURRENT_BINARY_DIR}/${target}.inputs")
  add_custom_target(${target}_inputs
    COMMAND "${Python3_EXECUTABLE}" "${root}/tools/ContentBuilder/list_inputs.py" --out "${input_list}" ${inputs}
    BYPRODUCTS "${input_list}"
    VERBATIM)
  set(assembly_files)
  foreach(assembly IN LISTS A_ASSEMBLIES)
    list(APPEND assembly_files "$<TARGET_PROPERTY:${assembly},KORVA_ASSEMBLY_FILE>")
  endforeach()
  set(completing)
  if(A_FILES)
    list(APPEND completing COMMAND "${CMAKE_COMMAND}" -E copy ${A_FILES} "${A_OUTPUT_DIR}/")
  endif()
  set(library_files)
  foreach(library IN LISTS A_NATIVE_LIBRARIES)
    list(APPEND library_files "$<TARGET_FILE:${library}>")
  endforeach()
  if(library_files)
    list(APPEND completing COMMAND "${CMAKE_COMMAND}" -E copy ${library_files} "${A_OUTPUT_DIR}/Managed/")
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND korva-contentbuilder ${A_OPTIONS} "${A_CONTENT_DIR}" "${A_OUTPUT_DIR}" ${assembly_files}
    ${completing}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS korva-contentbuilder "${input_list}" ${assembly_files} ${A_ASSEMBLIES} ${A_NATIVE_LIBRARIES}
    COMMENT "Building the content of ${A_CONTENT_DIR} into ${A_OUTPUT_DIR}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_inputs)
endfunction()
