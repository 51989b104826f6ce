/*
 * Hands the class registry the callbacks of the three scripting classes, keyed by class ID;
 * MonoBehaviour alone also passes a callback for its class initialisation.
 */
#include "Runtime/Scripting/ScriptingClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/TextAsset.h"

void RegisterScriptingClasses()
{
    RegisterClassCallbacks(TextAsset::kClassID, &TextAsset::RegisterClass);
    RegisterClassCallbacks(MonoBehaviour::kClassID, &MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass);
    RegisterClassCallbacks(MonoScript::kClassID, &MonoScript::RegisterClass);
}
