# Fuzz targets over code that needs most of the engine (the scripting runtime, the graphics
# device, every class): built with the project's own compiler and linked with the engine
# libraries of this build, under Tests/Fuzz/Driver's main program, which replays the seeds and a
# fixed number of seeded mutations of them. In the sanitized variant (build-asan) they run with
# AddressSanitizer and UndefinedBehaviorSanitizer; scripts/fuzz.sh runs them longer.
set(KORVA_FUZZ_DRIVER "${CMAKE_CURRENT_LIST_DIR}/Driver/FuzzDriver.cpp")
set(KORVA_FUZZ_WORK_DIR "${CMAKE_BINARY_DIR}/fuzz-driven")
file(MAKE_DIRECTORY "${KORVA_FUZZ_WORK_DIR}")

function(korva_add_driven_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} "${KORVA_FUZZ_DRIVER}" ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# fuzz.<name>: the target on its seeds (files, or folders of files) and RUNS mutations of them.
# A failing input is left in the build's fuzz-driven folder as <name>-crash-*, <name>-timeout-*
# or, when the program was ended by another runtime's handler, <name>-last-input.
function(korva_add_driven_fuzz_test name)
  cmake_parse_arguments(F "" "TARGET;RUNS" "SEEDS;ENVIRONMENT" ${ARGN})
  add_test(NAME fuzz.${name}
    COMMAND ${F_TARGET} -runs=${F_RUNS} -seed=1 -timeout=60 -close_fd_mask=1 -artifact_prefix=${name}- ${F_SEEDS}
    WORKING_DIRECTORY "${KORVA_FUZZ_WORK_DIR}")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "${F_ENVIRONMENT}")
endfunction()

