#include "Runtime/Scripting/ScriptingMethodRegistry.h"

#include <memory>

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/reflection.h>

namespace
{
MonoMethodSignature* SignatureOf(MonoMethod* method)
{
    return mono_method_signature(method);
}
}

const char* ScriptingMethod::GetName() const
{
    return mono_method_get_name(monoMethod);
}

[[gnu::hot]] int ScriptingMethod::GetParameterCount() const
{
    int count = m_ParameterCount.load(std::memory_order_relaxed);
    if (count == kNotRead)
    {
        count = int(mono_signature_get_param_count(SignatureOf(monoMethod)));
        m_ParameterCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

ScriptingMethod::NoArgsThunk ScriptingMethod::MakeNoArgsThunk() const
{
    NoArgsThunk thunk = nullptr;
    // A value type's method would need its receiver unboxed; a value returned would come back
    // unboxed: both stay with the runtime's invoke.
    if (isInstance && GetParameterCount() == 0 && GetReturnClass() == nullptr &&
        !mono_class_is_valuetype(mono_method_get_class(monoMethod)))
        thunk = reinterpret_cast<NoArgsThunk>(mono_method_get_unmanaged_thunk(monoMethod));
    // Two threads making it at once each store a thunk of the method, either as good.
    m_NoArgsThunk.store(reinterpret_cast<uintptr_t>(thunk), std::memory_order_release);
    return thunk;
}

ScriptingMethod::ObjectArgThunk ScriptingMethod::MakeObjectArgThunk(MonoClass** parameterClass) const
{
    ObjectArgThunk thunk = nullptr;
    MonoClass* klass = nullptr;
    if (isInstance && GetParameterCount() == 1 && GetReturnClass() == nullptr &&
        !mono_class_is_valuetype(mono_method_get_class(monoMethod)))
    {
        void* iterator = nullptr;
        MonoType* parameter = mono_signature_get_params(SignatureOf(monoMethod), &iterator);
        klass = parameter != nullptr ? mono_class_from_mono_type(parameter) : nullptr;
        // A value type or a reference parameter would need its argument other than as it is.
        if (klass != nullptr && !mono_type_is_byref(parameter) && !mono_class_is_valuetype(klass))
            thunk = reinterpret_cast<ObjectArgThunk>(mono_method_get_unmanaged_thunk(monoMethod));
        else
            klass = nullptr;
    }
    // Two threads making it at once each store a thunk of the method and the same class.
    m_ObjectArgClass.store(klass, std::memory_order_relaxed);
    m_ObjectArgThunk.store(reinterpret_cast<uintptr_t>(thunk), std::memory_order_release);
    *parameterClass = klass;
    return thunk;
}

bool ScriptingMethod::CarriesAttribute(MonoClass* attribute) const
{
    const uintptr_t asked = reinterpret_cast<uintptr_t>(attribute);
    const uintptr_t known = m_AttributeAnswer.load(std::memory_order_relaxed);
    if ((known & ~uintptr_t(1)) == asked)
        return (known & 1) != 0;
    bool carries = false;
    if (MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(monoMethod))
    {
        carries = mono_custom_attrs_has_attr(attributes, attribute) != 0;
        mono_custom_attrs_free(attributes);
    }
    // An odd address, which no class has, could not share the word.
    if ((asked & 1) == 0)
        m_AttributeAnswer.store(asked | uintptr_t(carries), std::memory_order_relaxed);
    return carries;
}

MonoClass* ScriptingMethod::GetReturnClass() const
{
    MonoType* returnType = mono_signature_get_return_type(SignatureOf(monoMethod));
    if (returnType == nullptr || mono_type_get_type(returnType) == MONO_TYPE_VOID)
        return nullptr;
    return mono_class_from_mono_type(returnType);
}

MonoClass* ScriptingTypeRegistry::FindClass(const char* nameSpace, const char* name)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto found = m_Classes.find(std::pair<std::string_view, std::string_view>(nameSpace, name));
        if (found != m_Classes.end())
            return found->second;
    }
    MonoClass* klass = m_Finder(m_FinderData, nameSpace, name);
    // A thread that found it meanwhile found the same class.
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Classes.emplace(std::make_pair(std::string(nameSpace), std::string(name)), klass).first->second;
}

