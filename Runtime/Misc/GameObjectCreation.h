#pragma once
// Creating game objects with components by name, and the small lookups the scripting API shares
// with the engine.
#include <initializer_list>
#include <string>

class Component;
class GameObject;
class MonoScript;
class Object;

// A new, active game object with the components added by name in order (each failure is logged
// and the next name still tried).
GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> componentNames);
// As CreateGameObject, with the hide flags set before the reset and activated only on request.
GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> componentNames);
void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> componentNames);
// Reset to defaults, reset from the owner and awake (mode 0), for objects built by code.
void ResetAndAwake(Object& object);
// For class 114: the first behaviour whose managed class is or derives from the script's (null
// without a script); otherwise the first component of the class or a derived one.
Component* GetComponentWithScript(GameObject& gameObject, int classID, MonoScript* script);
// "name (type)": "KorvaEngine." and the class name, or a behaviour's script class with its
// namespace; "null" for null.
std::string DescribeObject(Object* object);
// A game object active in the hierarchy by name or by path ("a/b": b below an a of the active
// lists; a leading "/" asks for a root); tagged objects are searched first. Null when none.
GameObject* FindGameObjectByPath(const std::string& path);