set(KORVA_FUZZ_CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus")

# The player's load path (PlayerLoadFuzzer.cpp) over the sample's, the lane's and the effects
# level's files (particle systems; its folder is KORVA_EFFECTS_DATA_DIR of Tests/EndToEnd), the
# resources files of the loading and kit examples levels, and the terrain level's files.
korva_add_driven_fuzz_target(player_load_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/PlayerLoadFuzzer.cpp" "${PROJECT_SOURCE_DIR}/Tests/Runtime/GfxDevice/EGLTestContext.cpp"
  LIBS korva_misc korva_webstreamwriter)
# Scripts may bind to the program's symbols with DllImport("__Internal"), as in the player.
set_target_properties(player_load_fuzzer PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(player_load_fuzzer korva_sample_bundle korva_lane_content korva_effects_content korva_loading_content
                 korva_kit_examples_content korva_engine_tour_content korva_terrain_content)
set(effects_data "${CMAKE_BINARY_DIR}/Tests/EndToEnd/EffectsData")
# Their first frames load from resources.assets (Resources.Load).
set(loading_data "${CMAKE_BINARY_DIR}/Tests/EndToEnd/LoadingData")
set(kit_examples_data "${CMAKE_BINARY_DIR}/Tests/EndToEnd/KitExamplesData")
# Level files after the first: the loading run's second level and the engine tour's third.
set(tour_data "${CMAKE_BINARY_DIR}/Tests/EndToEnd/EngineTourData")
# The terrain level: its terrain data (heights, details, splats, trees) in the shared assets, read
# and awoken with the level.
set(terrain_data "${CMAKE_BINARY_DIR}/Tests/EndToEnd/TerrainData")
# Inputs that once failed are kept under corpus/player_load_fuzzer/<the file they replace>.
# Each case: name, data folder, the file the input replaces, mutated cases.
foreach(case IN ITEMS "sample|${KORVA_SAMPLE_DATA_DIR}|mainData|100"
                      "lane|${KORVA_LANE_DATA_DIR}|mainData|100"
                      "lane_sharedassets|${KORVA_LANE_DATA_DIR}|sharedassets0.assets|60"
                      "effects|${effects_data}|mainData|60"
                      "loading_resources|${loading_data}|resources.assets|60"
                      "kit_resources|${kit_examples_data}|resources.assets|60"
                      "loading_level1|${loading_data}|level0|60|1"
                      "tour_level2|${tour_data}|level1|60|2"
                      "terrain|${terrain_data}|mainData|60"
                      "terrain_assets|${terrain_data}|sharedassets0.assets|100")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 case_name)
  list(GET parts 1 data)
  list(GET parts 2 file)
  list(GET parts 3 runs)
  set(level 0)
  list(LENGTH parts part_count)
  if(part_count GREATER 4)
    list(GET parts 4 level)
  endif()
  set(regressions)
  if(IS_DIRECTORY "${KORVA_FUZZ_CORPUS}/player_load_fuzzer/${file}")
    set(regressions "${KORVA_FUZZ_CORPUS}/player_load_fuzzer/${file}")
  endif()
  korva_add_driven_fuzz_test(player_load_fuzzer.${case_name}
    TARGET player_load_fuzzer RUNS ${runs}
    SEEDS "${data}/${file}" ${regressions}
    ENVIRONMENT "KORVA_FUZZ_DATA=${data};KORVA_FUZZ_FILE=${file};KORVA_FUZZ_LEVEL=${level}")
endforeach()

# A failing run keeps its folder and says where (check_failing_run_names_its_folder.py).
add_test(NAME fuzz.player_load_fuzzer.failing_run_names_its_folder
  COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/check_failing_run_names_its_folder.py"
          $<TARGET_FILE:player_load_fuzzer> "${KORVA_SAMPLE_DATA_DIR}")
set_tests_properties(fuzz.player_load_fuzzer.failing_run_names_its_folder PROPERTIES LABELS fuzz TIMEOUT 300)

# The files inside the loading run's bundles (their assets bundle and their level bundle), each
# opened after the first level as scripts open them: from memory, or from an entry of the bundle
# cache that holds them. The seeds are the bundles' files, taken out of the built bundles by
# extract_bundle_files.py (Python's own reading of the format).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(bundle_seeds "${KORVA_FUZZ_WORK_DIR}/bundle-seeds")
set(bundle_seed_outputs)
foreach(bundle IN ITEMS pins lanes)
  add_custom_command(
    OUTPUT "${bundle_seeds}/${bundle}/files.txt"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_LIST_DIR}/extract_bundle_files.py"
            "${loading_data}/Bundles/${bundle}.korva3d" "${bundle_seeds}/${bundle}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/extract_bundle_files.py" "${CMAKE_BINARY_DIR}/Tests/EndToEnd/korva_loading_content.stamp"
    COMMENT "Taking the files out of the ${bundle} bundle for the player load fuzzer"
    VERBATIM)
  list(APPEND bundle_seed_outputs "${bundle_seeds}/${bundle}/files.txt")
endforeach()
add_custom_target(player_load_fuzzer_bundle_seeds DEPENDS ${bundle_seed_outputs})
add_dependencies(player_load_fuzzer_bundle_seeds korva_loading_content)
add_dependencies(player_load_fuzzer player_load_fuzzer_bundle_seeds)
# Each case: name, bundle, the file the input replaces, opened from, level to load, mutated cases.
foreach(case IN ITEMS "pins_bundle|pins|CAB-pins|memory||40"
                      "pins_cache|pins|CAB-pins|cache||40"
                      "lanes_bundle_level|lanes|BuildPlayer-Bundled|memory|Bundled|40"
                      "lanes_cache_shared|lanes|BuildPlayer-Bundled.sharedAssets|cache|Bundled|40")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 case_name)
  list(GET parts 1 bundle)
  list(GET parts 2 file)
  list(GET parts 3 from)
  list(GET parts 4 level)
  list(GET parts 5 runs)
  set(regressions)
  if(IS_DIRECTORY "${KORVA_FUZZ_CORPUS}/player_load_fuzzer/${bundle}/${file}")
    set(regressions "${KORVA_FUZZ_CORPUS}/player_load_fuzzer/${bundle}/${file}")
  endif()
  korva_add_driven_fuzz_test(player_load_fuzzer.${case_name}
    TARGET player_load_fuzzer RUNS ${runs}
    SEEDS "${bundle_seeds}/${bundle}/${file}" ${regressions}
    ENVIRONMENT "KORVA_FUZZ_DATA=${loading_data};KORVA_FUZZ_FILE=${file};KORVA_FUZZ_BUNDLE=${bundle_seeds}/${bundle};KORVA_FUZZ_BUNDLE_FROM=${from};KORVA_FUZZ_BUNDLE_LEVEL=${level}")
