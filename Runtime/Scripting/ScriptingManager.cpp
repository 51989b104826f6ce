/*
 * Links native class IDs with managed classes in both directions and holds the managed classes,
 * methods and tag strings the engine asks for again and again. Lookups by name pass through the
 * type registry, which calls back into the manager's virtual FindClass and remembers the answer;
 * the method registry builds on it. RebuildClassIDToScriptingClass and FillCommonScriptingClasses
 * fill the tables once the assemblies are loaded, and ClearScriptingTables empties them before the
 * next load, since they hold pointers into the runtime. The class ID functions at the end reach
 * the manager through its slot and give null while the slot is empty.
 */
#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>

#include <mono/metadata/appdomain.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const char kEngineNamespace[] = "KorvaEngine";

// The type registry's finder callback. The void pointer must have been made from a
// ScriptingManager pointer, as the constructor's `this` is, because the cast back adjusts nothing.
MonoClass* FindClassOfManager(void* manager, const char* nameSpace, const char* name)
{
    return static_cast<const ScriptingManager*>(manager)->FindClass(nameSpace, name);
}
}

// The type registry gets `this` before the derived class is constructed, and FindClass is pure
// virtual here, so no lookup may run until the whole object exists. The method registry keeps to
// the type registry made just before it, which relies on the two members' declaration order.
ScriptingManager::ScriptingManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_TypeRegistry(std::make_unique<ScriptingTypeRegistry>(&FindClassOfManager, this)),
      m_MethodRegistry(std::make_unique<ScriptingMethodRegistry>(*m_TypeRegistry))
{
    SetManagerByIndex(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    // After the runtime's shutdown its handles go with the process.
    if (IsScriptingRuntimeInitialized())
        ReleaseTagStrings();
}

// Called when the caller already has the name. An entry is found by tag and trusted by comparing
// the name, so a changed version alone never costs a new string.
MonoString* ScriptingManager::GetTagString(unsigned tag, const std::string& name)
{
    // The table is the main thread's. The bindings do not refuse a script's own thread, whose
    // read gets a string of its own; a lock would be paid by every read of the main thread.
    if (!CurrentThreadIsMainThread()) [[unlikely]]
        return CreateManagedStringFromStd(name);
    const uint64_t version = TagNamesVersion();
    auto entry = std::find_if(m_TagStrings.begin(), m_TagStrings.end(), [tag](const TagString& held) { return held.tag == tag; });
    if (entry != m_TagStrings.end() && entry->name == name)
    {
        // The version can move without this tag's name changing. With an entry stamped 4 and the
        // names now at 5, FindTagString gives null; the stamp of 5 set here lets its next read
        // succeed with the same string.
        entry->namesVersion = version;
        return entry->string;
    }
    // Made before the old entry is touched: on failure the entry keeps its old string and handle,
    // and its old stamp keeps FindTagString from returning it once the version has moved.
    MonoString* string = CreateManagedStringFromStd(name);
    if (string == nullptr)
        return nullptr;
    // A tag renamed since (the tag manager loaded again) gets its new name's string.
    if (entry != m_TagStrings.end())
    {
        // The entry holds the only copy of the old handle, so it is freed before being
        // overwritten; otherwise the old string would stay pinned.
        FreeGCHandle(entry->handle);
        *entry = TagString{tag, name, CreatePinnedGCHandle(reinterpret_cast<MonoObject*>(string)), string, version};
    }
    else
        m_TagStrings.push_back(TagString{tag, name, CreatePinnedGCHandle(reinterpret_cast<MonoObject*>(string)), string, version});
    return string;
}

MonoString* ScriptingManager::FindTagString(unsigned tag) const
{
    if (!CurrentThreadIsMainThread()) [[unlikely]]
        return nullptr;
    const uint64_t version = TagNamesVersion();
    for (const TagString& held : m_TagStrings)
    {
        // There is one entry per tag, so a stale match ends the search; the caller then reads the
        // name and goes to GetTagString.
        if (held.tag == tag)
            return held.namesVersion == version ? held.string : nullptr;
    }
    return nullptr;
}

void ScriptingManager::ReleaseTagStrings()
{
    for (const TagString& held : m_TagStrings)
        FreeGCHandle(held.handle);
    m_TagStrings.clear();
}

MonoClass* ScriptingManager::ClassForClassID(int classID) const
{
    // The sign is tested first because a negative ID cast to size_t would become a huge index. An
    // empty table, as after ClearScriptingTables, gives null for every ID.
    return classID >= 0 && size_t(classID) < m_ClassIDToClass.size() ? m_ClassIDToClass[classID] : nullptr;
}

int ScriptingManager::ClassIDForScriptingClass(MonoClass* klass) const
{
    // INT32_MIN is the smallest possible second member, so the search lands on the class's own
    // pair whatever its ID. For pairs (A, 4), (B, 7) a search for (B, INT32_MIN) stops at (B, 7);
    // a class not in the table stops at a neighbour or the end, which the next line refuses.
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), std::make_pair(klass, INT32_MIN));
    return found != m_ClassToClassID.end() && found->first == klass ? found->second : -1;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(Object::kClassID, classIDs, false);
    const int largest = classIDs.empty() ? 0 : *std::max_element(classIDs.begin(), classIDs.end());
    // Indexed directly by class ID, hence largest + 1 slots: IDs 1, 4 and 9 give ten, and the
    // unused ones stay null.
    m_ClassIDToClass.assign(size_t(largest) + 1, nullptr);
    m_ClassIDToVTable.assign(size_t(largest) + 1, nullptr);
    m_ClassToClassID.clear();

    MonoClass* engineObject = m_TypeRegistry->FindClass(kEngineNamespace, "Object");
    // Matching by name alone could pick an unrelated managed class that happens to share a native
    // class's name, so the class must also derive from the engine's Object.
    auto exactClass = [&](int classID) -> MonoClass* {
        MonoClass* klass = m_TypeRegistry->FindClass(kEngineNamespace, Object::ClassIDToString(classID).c_str());
        return klass != nullptr && IsManagedSubclassOf(klass, engineObject) ? klass : nullptr;
    };
    for (int classID : classIDs)
    {
        MonoClass* found = nullptr;
        // Climbs from the class towards the root and stops at the first managed match. The test
        // for the root comes after its lookup, so Object itself is tried too, and the result is
        // null when even that fails.
        for (int current = classID;; current = Object::GetSuperClassID(current))
        {
            found = exactClass(current);
            if (found != nullptr || current == Object::kClassID)
                break;
        }
        m_ClassIDToClass[classID] = found;
        m_ClassIDToVTable[classID] = found != nullptr ? mono_class_vtable(mono_domain_get(), found) : nullptr;
        // Only a class's own match goes into the reverse table. If ID 9 borrows the managed class
        // of its base 4, that class still maps back to 4, not to 9.
        if (MonoClass* own = exactClass(classID))
        {
            // Inserting at the lower bound keeps the vector sorted, which ClassIDForScriptingClass
            // needs for its binary search. A managed class already present keeps one pair, with
            // the later ID.
            auto position = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), std::make_pair(own, INT32_MIN));
            if (position != m_ClassToClassID.end() && position->first == own)
                position->second = classID;
            else
                m_ClassToClassID.insert(position, std::make_pair(own, classID));
        }
    }
}

