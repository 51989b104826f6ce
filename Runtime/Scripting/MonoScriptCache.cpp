/*
 * Turns one managed class into a MonoScriptCache: its kind, its constructor, its instance methods
 * by name and a table of the methods that serve engine callbacks. BuildScriptCache classifies the
 * class first and goes on only for behaviours and scriptable objects. It then sorts the methods by
 * name, and the fixed callbacks and the engine messages are both looked up in that list. Methods
 * of unsuitable shape are logged against the script and their entries stay null. Remote-call names
 * are only collected during the build, which may run on a loading thread; ReportScriptRPCMethods
 * hands them to the hook later. A finished cache is shared by reference count.
 */
#include "Runtime/Scripting/MonoScriptCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptWarmUp.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kScriptErrorMode = 0x804;

// The shape a script's method must have to fill one fixed entry of the cache. An empty parameter
// list sends the method through the no-parameter and coroutine tests; a filled one sends it
// through IsTypedMethodAccepted instead, where the two coroutine flags are not read.
struct FixedMethod
{
    const char* name;
    // Required parameter classes ("" = no parameters); 16 has a second, two-parameter form.
    std::vector<const char*> parameters;
    bool coroutineAllowed;  // kept when it returns IEnumerator
    bool coroutineSkipped;  // left empty, silently, when it returns IEnumerator
};

// A row's position is its index in the cache's method table, so rows must keep the order of the
// index constants. Start and Main have two rows each: a Start returning void fills both of its
// entries, while one returning IEnumerator is skipped by the first row and fills only the second.
const FixedMethod kFixedMethods[kFirstMessageMethod] = {
    {"Update", {}, false, false},
    {"LateUpdate", {}, false, false},
    {"FixedUpdate", {}, false, false},
    {"Awake", {}, false, false},
    {"Start", {}, false, true},
    {"Main", {}, false, true},
    {"OnRenderObject", {}, false, false},
    {"OnEnable", {}, false, false},
    {"OnDisable", {}, false, false},
    {"OnDisableINTERNAL", {}, false, false},
    {"Start", {}, true, false},
    {"Main", {}, true, false},
    {"OnRenderImage", {"RenderTexture", "RenderTexture"}, false, false},
    {"OnDrawGizmos", {}, false, false},
    {"OnGUI", {}, false, false},
    {"OnValidate", {}, false, false},
    {"OnSerializeNetworkView", {"BitStream", "NetworkMessageInfo"}, false, false},
    {"OnNetworkInstantiate", {"NetworkMessageInfo"}, false, false},
    {"OnDestroy", {}, false, false},
    {"OnAudioFilterRead", {"Single[]", "Int32"}, false, false},
};

// Both the script and the manager may be absent; an instance ID of 0 then stands in, so the
// message is still logged.
void ReportScriptError(const std::string& message, const Object* script)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    LogMessage(message.c_str(), 0, "", __LINE__, kScriptErrorMode, script != nullptr ? script->GetInstanceID() : 0,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

// Names other than the two System ones are looked up in the KorvaEngine namespace, so a row in
// kFixedMethods that needs another System class needs a case here too. A null result makes
// ParametersMatch accept only System.Object in that position.
MonoClass* RequiredParameterClass(const char* name)
{
    ScriptingTypeRegistry& types = GetScriptingManager().GetTypeRegistry();
    if (std::string(name) == "Single[]")
    {
        MonoClass* single = types.FindClass("System", "Single");
        return single != nullptr ? mono_array_class_get(single, 1) : nullptr;
    }
    if (std::string(name) == "Int32")
        return types.FindClass("System", "Int32");
    return types.FindClass("KorvaEngine", name);
}

// Each parameter must be System.Object or a class the required class can be assigned to.
bool ParametersMatch(ScriptingMethod& method, const std::vector<const char*>& required, size_t count)
{
    MonoClass* systemObject = GetScriptingManager().GetCommonClasses().systemObject;
    MonoMethodSignature* signature = mono_method_signature(method.monoMethod);
    // The iterator carries the position in the signature: each call yields the next parameter. The
    // caller has already made sure that the method has exactly count parameters, so the calls do
    // not run past the last one.
    void* iterator = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        MonoClass* parameter = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
        MonoClass* wanted = RequiredParameterClass(required[i]);
        // The test runs from the required class to the declared one, because the engine passes an
        // object of the required class: a method may declare a base of it, but not something
        // narrower.
        if (parameter != systemObject && (wanted == nullptr || !IsManagedSubclassOf(wanted, parameter)))
            return false;
    }
    return true;
}