endforeach()

# Content files (SceneBuildFuzzer.cpp): the content builder run on the sample's and the lane's
# content with the input in place of one scene, prefab, asset or project file; each case is a
# run of the builder program.
korva_add_driven_fuzz_target(scene_build_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/SceneBuildFuzzer.cpp"
  LIBS korva_core)
add_dependencies(scene_build_fuzzer korva-contentbuilder KorvaEngine korva_sample_scripts korva_lane_scripts)
foreach(case IN ITEMS "sample|Sample|Levels/SampleLane.scene|korva_sample_scripts|24"
                      "lane|Lane|Levels/Lane.scene|korva_lane_scripts|24"
                      "lane_prefab|Lane|Prefabs/Pin.prefab|korva_lane_scripts|8"
                      "lane_asset|Lane|Materials/Ball.asset|korva_lane_scripts|8"
                      "lane_sound|Lane|Sounds/Knock.asset|korva_lane_scripts|8"
                      "sample_project|Sample|project.json|korva_sample_scripts|8")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 case_name)
  list(GET parts 1 content)
  list(GET parts 2 file)
  list(GET parts 3 scripts)
  list(GET parts 4 runs)
  set(regressions)
  if(IS_DIRECTORY "${KORVA_FUZZ_CORPUS}/scene_build_fuzzer/${case_name}")
    set(regressions "${KORVA_FUZZ_CORPUS}/scene_build_fuzzer/${case_name}")
  endif()
  add_test(NAME fuzz.scene_build_fuzzer.${case_name}
    COMMAND "${CMAKE_COMMAND}" -E env
            "KORVA_FUZZ_CONTENT=${PROJECT_SOURCE_DIR}/Content/${content}" "KORVA_FUZZ_FILE=${file}"
            "KORVA_FUZZ_BUILDER=$<TARGET_FILE:korva-contentbuilder>"
            "KORVA_FUZZ_ASSEMBLIES=$<TARGET_PROPERTY:KorvaEngine,KORVA_ASSEMBLY_FILE>;$<TARGET_PROPERTY:${scripts},KORVA_ASSEMBLY_FILE>"
            $<TARGET_FILE:scene_build_fuzzer> -runs=${runs} -seed=1 -timeout=120 -artifact_prefix=scene_build_fuzzer.${case_name}-
            "${PROJECT_SOURCE_DIR}/Content/${content}/${file}" ${regressions}
    WORKING_DIRECTORY "${KORVA_FUZZ_WORK_DIR}")
  set_tests_properties(fuzz.scene_build_fuzzer.${case_name} PROPERTIES LABELS fuzz TIMEOUT 600)
endforeach()

# Dynamic fonts' data (FontFuzzer.cpp), from a free font's file.
korva_add_driven_fuzz_target(font_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/FontFuzzer.cpp" "${PROJECT_SOURCE_DIR}/Tests/Runtime/GfxDevice/EGLTestContext.cpp"
  LIBS korva_misc)
set(regressions)
if(IS_DIRECTORY "${KORVA_FUZZ_CORPUS}/font_fuzzer")
  set(regressions "${KORVA_FUZZ_CORPUS}/font_fuzzer")
endif()
korva_add_driven_fuzz_test(font_fuzzer TARGET font_fuzzer RUNS 600 SEEDS "${KORVA_BUILTIN_FONT_FILE}" ${regressions})

# Resource image files read from disk (ResourceImageFuzzer.cpp): curves' keys and an object's
# samples read from the input as a memory and a streamed image.
korva_add_driven_fuzz_target(resource_image_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ResourceImageFuzzer.cpp" "${PROJECT_SOURCE_DIR}/Tests/Runtime/Serialize/TransferTestObject.cpp"
  LIBS korva_misc)
