# Managed (C#) assemblies compiled with Mono's mcs, and NUnit-attributed test assemblies run on
# the same Mono. Sources are every .cs file under the given folder, so adding
# a file to an assembly needs no edit here.

find_program(KORVA_MCS mcs)
find_program(KORVA_MONO mono)
if(NOT KORVA_MCS OR NOT KORVA_MONO)
  message(FATAL_ERROR "Mono's C# compiler 'mcs' and runtime 'mono' are needed for the managed "
                      "assemblies (Debian packages mono-mcs and mono-runtime; scripts/setup.sh installs them)")
endif()

# Where the framework assemblies of the NUnit package live (nunit.framework.dll).
find_file(KORVA_NUNIT_FRAMEWORK nunit.framework.dll
  PATHS /usr/lib/cli /usr/lib/mono/4.5 /usr/lib/mono/4.5-api
  PATH_SUFFIXES nunit.framework-2.6.3 nunit.framework
  NO_DEFAULT_PATH)

# korva_add_managed_assembly(<target>
#   SOURCE_DIR <dir>...            folders whose .cs files (recursively) make the assembly
#   [EXCLUDE_DIRS <dir>...]        folders below them whose files belong to another assembly
#   [OUTPUT_NAME <name>]           assembly file name without .dll (default: <target>)
#   [OUTPUT_DIR <dir>]             default: the current binary dir
#   [REFERENCES <target>...]       other managed assemblies of this build
#   [SYSTEM_REFERENCES <ref>...]   framework assemblies by name (System.dll) or full path
#   [DEPENDS <target>...]          extra build targets the assembly needs at run time (native libraries)
#   [FLAGS <flag>...]              extra mcs flags (-unsafe, -define:...)
#   [EXECUTABLE])                  a program (<name>.exe, run by mono) instead of a library
# The assembly's path is stored in the target property KORVA_ASSEMBLY_FILE.
function(korva_add_managed_assembly name)
  cmake_parse_arguments(A "EXECUTABLE" "OUTPUT_NAME;OUTPUT_DIR"
                        "SOURCE_DIR;EXCLUDE_DIRS;REFERENCES;SYSTEM_REFERENCES;DEPENDS;FLAGS" ${ARGN})
  if(NOT A_SOURCE_DIR)
    message(FATAL_ERROR "korva_add_managed_assembly(${name}): SOURCE_DIR is required")
  endif()
  if(NOT A_OUTPUT_NAME)
    set(A_OUTPUT_NAME ${name})
  endif()
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()

  set(sources)
  foreach(dir IN LISTS A_SOURCE_DIR)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${dir}/*.cs")
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(dir IN LISTS A_EXCLUDE_DIRS)
    foreach(file IN LISTS sources)
      string(FIND "${file}" "${dir}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources "${file}")
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "korva_add_managed_assembly(${name}): no .cs files under ${A_SOURCE_DIR}")
  endif()
  list(SORT sources)

  set(kind library)
  set(extension dll)
  if(A_EXECUTABLE)
    set(kind exe)
    set(extension exe)
  endif()
  set(output "${A_OUTPUT_DIR}/${A_OUTPUT_NAME}.${extension}")
  set(reference_flags)
  set(reference_files)
  foreach(ref IN LISTS A_REFERENCES)
    set(ref_file "$<TARGET_PROPERTY:${ref},KORVA_ASSEMBLY_FILE>")
    list(APPEND reference_flags "-r:${ref_file}")
    list(APPEND reference_files "${ref_file}")
  endforeach()
  foreach(ref IN LISTS A_SYSTEM_REFERENCES)
    list(APPEND reference_flags "-r:${ref}")
    if(IS_ABSOLUTE "${ref}")
      list(APPEND reference_files "${ref}")
    endif()
  endforeach()

  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${A_OUTPUT_DIR}"
    COMMAND "${KORVA_MCS}" -nologo -target:${kind} -debug -codepage:utf8 -warn:4
            ${A_FLAGS} ${reference_flags} "-out:${output}" ${sources}
    DEPENDS ${sources} ${reference_files} ${A_REFERENCES}
    COMMENT "Compiling managed assembly ${A_OUTPUT_NAME}.${extension}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${output}")
  if(A_REFERENCES OR A_DEPENDS)
    add_dependencies(${name} ${A_REFERENCES} ${A_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES KORVA_ASSEMBLY_FILE "${output}")
endfunction()

# korva_add_managed_nunit_test(<name>
#   ASSEMBLY <target>              NUnit-attributed test assembly made by korva_add_managed_assembly
#   [NAMESPACE <ns>]               namespace of the fixtures
#   [FIXTURES <fixture>...]        one CTest test per fixture (<name>.<fixture>); without it one
#                                  test runs the whole assembly
#   [LABELS <label>...])
# The project's own runner (Tests/Managed/Runner, target korva_managed_test_runner) runs them on
# Mono: NUnit's console runner of this Mono sometimes hangs at exit while stopping its remoting
# channel. A test passes only when at least one test ran and none failed.
function(korva_add_managed_nunit_test name)
  cmake_parse_arguments(T "" "ASSEMBLY;NAMESPACE" "FIXTURES;LABELS" ${ARGN})
  set(assembly "$<TARGET_PROPERTY:${T_ASSEMBLY},KORVA_ASSEMBLY_FILE>")
  set(runner "${KORVA_MONO}" --debug "$<TARGET_PROPERTY:korva_managed_test_runner,KORVA_ASSEMBLY_FILE>")
  set(pass_regex "[1-9][0-9]* passed, 0 failed")

  set(tests)
  if(T_FIXTURES)
    foreach(fixture IN LISTS T_FIXTURES)
      set(full_name "${fixture}")
      if(T_NAMESPACE)
        set(full_name "${T_NAMESPACE}.${fixture}")
      endif()
      add_test(NAME "${name}.${fixture}" COMMAND ${runner} "${assembly}" "${full_name}")
      list(APPEND tests "${name}.${fixture}")
    endforeach()
  else()
    add_test(NAME "${name}" COMMAND ${runner} "${assembly}")
    list(APPEND tests "${name}")
  endif()
  set_tests_properties(${tests} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pass_regex}"
    LABELS "managed;${T_LABELS}")
  add_dependencies(${T_ASSEMBLY} korva_managed_test_runner)
endfunction()
