# A player keeps its preferences and documents under $XDG_DATA_HOME and its downloaded bundles
# under $XDG_CACHE_HOME, like an installed game: left to the user's folders, the tests' players
# would share them with each other and with every earlier run (a day's notice already shown, a
# saved login, a cached bundle). Called first in a directory, it gives each test added there
# folders of its own in every CTest run (Tests/Support/user_folders.sh): new for each run, apart from
# those of another run in the same build folder at once. A setup test removes the folders of
# runs that have ended.
get_filename_component(KORVA_USER_FOLDERS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../Tests/Support/user_folders.sh" ABSOLUTE)
function(korva_give_tests_own_user_folders)
  set_property(DIRECTORY PROPERTY KORVA_USER_FOLDERS_ROOT "${CMAKE_CURRENT_BINARY_DIR}/user-folders")
  cmake_language(DEFER CALL korva_require_user_folders)
endfunction()

# Once the directory is read: every test of it needs its folders' setup.
function(korva_require_user_folders)
  get_property(tests DIRECTORY PROPERTY TESTS)
  get_property(root DIRECTORY PROPERTY KORVA_USER_FOLDERS_ROOT)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(setup "UserFolders.${folder}")
  _add_test(NAME ${setup} COMMAND /bin/sh "${KORVA_USER_FOLDERS_SCRIPT}" prune "${root}")
  set_tests_properties(${setup} PROPERTIES FIXTURES_SETUP ${setup})
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${setup})
  endforeach()
endfunction()

# add_test, whose tests in a directory with user folders of their own start through the script
# that gives them their run's folders. Every argument is passed on exactly as given (lists and
# empty ones too).
function(add_test)
  get_property(root DIRECTORY PROPERTY KORVA_USER_FOLDERS_ROOT)
  set(code "_add_test(")
  set(launch FALSE)
  if(root AND ARGC GREATER 3 AND ARGV0 STREQUAL "NAME")
    set(launch TRUE)
  endif()
  set(name "")
  set(inCommand FALSE)
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 0 ${last})
    set(argument "${ARGV${index}}")
    if(launch AND index EQUAL 1)
      set(name "${argument}")
    endif()
    if(inCommand)
      # The launcher comes first, so a target named as the program is named by its file.
      if(TARGET "${argument}")
        get_target_property(type "${argument}" TYPE)
        if(type STREQUAL "EXECUTABLE")
          set(argument "$<TARGET_FILE:${argument}>")
        endif()
      endif()
      set(inCommand FALSE)
    endif()
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    string(REPLACE "$" "\\$" argument "${argument}")
    string(APPEND code " \"${argument}\"")
    if(launch AND "${ARGV${index}}" STREQUAL "COMMAND")
      string(APPEND code " /bin/sh \"${KORVA_USER_FOLDERS_SCRIPT}\" run \"${root}\" \"${name}\"")
      set(inCommand TRUE)
    endif()
  endforeach()
  string(APPEND code ")")
  cmake_language(EVAL CODE "${code}")
endfunction()