void ScriptingTypeRegistry::Clear()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Classes.clear();
}

ScriptingMethod* ScriptingMethodRegistry::FindManagedMethodByName(const char* nameSpace, const char* className,
                                                                  const char* methodName, int filter)
{
    MonoClass* klass = m_Types.FindClass(nameSpace, className);
    return klass != nullptr ? GetMethod(klass, methodName, filter) : nullptr;
}

bool ScriptingMethodRegistry::PassesFilter(const ScriptingMethod& method, int filter)
{
    if ((filter & kScriptingMethodStaticOnly) && method.isInstance)
        return false;
    if ((filter & kScriptingMethodInstanceOnly) && !method.isInstance)
        return false;
    if ((filter & kScriptingMethodNoParameters) && method.GetParameterCount() != 0)
        return false;
    return true;
}

ScriptingMethod* ScriptingMethodRegistry::FindMethodInClass(MonoClass* klass, const char* name, int filter)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::string(mono_method_get_name(method)) != name)
            continue;
        ScriptingMethod* record = GetMethodForRuntimeMethod(method);
        if (PassesFilter(*record, filter))
            return record;
    }
    return nullptr;
}

bool ScriptingMethodRegistry::FindCached(MonoClass* klass, const char* name, int filter, ScriptingMethod*& answer)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    auto byClass = m_ByName.find(klass);
    if (byClass == m_ByName.end())
        return false;
    auto byName = byClass->second.find(std::string_view(name));
    if (byName == byClass->second.end())
        return false;
    for (const CachedAnswer& cached : byName->second)
    {
        if (cached.filter == filter)
        {
            answer = cached.method;
            return true;
        }
    }
    return false;
}

void ScriptingMethodRegistry::AddCached(MonoClass* klass, const char* name, int filter, ScriptingMethod* answer)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<CachedAnswer>& cached = m_ByName[klass][name];
    // Another thread may have found the same answer meanwhile.
    for (const CachedAnswer& entry : cached)
    {
        if (entry.filter == filter)
            return;
    }
    cached.push_back({filter, answer});
}

ScriptingMethod* ScriptingMethodRegistry::GetMethod(MonoClass* klass, const char* name, int filter)
{
    ScriptingMethod* found = nullptr;
    if (FindCached(klass, name, filter, found))
        return found;
    found = FindMethodInClass(klass, name, filter);
    if (found == nullptr && (filter & kScriptingMethodNoBaseClasses) == 0)
    {
        if (MonoClass* parent = mono_class_get_parent(klass))
            found = GetMethod(parent, name, filter);
    }
    AddCached(klass, name, filter, found);
    return found;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethodForRuntimeMethod(MonoMethod* method)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto found = m_Records.find(method);
        if (found != m_Records.end())
            return found->second;
    }
    auto record = std::make_unique<ScriptingMethod>();
    record->monoMethod = method;
    record->isInstance = (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) == 0;
    // A thread that made one meanwhile made it for the same method: its record is the one.
    std::lock_guard<std::mutex> hold(m_Lock);
    auto [entry, added] = m_Records.emplace(method, record.get());
    if (added)
        record.release();
    return entry->second;
}

void ScriptingMethodRegistry::AllMethods(MonoClass* klass, std::vector<ScriptingMethod*>& methods, int filter)
{
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // No record for a method the filter's static or instance part refuses: a script
            // class's cache asks for instance methods, and a class's static ones (a tween
            // library's launchers and easings) would be records made to be dropped.
            const bool isStatic = (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0;
            if (((filter & kScriptingMethodInstanceOnly) && isStatic) || ((filter & kScriptingMethodStaticOnly) && !isStatic))
                continue;
            ScriptingMethod* record = GetMethodForRuntimeMethod(method);
            if (PassesFilter(*record, filter))
                methods.push_back(record);
        }
        if (filter & kScriptingMethodNoBaseClasses)
            return;
    }
}

void ScriptingMethodRegistry::Clear()
{
    // Every record is in the runtime-method cache; the name cache only points at them.
    std::lock_guard<std::mutex> hold(m_Lock);
    for (auto& entry : m_Records)
        delete entry.second;
    m_Records.clear();
    m_ByName.clear();
}