korva_add_driven_fuzz_test(resource_image_fuzzer TARGET resource_image_fuzzer RUNS 400
  SEEDS "${KORVA_FUZZ_CORPUS}/resource_image_fuzzer")

# Downloaded web streams (WebStreamFuzzer.cpp): header, payload and the files' directory, fed
# whole and in pieces; seeded with small streams of both kinds written by Python's struct and lzma.
korva_add_driven_fuzz_target(web_stream_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/WebStreamFuzzer.cpp"
  LIBS korva_web)
korva_add_driven_fuzz_test(web_stream_fuzzer TARGET web_stream_fuzzer RUNS 400
  SEEDS "${KORVA_FUZZ_CORPUS}/web_stream_fuzzer")

# Navigation-mesh set files (NavMeshSetFuzzer.cpp): loaded or refused, then queried and walked by
# a crowd; seeded with the baker's output for the navigation tests' meshes
# (tools/NavMeshBaker/navmesh_baker.py on Tests/Runtime/NavMesh/Meshes and the walkway of
# Tests/EndToEnd/Navigation) and a mesh whose links once sent a ray round in circles.
korva_add_driven_fuzz_target(navmesh_set_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/NavMeshSetFuzzer.cpp"
  LIBS korva_navmeshcore)
korva_add_driven_fuzz_test(navmesh_set_fuzzer TARGET navmesh_set_fuzzer RUNS 2000
  SEEDS "${KORVA_FUZZ_CORPUS}/navmesh_set_fuzzer")

# The services' settings file (ServiceSettingsFuzzer.cpp): parsed, then read by every service
# stand-in of the platform layer; seeded with settings of the services' tests.
korva_add_driven_fuzz_target(service_settings_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ServiceSettingsFuzzer.cpp"
  LIBS korva_services)
korva_add_driven_fuzz_test(service_settings_fuzzer TARGET service_settings_fuzzer RUNS 4000
  SEEDS "${KORVA_FUZZ_CORPUS}/service_settings_fuzzer")

# Images a script decodes (ImageDecodeFuzzer.cpp): PNG and JPEG into textures of several kinds,
# seeded with small images of each colour type written by Pillow.
korva_add_driven_fuzz_target(image_decode_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ImageDecodeFuzzer.cpp" "${PROJECT_SOURCE_DIR}/Tests/Runtime/GfxDevice/EGLTestContext.cpp"
  LIBS korva_misc)
korva_add_driven_fuzz_test(image_decode_fuzzer TARGET image_decode_fuzzer RUNS 2000
  SEEDS "${KORVA_FUZZ_CORPUS}/image_decode_fuzzer")

# Wavefront OBJ files the content builder imports (ObjMeshFuzzer.cpp), from hand-written files
# of every corner form.
korva_add_driven_fuzz_target(obj_mesh_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ObjMeshFuzzer.cpp"
  LIBS korva_contentbuilder)
korva_add_driven_fuzz_test(obj_mesh_fuzzer TARGET obj_mesh_fuzzer RUNS 4000
  SEEDS "${KORVA_FUZZ_CORPUS}/obj_mesh_fuzzer")

# What a web server answers (HttpResponseFuzzer.cpp): the input served whole by a listener on
# 127.0.0.1 to a web request; seeded with sized, chunked, close-delimited, interim and redirect
# answers written by hand.
korva_add_driven_fuzz_target(http_response_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/HttpResponseFuzzer.cpp"
  LIBS korva_web)
korva_add_driven_fuzz_test(http_response_fuzzer TARGET http_response_fuzzer RUNS 300
  SEEDS "${KORVA_FUZZ_CORPUS}/http_response_fuzzer")

# Movie files (MovieReadFuzzer.cpp): opened, decoded, seeked and read by the movie kit; seeded
# with one-second movies of four codecs and containers made by ffmpeg.
korva_add_driven_fuzz_target(movie_read_fuzzer
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/MovieReadFuzzer.cpp"
  LIBS korva_moviekit)
korva_add_driven_fuzz_test(movie_read_fuzzer TARGET movie_read_fuzzer RUNS 600
  SEEDS "${KORVA_FUZZ_CORPUS}/movie_read_fuzzer")