// The count is compared before the types, since ParametersMatch reads as many parameters as it is
// told to. Both refusals log an error and leave the entry null.
bool IsTypedMethodAccepted(ScriptingMethod& method, const FixedMethod& rule, int index, const Object* script)
{
    const int parameters = method.GetParameterCount();
    size_t required = rule.parameters.size();
    // One parameter selects the short form, checked against BitStream alone. Any other count is
    // measured against two, so a method with none or three is refused with a message asking for
    // two.
    if (index == kSerializeNetView)
        required = parameters == 1 ? 1 : 2;
    const std::string prefix = std::string("Script error: ") + rule.name + ".\n";
    if (size_t(parameters) != required)
    {
        ReportScriptError(prefix + "The function must have exactly " + std::to_string(required) +
                              " parameters.\nThe function will be ignored.",
                          script);
        return false;
    }
    if (ParametersMatch(method, rule.parameters, required))
        return true;
    std::string names;
    for (size_t i = 0; i < required; ++i)
        names += std::string(i == 0 ? "" : " and ") + rule.parameters[i];
    ReportScriptError(prefix + "The function parameters have to be of type: " + names + ".\nThe function will be ignored.",
                      script);
    return false;
}

// Empty when the one parameter suits the message, else the reason it does not.
std::string MessageParameterRefusal(const MessageIdentifier& message, MonoClass* parameter)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingTypeRegistry& types = manager.GetTypeRegistry();
    // The kind is either an engine class ID, when below kIntMessageParameter, or one of the
    // special parameter markers. The tests that follow are alternatives: the first that fits
    // accepts the parameter. The marker for no parameter does not get here, as FillMessageMethods
    // refuses it beforehand.
    const int kind = message.parameterClassID;
    const bool isCollision = kind == kCollisionMessageParameter || kind == kCollision2DMessageParameter;
    auto isSystemClass = [&](const char* name) { return parameter == types.FindClass("System", name); };
    if (message.scriptParameterName != nullptr && parameter == types.FindClass("KorvaEngine", message.scriptParameterName))
        return std::string();
    if (parameter == manager.GetCommonClasses().systemObject)
        return std::string();
    if (isCollision && (parameter == types.FindClass("KorvaEngine", "Collision") ||
                        parameter == types.FindClass("KorvaEngine", "Collision2D")))
        return std::string();
    // A result of -1 marks a managed class with no engine class ID. The bound on kind keeps the
    // special markers out of the class ID comparison, where they would be taken for classes.
    const int nativeClassID = ManagedClassToClassID(parameter);
    if (nativeClassID != -1 && kind < kIntMessageParameter && Object::IsDerivedFromClassID(nativeClassID, kind))
        return std::string();
    // A managed object message takes a parameter of whatever class the method declares, while the
    // bool, float and int kinds need exactly their System class, with no conversion between them.
    if (kind == kManagedObjectMessageParameter || (kind == kBoolMessageParameter && isSystemClass("Boolean")) ||
        (kind == kFloatMessageParameter && isSystemClass("Single")) || (kind == kIntMessageParameter && isSystemClass("Int32")))
        return std::string();
    std::string typeName;
    if (isCollision)
        typeName = kind == kCollisionMessageParameter ? "Collision" : "Collision2D";
    else if (kind < kIntMessageParameter)
        typeName = Object::ClassIDToString(kind);
    return "This message parameter has to be of type: " + typeName + "\n";
}

