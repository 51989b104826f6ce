#pragma once
// The scripting runtime's engine classes (TextAsset, MonoBehaviour, MonoScript) claim their class
// IDs; called before RegisterAllClasses.
void RegisterScriptingClasses();
