#pragma once
// What one script class offers the engine: its verdict as a behaviour class and its message
// methods by fixed table position, built and checked once and shared by all its behaviours.
#include <atomic>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Scripting/ScriptingMethodRegistry.h"

class Object;

// Script type codes.
enum ScriptType
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNotDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsGeneric = -6
};

// Fixed positions of the method table; engine message i sits at kFirstMessageMethod + i.
enum ScriptMethodIndex
{
    kUpdate = 0,
    kLateUpdate = 1,
    kFixedUpdate = 2,
    kAwake = 3,
    kStart = 4,  // empty when Start is a coroutine
    kMain = 5,
    kRenderObject = 6,
    kOnEnable = 7,
    kOnDisable = 8,
    kOnDisableINTERNAL = 9,
    kCoroutineStart = 10,  // Start, coroutine or not
    kCoroutineMain = 11,
    kRenderImageFilter = 12,
    kDrawGizmos = 13,
    kGUI = 14,
    kValidateProperties = 15,
    kSerializeNetView = 16,
    kNetworkInstantiate = 17,
    kOnDestroy = 18,
    kAudioFilterRead = 19,
    kFirstMessageMethod = 20
};

struct MonoScriptCache
{
    std::atomic<int> referenceCount{1};  // the script's hold
    MonoClass* klass = nullptr;
    std::vector<ScriptingMethod*> methods;           // null = none
    // Every instance method by its name (the runtime's own string, as lasting as the method), in
    // name order; of one name only the most derived class's: a derived class's name hides the bases'.
    // Tens of thousands of entries over a game's classes (their engine bases' methods among them):
    // a tree node holding a string took about six times the room of a pair.
    std::vector<std::pair<const char*, ScriptingMethod*>> methodsByName;
    ScriptingMethod* FindMethodByName(const char* name) const;
    MonoMethod* constructor = nullptr;  // the class's own parameterless one, run for every instance
    // The constructor only calls its bases' down to the engine's behaviour constructor, which
    // does nothing: once the runtime's call of it has initialised the class without an exception,
    // later instances need no call.
    bool constructorIsEmpty = false;
    std::atomic<bool> classInitialised{false};
    int scriptType = kScriptTypeNotInitialized;
    std::string className;
    // The game-object message bits its behaviours ask for (MonoBehaviour::GetHandledMessageMask),
    // -1 until first asked: a property of the class, asked several times by every add and
    // removal of a behaviour.
    std::atomic<int> handledMessageMask{-1};
    // The class's runtime table in the domain it was found for, kept by the main thread's first
    // instance: each later one is allocated from it without the runtime's look-up by domain.
    MonoDomain* instanceDomain = nullptr;
    MonoVTable* instanceVTable = nullptr;
    // The instance methods that carry the KorvaEngine.RPC attribute, found at the build on any
    // thread and reported on the main thread, whose network code reads the calls by name.
    std::vector<std::string> rpcMethodNames;
};

// Called with the name of every instance method that carries the KorvaEngine.RPC attribute
// (the network views register the names as calls).
using ScriptRPCMethodHook = void (*)(const char* name);
void SetScriptRPCMethodHook(ScriptRPCMethodHook hook);
// Reports the cache's remote-call methods to the hook; main thread only.
void ReportScriptRPCMethods(const MonoScriptCache& cache);

// Builds the cache of a class; refused methods are reported against the script object.
MonoScriptCache* BuildScriptCache(MonoClass* klass, const Object* script);
// A generic definition or a constructed generic class.
bool IsGenericClass(MonoClass* klass);
void RetainScriptCache(MonoScriptCache* cache);
void ReleaseScriptCache(MonoScriptCache* cache);
