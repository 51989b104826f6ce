# The engine's platform services of the device player, built into korva_misc: they call
# scripts, and the player loop and start-up call them. Listed by name: the rest of this folder
# belongs to the player's input (Input.cmake) and entry points.
set(KORVA_IPHONEPLAYER_SERVICES_DIR "${PROJECT_SOURCE_DIR}/PlatformDependent/iPhonePlayer")
target_sources(korva_misc PRIVATE
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/PluginMessageQueue.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/PluginMessageDelivery.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/GameCenter.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/HardwareStatistics.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/NotificationServices.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/WebCamTexture.cpp
  ${KORVA_IPHONEPLAYER_SERVICES_DIR}/AdvertisingServices.cpp)
target_link_libraries(korva_misc PUBLIC korva_services korva_videotexturecache)
