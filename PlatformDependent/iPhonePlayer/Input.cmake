# The engine's device input and services of the player: touch intake, touch-to-mouse, screen
# manager, on-screen keyboard backing, device information and preferences. Listed by name: the
# rest of this folder belongs to the player's entry points.
set(KORVA_IPHONEPLAYER_INPUT_DIR "${PROJECT_SOURCE_DIR}/PlatformDependent/iPhonePlayer")
add_library(korva_iphoneplayer_input STATIC
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/iPhoneInput.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/TouchToMouse.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/ScreenManagerIPhone.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/KeyboardOnScreen.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/DeviceInfo.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/DeviceSensors.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/MD5.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/MoviePlayback.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/ActivityIndicatorEntryPoints.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/PlayerPrefs.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/PlatformHelpers.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/CrashReporter.cpp
  ${KORVA_IPHONEPLAYER_INPUT_DIR}/TouchEntryPoints.cpp)
target_include_directories(korva_iphoneplayer_input PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(korva_iphoneplayer_input PUBLIC korva_input korva_gfxdevice korva_core uuid)