MonoObject* ScriptingManager::CreateManagedObjectForClassID(int classID) const
{
    // The vtable was made by RebuildClassIDToScriptingClass, so creating an object needs no class
    // lookup. No constructor runs here.
    MonoVTable* vtable = classID >= 0 && size_t(classID) < m_ClassIDToVTable.size() ? m_ClassIDToVTable[classID] : nullptr;
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

// Must run after the assemblies are loaded: the type registry remembers failed lookups as well, so
// a class asked for too early stays null until ClearScriptingTables.
void ScriptingManager::FillCommonScriptingClasses()
{
    auto requiredEngineClass = [&](const char* name) {
        MonoClass* klass = m_TypeRegistry->FindClass(kEngineNamespace, name);
        if (klass == nullptr)
            ErrorString(FormatString("Unable to find type %s.%s", kEngineNamespace, name));
        return klass;
    };
    // Filter 0 refuses nothing, so the first method of that name is taken, from the class or else
    // from its bases, whatever its parameters.
    auto requiredMethod = [&](const char* nameSpace, const char* className, const char* methodName) {
        ScriptingMethod* method = m_MethodRegistry->FindManagedMethodByName(nameSpace, className, methodName, 0);
        if (method == nullptr)
            ErrorString(FormatString("Unable to find method %s in %s", methodName, className));
        return method;
    };
    CommonScriptingClasses& common = m_CommonClasses;
    common.monoBehaviour = requiredEngineClass("MonoBehaviour");
    common.component = requiredEngineClass("Component");
    common.scriptableObject = requiredEngineClass("ScriptableObject");
    common.iEnumerator = m_TypeRegistry->FindClass("System.Collections", "IEnumerator");
    common.systemObject = m_TypeRegistry->FindClass("System", "Object");
    common.engineObject = requiredEngineClass("Object");
    common.extractStringFromExceptionInternal =
        requiredMethod(kEngineNamespace, "StackTraceUtility", "ExtractStringFromExceptionInternal");
    common.postprocessStacktrace = requiredMethod(kEngineNamespace, "StackTraceUtility", "PostprocessStacktrace");
    common.extractStackTrace = requiredMethod(kEngineNamespace, "StackTraceUtility", "ExtractStackTrace");
    common.getRequiredComponents = requiredMethod(kEngineNamespace, "AttributeHelperEngine", "GetRequiredComponents");
    common.checkIsEditorScript = requiredMethod(kEngineNamespace, "AttributeHelperEngine", "CheckIsEditorScript");
    // The silent counterpart of requiredEngineClass: a missing class is left null without a
    // message, and users of these fields must expect that.
    auto engineClass = [&](const char* name) { return m_TypeRegistry->FindClass(kEngineNamespace, name); };
    common.vector2 = engineClass("Vector2");
    common.vector3 = engineClass("Vector3");
    common.collision = engineClass("Collision");
    common.contactPoint = engineClass("ContactPoint");
    MonoDomain* domain = mono_domain_get();
    common.collisionVTable = common.collision != nullptr ? mono_class_vtable(domain, common.collision) : nullptr;
    // The vtable is that of the one-dimensional array of contact points, not of the element class.
    common.contactPointArrayVTable =
        common.contactPoint != nullptr ? mono_class_vtable(domain, mono_array_class_get(common.contactPoint, 1)) : nullptr;
    common.vector4 = engineClass("Vector4");
    common.rect = engineClass("Rect");
    common.rectOffset = engineClass("RectOffset");
    common.quaternion = engineClass("Quaternion");
    common.matrix4x4 = engineClass("Matrix4x4");
    common.bounds = engineClass("Bounds");
    common.color = engineClass("Color");
    common.color32 = engineClass("Color32");
    common.layerMask = engineClass("LayerMask");
    common.serializeField = engineClass("SerializeField");
    common.serializePrivateVariables = engineClass("SerializePrivateVariables");
    common.imageEffectOpaque = engineClass("ImageEffectOpaque");
    common.imageEffectTransformsToLDR = engineClass("ImageEffectTransformsToLDR");
    common.animationCurve = engineClass("AnimationCurve");
    common.gradient = engineClass("Gradient");
    common.guiStyle = engineClass("GUIStyle");
    common.multicastDelegate = m_TypeRegistry->FindClass("System", "MulticastDelegate");
    common.guiStyleApply = common.guiStyle != nullptr
                               ? m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "GUIStyle", "Apply", 0)
                               : nullptr;
    common.sendMouseEvents = m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "SendMouseEvents", "DoSendMouseEvents", 0);
    common.beginGUI = m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "GUIUtility", "BeginGUI", 0);
    common.endGUI = m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "GUIUtility", "EndGUI", 0);
    common.endGUIFromException =
        m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "GUIUtility", "EndGUIFromException", 0);
    common.callWindowDelegate = m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "GUI", "CallWindowDelegate", 0);
    // The terrain class may be absent: cameras then skip the calls.
    common.cullAllTerrains =
        m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "Terrain", "CullAllTerrains", kScriptingMethodStaticOnly);
    common.cullAllTerrainsShadowCaster = m_MethodRegistry->FindManagedMethodByName(
        kEngineNamespace, "Terrain", "CullAllTerrainsShadowCaster", kScriptingMethodStaticOnly);
    common.makeMasterEventCurrent =
        m_MethodRegistry->FindManagedMethodByName(kEngineNamespace, "Event", "Internal_MakeMasterEventCurrent", 0);
    common.waitForSeconds = requiredEngineClass("WaitForSeconds");
    common.waitForFixedUpdate = requiredEngineClass("WaitForFixedUpdate");
    common.waitForEndOfFrame = requiredEngineClass("WaitForEndOfFrame");
    common.coroutine = requiredEngineClass("Coroutine");
    common.asyncOperation = m_TypeRegistry->FindClass(kEngineNamespace, "AsyncOperation");
    common.www = m_TypeRegistry->FindClass(kEngineNamespace, "WWW");
    if (common.iEnumerator != nullptr)
    {
        // The 0 is a parameter count here, not a registry filter. These are the interface's own
        // declarations, so a caller has to resolve them to the object's implementation before
        // invoking.
        common.iEnumeratorMoveNext = mono_class_get_method_from_name(common.iEnumerator, "MoveNext", 0);
        common.iEnumeratorGetCurrent = mono_class_get_method_from_name(common.iEnumerator, "get_Current", 0);
    }
    common.setupCoroutineInvokeMember = requiredMethod(kEngineNamespace, "SetupCoroutine", "InvokeMember");
}