// Entry kFirstMessageMethod + i: the method of engine message i, when the message goes to
// scripts and the method's parameters suit it.
void FillMessageMethods(MonoScriptCache& cache, MessageHandler& messages, const Object* script)
{
    // The table must already have been sized from the same message count, as entries are written
    // by index: message 3 goes to kFirstMessageMethod + 3.
    for (int index = 0; index < messages.GetMessageCount(); ++index)
    {
        const MessageIdentifier message = messages.MessageIDToMessageIdentifier(index);
        if ((message.options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        ScriptingMethod* method = cache.FindMethodByName(message.messageName);
        if (method == nullptr)
            continue;
        std::string refusal;
        // A method without parameters passes all three tests and is kept even when the message
        // carries one, so a script may leave out an argument it does not need.
        const int parameters = method->GetParameterCount();
        if (parameters >= 2)
            refusal = "The message must have 0 or 1 parameters.\n";
        else if (parameters == 1 && message.parameterClassID == kNoMessageParameter)
            refusal = "The message may not have any parameters.\n";
        else if (parameters == 1)
        {
            void* iterator = nullptr;
            MonoType* type = mono_signature_get_params(mono_method_signature(method->monoMethod), &iterator);
            refusal = MessageParameterRefusal(message, mono_class_from_mono_type(type));
        }
        if (refusal.empty())
            cache.methods[kFirstMessageMethod + index] = method;
        else
            ReportScriptError(std::string("Script error: ") + message.messageName + "\n" + refusal + "The message will be ignored.",
                              script);
    }
}

// Whether each constructor from this one down to the behaviour base's is [nop] ldarg.0 [nop]
// call <the parent's parameterless constructor> [nop] ret: no field initialiser, no code of its
// own. The behaviour base's constructor is the engine's internal call that does nothing.
bool IsEmptyBehaviourConstructor(MonoMethod* constructor, MonoClass* behaviour)
{
    const int kLongestChain = 64;  // a loaded hierarchy deeper than this keeps its call
    for (int depth = 0; constructor != nullptr && depth < kLongestChain; ++depth)
    {
        MonoClass* klass = mono_method_get_class(constructor);
        if (klass == behaviour)
            return true;
        std::vector<unsigned char> body;
        if (!ReadMethodCode(constructor, body))
            return false;
        const unsigned char* code = body.data();
        const uint32_t size = uint32_t(body.size());
        uint32_t at = 0;
        const auto skipNops = [&] {
            while (at < size && code[at] == 0x00)
                ++at;
        };
        // The shortest body that passes is seven bytes, 02 28, four token bytes and 2A: at goes
        // from 0 to 1, then 6, then 7, which equals the size. After a mismatch, empty
        // short-circuits the later tests, and each test checks the bounds before it reads.
        uint32_t token = 0;
        bool empty = true;
        skipNops();
        empty = empty && at < size && code[at++] == 0x02;  // ldarg.0
        skipNops();
        empty = empty && at + 5 <= size && code[at] == 0x28;  // call
        if (empty)
        {
            // The call's operand is stored lowest byte first: 05 00 00 0A makes the token
            // 0x0A000005.
            token = uint32_t(code[at + 1]) | uint32_t(code[at + 2]) << 8 | uint32_t(code[at + 3]) << 16 | uint32_t(code[at + 4]) << 24;
            at += 5;
        }
        skipNops();
        empty = empty && at < size && code[at++] == 0x2A;  // ret
        // Anything after the ret, such as a second path through the body, means the constructor
        // does more than call its parent.
        empty = empty && at == size;
        if (!empty)
            return false;
        // A token has meaning only within its own image, so the image is taken anew from each
        // class on the way up; the parent may live in another assembly. Comparing with the parent
        // class also refuses a constructor that chains to another one of its own class.
        MonoMethod* base = mono_get_method(mono_class_get_image(klass), token, nullptr);
        if (base == nullptr || mono_method_get_class(base) != mono_class_get_parent(klass) ||
            std::strcmp(mono_method_get_name(base), ".ctor") != 0 ||
            mono_signature_get_param_count(mono_method_signature(base)) != 0)
            return false;
        constructor = base;
    }
    return false;
}

}

bool IsGenericClass(MonoClass* klass)
{
    // The runtime names a generic definition "Name`arity"; a constructed one is a generic instance.
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST ||
           std::string(mono_class_get_name(klass)).find('`') != std::string::npos;
}

namespace
{
ScriptRPCMethodHook gRPCMethodHook = nullptr;

// Takes the full method list, not the one reduced to one method a name, so a marked overload or
// base method is found even when FindMethodByName would return another. A name can therefore occur
// more than once.
void CollectRPCMethods(const std::vector<ScriptingMethod*>& methods, std::vector<std::string>& names)
{
    if (gRPCMethodHook == nullptr)
        return;
    MonoClass* rpcClass = GetScriptingManager().FindClass("KorvaEngine", "RPC");
    if (rpcClass == nullptr)
        return;
    for (ScriptingMethod* method : methods)
    {
        if (method->CarriesAttribute(rpcClass))
            names.emplace_back(method->GetName());
    }
}
}  // namespace

// Has to be set before the caches are built: one built while the hook is null collects no names,
// and ReportScriptRPCMethods then has nothing to pass on for it until its script's cache is
// rebuilt.
void SetScriptRPCMethodHook(ScriptRPCMethodHook hook)
{
    gRPCMethodHook = hook;
}

void ReportScriptRPCMethods(const MonoScriptCache& cache)
{
    if (gRPCMethodHook == nullptr)
        return;
    for (const std::string& name : cache.rpcMethodNames)
        gRPCMethodHook(name.c_str());
}

// The binary search relies on the strcmp order BuildScriptCache sorts by, so it works only once
// that list is complete. Names are case-sensitive and overloads are not told apart: an own
// Update(int) hides a base's Update().
ScriptingMethod* MonoScriptCache::FindMethodByName(const char* name) const
{
    auto found = std::lower_bound(methodsByName.begin(), methodsByName.end(), name,
                                  [](const auto& entry, const char* key) { return std::strcmp(entry.first, key) < 0; });
    return found != methodsByName.end() && std::strcmp(found->first, name) == 0 ? found->second : nullptr;
}

// Does not return null: a missing or unsuitable class still gives a cache, whose scriptType says
// why. Those early returns come before the method table is sized, so check scriptType before
// indexing it. The caller owns the result and gives it up through ReleaseScriptCache.
MonoScriptCache* BuildScriptCache(MonoClass* klass, const Object* script)
{
    MonoScriptCache* cache = new MonoScriptCache;
    cache->klass = klass;
    if (klass == nullptr)
    {
        cache->scriptType = kScriptTypeClassNotFound;
        return cache;
    }
    cache->className = GetManagedClassName(klass);
    // The order decides what is reported: a class both abstract and generic counts as abstract.
    if (IsManagedClassAbstract(klass))
    {
        cache->scriptType = kScriptTypeClassIsAbstract;
        return cache;
    }
    if (IsGenericClass(klass))
    {
        cache->scriptType = kScriptTypeClassIsGeneric;
        return cache;
    }
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    if (IsManagedSubclassOf(klass, common.monoBehaviour))
        cache->scriptType = kScriptTypeMonoBehaviourDerived;
    else if (IsManagedSubclassOf(klass, common.scriptableObject))
        cache->scriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        cache->scriptType = kScriptTypeNotDerived;
        return cache;
    }
    cache->constructor = mono_class_get_method_from_name(klass, ".ctor", 0);
    // Asked only for behaviours, because the walk succeeds only at the behaviour base, which a
    // scriptable object's constructors do not lead to.
    cache->constructorIsEmpty = cache->scriptType == kScriptTypeMonoBehaviourDerived && cache->constructor != nullptr &&
                                IsEmptyBehaviourConstructor(cache->constructor, common.monoBehaviour);

    std::vector<ScriptingMethod*> instanceMethods;
    manager.GetMethodRegistry().AllMethods(klass, instanceMethods, kScriptingMethodInstanceOnly);
    // AllMethods lists a class's own methods before its bases': the stable sort keeps that order
    // within a name, and the first of each name stays.
    cache->methodsByName.reserve(instanceMethods.size());
    for (ScriptingMethod* method : instanceMethods)
        cache->methodsByName.emplace_back(method->GetName(), method);
    // With a class's own Update, then Awake, then a base's Update, the sort gives Awake, own
    // Update, base Update, and the erase below drops the last. An unstable sort could keep the
    // base's method in place of the override.
    std::stable_sort(cache->methodsByName.begin(), cache->methodsByName.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    cache->methodsByName.erase(std::unique(cache->methodsByName.begin(), cache->methodsByName.end(),
                                           [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) == 0; }),
                               cache->methodsByName.end());
    cache->methodsByName.shrink_to_fit();
    CollectRPCMethods(instanceMethods, cache->rpcMethodNames);

    MessageHandler* messages = GetMessageHandlerPtr();
    // Sized and cleared before both fills, which write by index. Without a message handler only
    // the fixed entries exist; a null entry means the script has no usable method for that
    // callback.
    cache->methods.assign(kFirstMessageMethod + (messages != nullptr ? messages->GetMessageCount() : 0), nullptr);
    for (int index = 0; index < kFirstMessageMethod; ++index)
    {
        const FixedMethod& rule = kFixedMethods[index];
        ScriptingMethod* method = cache->FindMethodByName(rule.name);
        if (method == nullptr)
            continue;
        if (!rule.parameters.empty())
        {
            if (IsTypedMethodAccepted(*method, rule, index, script))
                cache->methods[index] = method;
            continue;
        }
        if (method->GetParameterCount() != 0)
        {
            ReportScriptError(std::string("Script error: ") + rule.name + "() can not take parameters.", script);
            continue;
        }
        MonoClass* returned = method->GetReturnClass();
        // Only the exact IEnumerator class counts as a coroutine; a method with any other return
        // type is kept as an ordinary one.
        const bool isCoroutine = returned != nullptr && returned == common.iEnumerator;
        if (isCoroutine && rule.coroutineSkipped)
            continue;
        // An Update returning IEnumerator ends here with an error and an empty entry, unlike
        // Start, whose first row was skipped silently above because its second row takes the
        // coroutine.
        if (isCoroutine && !rule.coroutineAllowed)
        {
            ReportScriptError(std::string("Script error: ") + rule.name + "() can not be a coroutine.", script);
            continue;
        }
        cache->methods[index] = method;
    }
    if (messages != nullptr)
        FillMessageMethods(*cache, *messages, script);
    return cache;
}

// The cache must still be held by someone when this is called, since a count that has reached zero
// cannot be revived. Code keeping the pointer from a script past its next rebuild needs its own
// hold.
void RetainScriptCache(MonoScriptCache* cache)
{
    if (cache != nullptr)
        cache->referenceCount.fetch_add(1);
}

void ReleaseScriptCache(MonoScriptCache* cache)
{
    // fetch_sub returns the count before the decrement: of two holders, the first release sees 2
    // and leaves the cache, the second sees 1 and deletes it. Being one atomic step, it lets only
    // one of several threads see the 1.
    if (cache != nullptr && cache->referenceCount.fetch_sub(1) == 1)
        delete cache;
}
