#include "Runtime/Misc/PlayerClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"

void RegisterPlayerClasses()
{
    Camera::RegisterClass();
    GraphicsSettings::RegisterClass();
    QualitySettings::RegisterClass();
    MonoManager::RegisterClass();
    PlayerSettings::RegisterClass();
    BuildSettings::RegisterClass();
}

void InitializePlayerClasses()
{
    PlayerSettings::RegisterFieldRenames();
}

void PostInitializePlayerClasses()
{
    PlayerSettings::ApplyDefaultCursor();
}