void ScriptingManager::ClearScriptingTables()
{
    // The common classes point at method records that the method registry's Clear deletes, so they
    // are reset first and no deleted record stays reachable through them.
    ClearCommonScriptingClasses();
    m_MethodRegistry->Clear();
    m_TypeRegistry->Clear();
    m_ClassIDToClass.clear();
    m_ClassIDToVTable.clear();
    m_ClassToClassID.clear();
    m_RequiredClasses.clear();
    // Frees GC handles, so the runtime must still be running when the tables are cleared.
    ReleaseTagStrings();
}

// For callers that know the manager exists, as the slot is not tested; others use
// GetScriptingManagerIfExists.
ScriptingManager& GetScriptingManager()
{
    return *GetScriptingManagerIfExists();
}

// The slot holds a scripting manager or nothing: a scripting manager puts itself there and the
// loaders check the class of what they put there. Asked several times by every script call, where
// a dynamic cast was nearly all of its cost.
ScriptingManager* GetScriptingManagerIfExists()
{
    return static_cast<ScriptingManager*>(GetManagerByIndexIfExists(kMonoManagerSlot));
}

MonoClass* GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    return manager != nullptr ? manager->ClassForClassID(classID) : nullptr;
}

MonoObject* CreateManagedObjectForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    return manager != nullptr ? manager->CreateManagedObjectForClassID(classID) : nullptr;
}
