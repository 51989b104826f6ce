#pragma once
// The real embedded runtime with the engine assembly and the test scripts loaded, a time manager
// that moves only when told, and helpers to build game objects with script components.
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"

// One pass of the player loop after `seconds` of real time.
void RunFrame(double seconds);
// A new, not yet active game object with a transform.
GameObject* CreateTestGameObject(const char* name);
// A MonoScript for a class of the test scripts assembly, awakened.
MonoScript* CreateTestScript(const char* className);
MonoBehaviour* AddScript(GameObject& gameObject, MonoScript* script);
// A static method of the test scripts; the result object, or the returned string (empty for none).
MonoObject* CallTestScript(const char* className, const char* methodName, void** arguments);
std::string CallTestScriptString(const char* className, const char* methodName);
// MessageRecorder.TakeCalls().
std::string TakeCalls();
