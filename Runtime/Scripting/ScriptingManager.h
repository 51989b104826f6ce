#pragma once
// The scripting side of manager slot 5 (MonoManager derives from it): which managed class
// stands for which native class, the method and type caches, and the managed classes and
// methods the engine itself calls.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptingMethodRegistry.h"

// The managed classes and methods the engine uses by identity; filled after the assemblies load.
struct CommonScriptingClasses
{
    MonoClass* monoBehaviour = nullptr;
    MonoClass* component = nullptr;
    MonoClass* scriptableObject = nullptr;
    MonoClass* iEnumerator = nullptr;      // System.Collections
    MonoClass* systemObject = nullptr;     // System.Object
    MonoClass* engineObject = nullptr;     // KorvaEngine.Object
    ScriptingMethod* extractStringFromExceptionInternal = nullptr;  // StackTraceUtility
    ScriptingMethod* postprocessStacktrace = nullptr;               // StackTraceUtility
    ScriptingMethod* extractStackTrace = nullptr;                   // StackTraceUtility
    ScriptingMethod* getRequiredComponents = nullptr;               // AttributeHelperEngine
    ScriptingMethod* checkIsEditorScript = nullptr;                 // AttributeHelperEngine
    // The value and special classes of script fields (KorvaEngine; null when the engine assembly
    // lacks one), the field attribute classes and System.MulticastDelegate.
    MonoClass* vector2 = nullptr;
    MonoClass* vector3 = nullptr;
    MonoClass* vector4 = nullptr;
    MonoClass* rect = nullptr;
    MonoClass* rectOffset = nullptr;
    MonoClass* quaternion = nullptr;
    MonoClass* matrix4x4 = nullptr;
    MonoClass* bounds = nullptr;
    MonoClass* color = nullptr;
    MonoClass* color32 = nullptr;
    MonoClass* layerMask = nullptr;
    MonoClass* collision = nullptr;  // each collision message's argument
    MonoClass* contactPoint = nullptr;
    // What a collision message's argument and its contacts are allocated from, made with them.
    MonoVTable* collisionVTable = nullptr;
    MonoVTable* contactPointArrayVTable = nullptr;
    MonoClass* serializeField = nullptr;
    MonoClass* serializePrivateVariables = nullptr;
    MonoClass* imageEffectOpaque = nullptr;           // OnRenderImage attributes
    MonoClass* imageEffectTransformsToLDR = nullptr;
    MonoClass* animationCurve = nullptr;
    MonoClass* gradient = nullptr;
    MonoClass* guiStyle = nullptr;
    MonoClass* multicastDelegate = nullptr;
    ScriptingMethod* guiStyleApply = nullptr;                       // GUIStyle.Apply
    ScriptingMethod* sendMouseEvents = nullptr;                     // SendMouseEvents.DoSendMouseEvents
    ScriptingMethod* beginGUI = nullptr;                            // GUIUtility.BeginGUI
    ScriptingMethod* endGUI = nullptr;                              // GUIUtility.EndGUI
    ScriptingMethod* endGUIFromException = nullptr;                 // GUIUtility.EndGUIFromException
    ScriptingMethod* callWindowDelegate = nullptr;                  // GUI.CallWindowDelegate
    ScriptingMethod* cullAllTerrains = nullptr;                     // Terrain.CullAllTerrains(int)
    ScriptingMethod* cullAllTerrainsShadowCaster = nullptr;         // Terrain.CullAllTerrainsShadowCaster(Light)
    ScriptingMethod* makeMasterEventCurrent = nullptr;              // Event.Internal_MakeMasterEventCurrent
    // What coroutines yield and how they are stepped; asyncOperation and www may be absent.
    MonoClass* waitForSeconds = nullptr;
    MonoClass* waitForFixedUpdate = nullptr;
    MonoClass* waitForEndOfFrame = nullptr;
    MonoClass* coroutine = nullptr;
    MonoClass* asyncOperation = nullptr;
    MonoClass* www = nullptr;
    MonoMethod* iEnumeratorMoveNext = nullptr;
    MonoMethod* iEnumeratorGetCurrent = nullptr;
    ScriptingMethod* setupCoroutineInvokeMember = nullptr;          // SetupCoroutine
};

class ScriptingManager : public GlobalGameManager
{
public:
    // Takes manager slot 5.
    ScriptingManager(MemLabelId label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // A class of the loaded assemblies (the runtime's core library first); null when none.
    virtual MonoClass* FindClass(const char* nameSpace, const char* name) const = 0;

    // No bounds test beyond the table: null for an ID without a managed class.
    MonoClass* ClassForClassID(int classID) const;
    // -1 when the class stands for no native class of its own name.
    int ClassIDForScriptingClass(MonoClass* klass) const;
    // Each native class maps to the managed class of its own name in "KorvaEngine", else to its
    // nearest base's.
    void RebuildClassIDToScriptingClass();
    // A new, unconstructed managed object of the class registered for the native class; null
    // when there is none.
    MonoObject* CreateManagedObjectForClassID(int classID) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    void ClearCommonScriptingClasses() { m_CommonClasses = CommonScriptingClasses(); }
    // Required lookups that fail are logged; the run always completes.
    void FillCommonScriptingClasses();
    // Empties the class tables and both caches (before the assemblies are loaded again).
    void ClearScriptingTables();

    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }
    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }
    ScriptLookupCache& GetScriptLookupCache() { return m_ScriptLookupCache; }
    // The component classes each script class declares it needs, as first asked (a class's
    // attributes do not change while its assembly is loaded).
    std::unordered_map<MonoClass*, std::vector<MonoClass*>>& GetRequiredClassesCache() { return m_RequiredClasses; }
    // The managed string of a tag's name (as the tag manager names it now), made once per tag and
    // held until the scripts are loaded again: `tag` is read by scripts in every contact. Another
    // thread gets a new string each time.
    MonoString* GetTagString(unsigned tag, const std::string& name);
    // The string made for the tag while its name is unchanged (TagNamesVersion), else null; the
    // main thread's alone (null elsewhere). Read before the name is: most reads find it.
    MonoString* FindTagString(unsigned tag) const;

private:
    struct TagString
    {
        unsigned tag;
        std::string name;
        uint32_t handle;  // pinned, so that the string stays where it was made
        MonoString* string;
        uint64_t namesVersion;  // the tag names' version the name was last read at
    };
    void ReleaseTagStrings();

    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToClass;
    std::vector<MonoVTable*> m_ClassIDToVTable;
    std::vector<std::pair<MonoClass*, int>> m_ClassToClassID;  // sorted by class address
    std::unique_ptr<ScriptingTypeRegistry> m_TypeRegistry;
    std::unique_ptr<ScriptingMethodRegistry> m_MethodRegistry;
    ScriptLookupCache m_ScriptLookupCache;
    std::unordered_map<MonoClass*, std::vector<MonoClass*>> m_RequiredClasses;
    std::vector<TagString> m_TagStrings;
};

ScriptingManager& GetScriptingManager();
// Null before manager slot 5 exists.
ScriptingManager* GetScriptingManagerIfExists();
MonoClass* GetScriptingClassForClassID(int classID);
MonoObject* CreateManagedObjectForClassID(int classID);
