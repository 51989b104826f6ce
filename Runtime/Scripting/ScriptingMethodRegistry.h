#pragma once
// Managed methods and classes looked up by name once and then served from caches.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

// One managed method, owned by the registry.
struct ScriptingMethod
{
    // A direct entry for an instance method of a reference type with no parameters that returns
    // nothing: the runtime's invoke looks its wrapper up in a hash table on every call.
    using NoArgsThunk = void (*)(MonoObject* target, MonoException** exception);
    // The same for one parameter of a reference type (a collision, a collider, an object).
    using ObjectArgThunk = void (*)(MonoObject* target, MonoObject* argument, MonoException** exception);

    MonoMethod* monoMethod;
    bool isInstance;  // the signature has a `this` argument

    const char* GetName() const;
    // Read from the signature once; any thread.
    int GetParameterCount() const;
    // Null when the method returns void.
    MonoClass* GetReturnClass() const;
    // Null when the signature does not allow one; made on the first request (every update
    // message asks, so the answer once known is read in place). Any thread: the loading thread
    // runs the constructors of the objects in the fields it reads.
    NoArgsThunk GetNoArgsThunk() const
    {
        const uintptr_t known = m_NoArgsThunk.load(std::memory_order_acquire);
        return known != kThunkNotMade ? reinterpret_cast<NoArgsThunk>(known) : MakeNoArgsThunk();
    }
    // Null when the signature does not allow one; made on the first request, with the class of
    // its parameter, which an argument must be or derive from to be passed through it. Any
    // thread: a script's warm-up makes it ahead (on the loading thread for a script read there),
    // so that the first collision message of a step does not wait for the runtime to make it.
    ObjectArgThunk GetObjectArgThunk(MonoClass** parameterClass) const
    {
        const uintptr_t known = m_ObjectArgThunk.load(std::memory_order_acquire);
        if (known == kThunkNotMade) [[unlikely]]
            return MakeObjectArgThunk(parameterClass);
        *parameterClass = m_ObjectArgClass.load(std::memory_order_relaxed);
        return reinterpret_cast<ObjectArgThunk>(known);
    }
    // Whether the method carries the attribute class, read from the runtime once per class
    // asked about: each script class's cache asks it of every method it inherits again. Any
    // thread (the loading thread builds caches too).
    bool CarriesAttribute(MonoClass* attribute) const;

private:
    NoArgsThunk MakeNoArgsThunk() const;
    ObjectArgThunk MakeObjectArgThunk(MonoClass** parameterClass) const;
    static constexpr int kNotRead = -1;
    // Two threads reading it at once write the same count.
    mutable std::atomic<int> m_ParameterCount{kNotRead};
    // The thunk's address, null where there is none, published with its code.
    static constexpr uintptr_t kThunkNotMade = 1;
    mutable std::atomic<uintptr_t> m_NoArgsThunk{kThunkNotMade};
    // The same for the one-object thunk; its parameter's class is stored before it is published.
    mutable std::atomic<uintptr_t> m_ObjectArgThunk{kThunkNotMade};
    mutable std::atomic<MonoClass*> m_ObjectArgClass{nullptr};
    // The attribute class last asked about and its answer in the lowest bit (a class is aligned),
    // in one word: a thread asking about another class replaces both at once.
    mutable std::atomic<uintptr_t> m_AttributeAnswer{0};
};

// Filter flags of method lookups.
enum ScriptingMethodFilter
{
    kScriptingMethodAny = 0,
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    kScriptingMethodNoBaseClasses = 8
};

// Classes by (namespace, name); misses are cached too. Any thread: the loading thread builds
// script caches while the main thread's bindings and adds look classes up.
class ScriptingTypeRegistry
{
public:
    using ClassFinder = MonoClass* (*)(void* userData, const char* nameSpace, const char* name);
    ScriptingTypeRegistry(ClassFinder finder, void* userData) : m_Finder(finder), m_FinderData(userData) {}

    MonoClass* FindClass(const char* nameSpace, const char* name);
    void Clear();

private:
    // Held around the map alone: the finder calls into the runtime, which may load an assembly.
    std::mutex m_Lock;
    // Looked up by the caller's texts as they are: a binding asks on every call.
    struct KeyLess
    {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return std::pair<std::string_view, std::string_view>(a.first, a.second) <
                   std::pair<std::string_view, std::string_view>(b.first, b.second);
        }
    };
    std::map<std::pair<std::string, std::string>, MonoClass*, KeyLess> m_Classes;
    ClassFinder m_Finder;
    void* m_FinderData;
};

// Any thread, as the class registry; records are never freed but by Clear, so a record handed
// out stays valid without the lock.
class ScriptingMethodRegistry
{
public:
    explicit ScriptingMethodRegistry(ScriptingTypeRegistry& types) : m_Types(types) {}
    ~ScriptingMethodRegistry() { Clear(); }
    ScriptingMethodRegistry(const ScriptingMethodRegistry&) = delete;
    ScriptingMethodRegistry& operator=(const ScriptingMethodRegistry&) = delete;

    ScriptingMethod* FindManagedMethodByName(const char* nameSpace, const char* className, const char* methodName,
                                             int filter);
    // The first method of that name passing the filter, in the class and then (unless
    // kScriptingMethodNoBaseClasses) its bases; null when none. Answers, misses included, are
    // cached per class, name and filter.
    ScriptingMethod* GetMethod(MonoClass* klass, const char* name, int filter);
    ScriptingMethod* GetMethodForRuntimeMethod(MonoMethod* method);
    // Appends every passing method of the class, then of each base class in turn.
    void AllMethods(MonoClass* klass, std::vector<ScriptingMethod*>& methods, int filter);
    // Every ScriptingMethod handed out before becomes invalid.
    void Clear();

private:
    static bool PassesFilter(const ScriptingMethod& method, int filter);
    ScriptingMethod* FindMethodInClass(MonoClass* klass, const char* name, int filter);
    // The cached answer of GetMethod for exactly this filter (a miss too), under the lock: an
    // answer for another filter may be another method, or none where this one finds one.
    bool FindCached(MonoClass* klass, const char* name, int filter, ScriptingMethod*& answer);
    void AddCached(MonoClass* klass, const char* name, int filter, ScriptingMethod* answer);

    // Held around the maps alone, never while calling into the runtime (which may load an
    // assembly, initialise a class or take its own locks).
    std::mutex m_Lock;
    struct CachedAnswer
    {
        int filter;
        ScriptingMethod* method;  // null: none passes the filter
    };
    std::map<MonoClass*, std::map<std::string, std::vector<CachedAnswer>, std::less<>>> m_ByName;
    std::map<MonoMethod*, ScriptingMethod*> m_Records;
    ScriptingTypeRegistry& m_Types;
};
