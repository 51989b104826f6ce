#include "Runtime/Mono/ScriptWarmUp.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <mono/jit/jit.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/threads.h>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodRegistry.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Method and implementation flags of the metadata's method table (ECMA-335 II.23.1.10, .11).
constexpr uint32_t kMethodAbstract = 0x0400;
constexpr uint32_t kMethodNativeImport = 0x2000;
constexpr uint32_t kImplementationCodeTypeMask = 0x0003;  // 0: IL
constexpr uint32_t kImplementationInternalCall = 0x1000;
// The type flag (II.23.1.15) of a class whose initializer may run before its first static access.
constexpr uint32_t kTypeBeforeFieldInit = 0x00100000;

// Whether the method has type parameters of its own: its full name ("Space.Class:Name<T> (T)")
// then continues after the name with them.
bool IsGenericMethod(MonoMethod* method)
{
    const char* name = mono_method_get_name(method);
    char* full = mono_method_full_name(method, 0);
    if (name == nullptr || full == nullptr)
    {
        mono_free(full);
        return true;
    }
    const std::string text = full;
    mono_free(full);
    const size_t at = text.find(std::string(":") + name);
    const size_t after = at == std::string::npos ? std::string::npos : at + 1 + std::strlen(name);
    return after == std::string::npos || (after < text.size() && text[after] == '<');
}

// Operand bytes of a one-byte IL opcode (ECMA-335 III), -1 for an opcode not read here (the
// scan of that method then stops) and -2 for switch, whose operand carries its own length.
int OperandSize(uint8_t opcode)
{
    if (opcode <= 0x0D || opcode == 0x14 || (opcode >= 0x15 && opcode <= 0x1E) || opcode == 0x25 || opcode == 0x26 ||
        opcode == 0x2A || (opcode >= 0x46 && opcode <= 0x6E) || opcode == 0x76 || opcode == 0x7A ||
        (opcode >= 0x82 && opcode <= 0x8B) || opcode == 0x8E || (opcode >= 0x90 && opcode <= 0xA2) ||
        (opcode >= 0xB3 && opcode <= 0xBA) || opcode == 0xC3 || (opcode >= 0xD1 && opcode <= 0xDC) || opcode == 0xDF ||
        opcode == 0xE0)
        return 0;
    if ((opcode >= 0x0E && opcode <= 0x13) || opcode == 0x1F || (opcode >= 0x2B && opcode <= 0x37) || opcode == 0xDE)
        return 1;
    if (opcode == 0x20 || opcode == 0x22 || (opcode >= 0x27 && opcode <= 0x29) || (opcode >= 0x38 && opcode <= 0x44) ||
        (opcode >= 0x6F && opcode <= 0x75) || opcode == 0x79 || (opcode >= 0x7B && opcode <= 0x81) ||
        (opcode >= 0x8C && opcode <= 0x8D) || opcode == 0x8F || (opcode >= 0xA3 && opcode <= 0xA5) || opcode == 0xC2 ||
        opcode == 0xC6 || opcode == 0xD0 || opcode == 0xDD)
        return 4;
    if (opcode == 0x21 || opcode == 0x23)
        return 8;
    if (opcode == 0x45)
        return -2;
    return -1;
}

// Operand bytes of a two-byte (0xFE-prefixed) IL opcode, -1 when not read here.
int PrefixedOperandSize(uint8_t opcode)
{
    if (opcode <= 0x05 || opcode == 0x0F || opcode == 0x11 || opcode == 0x13 || opcode == 0x14 || opcode == 0x17 ||
        opcode == 0x18 || opcode == 0x1A || opcode == 0x1D || opcode == 0x1E)
        return 0;
    if (opcode == 0x12 || opcode == 0x19)
        return 1;
    if (opcode >= 0x09 && opcode <= 0x0E)
        return 2;
    if (opcode == 0x06 || opcode == 0x07 || opcode == 0x15 || opcode == 0x16 || opcode == 0x1C)
        return 4;
    return -1;
}

uint32_t ReadToken(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}

bool IsWarmUpCompilable(MonoMethod* method)
{
    // An array's constructor, Get, Set and Address are made by the runtime per array type and
    // marked as internal calls that no table holds: compiling one only prints a resolve error.
    if (mono_class_get_rank(mono_method_get_class(method)) > 0)
        return false;
    uint32_t implementation = 0;
    const uint32_t flags = mono_method_get_flags(method, &implementation);
    if ((flags & (kMethodAbstract | kMethodNativeImport)) != 0)
        return false;
    // An internal call's compiled form is the runtime's transition into the engine.
    return (implementation & kImplementationInternalCall) != 0 || (implementation & kImplementationCodeTypeMask) == 0;
}

bool ReadMethodCode(MonoMethod* method, std::vector<unsigned char>& code)
{
    code.clear();
    MonoMethodHeader* header = mono_method_get_header(method);
    if (header == nullptr)
        return false;
    uint32_t size = 0, maxStack = 0;
    const unsigned char* bytes = mono_method_header_get_code(header, &size, &maxStack);
    if (bytes != nullptr)
        code.assign(bytes, bytes + size);
    mono_metadata_free_mh(header);
    return bytes != nullptr;
}

namespace
{
// The operand tokens of the body's instructions that wanted accepts (by the prefix and opcode
// byte), in order; false as ReadCallSiteTokens says.
template <class Wanted>
bool ReadOperandTokens(MonoMethod* method, std::vector<uint32_t>& tokens, Wanted wanted)
{
    std::vector<unsigned char> body;
    bool whole = ReadMethodCode(method, body);
    const unsigned char* code = body.data();
    const uint32_t size = uint32_t(body.size());
    uint32_t at = 0;
    while (whole && at < size)
    {
        const uint8_t opcode = code[at];
        const bool prefixed = opcode == 0xFE;
        if (prefixed && at + 1 >= size)
        {
            whole = false;
            break;
        }
        const int operand = prefixed ? PrefixedOperandSize(code[at + 1]) : OperandSize(opcode);
        at += prefixed ? 2 : 1;
        if (operand == -2)
        {
            if (at + 4 > size)
            {
                whole = false;
                break;
            }
            const uint64_t next = at + 4 + 4 * uint64_t(ReadToken(code + at));
            if (next > size)
            {
                whole = false;
                break;
            }
            at = uint32_t(next);
            continue;
        }
        if (operand < 0 || at + uint32_t(operand) > size)
        {
            whole = false;
            break;
        }
        if (operand == 4 && wanted(prefixed, code[at - 1]))
            tokens.push_back(ReadToken(code + at));
        at += uint32_t(operand);
    }
    return whole && at == size;
}
}

bool ReadCallSiteTokens(MonoMethod* method, std::vector<uint32_t>& tokens)
{
    return ReadOperandTokens(method, tokens, [](bool prefixed, uint8_t opcode) {
        return prefixed ? opcode == 0x06 : (opcode == 0x28 || opcode == 0x6F || opcode == 0x73);
    });
}

namespace
{
struct Callee
{
    MonoMethod* method;
    bool instantiation;  // a generic method with the type arguments of the call site
};

// The methods the body calls or constructs with by a method definition or reference and, when
// asked, the generic methods it calls with type arguments of its own (in a body without type
// parameters those are all known types; in a generic method's they may be its parameters, which
// only a caller's instantiation fills). A body not read to its end gives what was read before.
void CollectCallees(MonoMethod* method, bool withInstantiations, std::vector<uint32_t>& tokens,
                    std::vector<Callee>& callees)
{
    tokens.clear();
    ReadCallSiteTokens(method, tokens);
    MonoImage* image = mono_class_get_image(mono_method_get_class(method));
    for (uint32_t token : tokens)
    {
        const uint32_t table = token >> 24;
        // 0x06: MethodDef, 0x0A: MemberRef, 0x2B: MethodSpec.
        const bool instantiation = table == 0x2B;
        if (table != 0x06 && table != 0x0A && !(instantiation && withInstantiations))
            continue;
        if (MonoMethod* callee = mono_get_method(image, token, nullptr))
            callees.push_back({callee, instantiation});
    }
}
}

namespace
{
// The messages the engine calls on a behaviour as it is added, runs and goes, by the class's own
// or its nearest base's definition below MonoBehaviour.
const char* const kBehaviourMessages[] = {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate", "OnDisable", "OnDestroy"};

// Whether the class is a behaviour of the game's own assemblies (the engine's own behaviours and
// the class library are compiled as they are reached).
bool IsGameBehaviourClass(MonoClass* klass, MonoClass* monoBehaviour)
{
    return monoBehaviour != nullptr && klass != monoBehaviour && mono_class_get_image(klass) != mono_class_get_image(monoBehaviour) &&
           mono_class_is_subclass_of(klass, monoBehaviour, false);
}

void AddBehaviourMessages(MonoClass* klass, MonoClass* monoBehaviour, std::vector<MonoMethod*>& roots)
{
    for (const char* name : kBehaviourMessages)
    {
        for (MonoClass* level = klass; level != nullptr && level != monoBehaviour; level = mono_class_get_parent(level))
        {
            if (MonoMethod* method = mono_class_get_method_from_name(level, name, 0))
            {
                roots.push_back(method);
                break;
            }
        }
    }
    if (MonoMethod* constructor = mono_class_get_method_from_name(klass, ".ctor", 0))
        roots.push_back(constructor);
}

using BehavioursReached = std::vector<std::pair<MonoClass*, std::vector<MonoMethod*>>>;
// Each method with the fewest calls it was reached by: one another class reached deeper is
// followed again to this class's depth (the compile itself is then the runtime's lookup).
using ReachedDepths = std::unordered_map<MonoMethod*, int>;

// The classes a method of which the main thread's warm-up compiled: the runtime ran each one's
// static initializer there as it compiled the method.
using ClassSet = std::unordered_set<MonoClass*>;

// Whether compiling a method of the class off the main thread could run the class's static
// initializer there: one of the engine's or the game's (the class library's are the runtime's
// own, made to run on any thread) not yet run by the main thread's warm-up.
bool MayInitializeOffTheMainThread(MonoClass* klass, const ClassSet& initialized, std::unordered_map<MonoClass*, bool>& known)
{
    if (initialized.count(klass) != 0 || mono_class_get_image(klass) == mono_get_corlib())
        return false;
    const auto [at, first] = known.try_emplace(klass, false);
    if (first)
        at->second = mono_class_get_method_from_name(klass, ".cctor", 0) != nullptr;
    return at->second;
}

// Whether compiling the method could run such an initializer: its own class's, or that of a
// class whose static field it reads or writes when the class lets it run early (field
// initializers without a static constructor): the runtime then runs it as it compiles the access.
bool CompilingMayInitializeOffTheMainThread(MonoMethod* method, const ClassSet& initialized,
                                            std::unordered_map<MonoClass*, bool>& known, std::vector<uint32_t>& tokens)
{
    MonoClass* owner = mono_method_get_class(method);
    if (MayInitializeOffTheMainThread(owner, initialized, known))
        return true;
    tokens.clear();
    // ldsfld, ldsflda, stsfld.
    ReadOperandTokens(method, tokens, [](bool prefixed, uint8_t opcode) { return !prefixed && opcode >= 0x7E && opcode <= 0x80; });
    MonoImage* image = mono_class_get_image(owner);
    for (uint32_t token : tokens)
    {
        MonoClass* fieldClass = nullptr;
        if (mono_field_from_token(image, token, &fieldClass, nullptr) == nullptr || fieldClass == nullptr)
            return true;
        // A class with a static constructor of its own is initialized where the field is first
        // reached, not as the access is compiled.
        if (fieldClass != owner && (mono_class_get_flags(fieldClass) & kTypeBeforeFieldInit) != 0 &&
            MayInitializeOffTheMainThread(fieldClass, initialized, known))
            return true;
    }
    return false;
}

// The runtime compiles the method again at its first call, where it raises its own exception.
void WarnNotCompiled(MonoMethod* method)
{
    char* name = mono_method_full_name(method, 1);
    WarningString(std::string("Could not compile ") + (name != nullptr ? name : mono_method_get_name(method)) +
                  " ahead of its first call");
    mono_free(name);
}

// A class's roots and what they call to the depth; the game's behaviour classes the class's own
// code calls, with the methods of theirs it calls, go to behaviours when it is given. On the main
// thread (no stop given) the classes of the methods compiled go to initializing. Given stop (off
// the main thread), compiling ends early once it is set, and the methods of a class whose static
// initializer may not have run (not in initialized) are left to their first call: compiling one would run it on this
// thread, setting a script's statics, logging and calling the engine there, in no set order with
// the main thread's frame.
//
// Given leftToMainThread (a script's own warm-up), the methods whose compiling may run such an
// initializer go there, in compiling order, for the main thread to compile without the warm-up's
// lock: as it integrates a script read on the loading thread, or once a warm-up of its own is done.
void WarmUpClass(MonoClass* klass, const std::vector<MonoMethod*>& roots, MonoClass* monoBehaviour,
                 BehavioursReached* behaviours, ReachedDepths* reached, const std::atomic<bool>* stop, const ClassSet& initialized,
                 ClassSet* initializing, std::vector<MonoMethod*>* leftToMainThread = nullptr)
{
    // What the engine calls on the script (its messages and constructor), then what those call
    // by name to this depth: the engine's API and the class library. The script's own helpers
    // count as the script: a message's count or throw reaches the engine's API through them.
    const int kCalleeDepth = 3;
    struct Pending
    {
        MonoMethod* method;
        int depth;
        bool instantiation;
    };
    std::deque<Pending> pending;
    for (MonoMethod* root : roots)
        pending.push_back({root, 0, false});
    std::vector<uint32_t> tokens;
    std::vector<Callee> callees;
    std::vector<MonoMethod*> reachedInOrder;
    while (!pending.empty())
    {
        const auto [method, depth, instantiation] = pending.front();
        pending.pop_front();
        // A generic method is compiled only as the instantiation a call site names (such as
        // GetComponent<AudioSource>), never as its open definition.
        const auto [at, first] = reached->try_emplace(method, depth);
        if (!first && at->second <= depth)
            continue;
        at->second = depth;
        if (IsGenericClass(mono_method_get_class(method)) ||
            (!instantiation && IsGenericMethod(method)) || !IsWarmUpCompilable(method))
            continue;
        reachedInOrder.push_back(method);
        if (depth >= kCalleeDepth)
            continue;
        callees.clear();
        CollectCallees(method, !instantiation, tokens, callees);
        MonoClass* caller = mono_method_get_class(method);
        const bool callerIsValueType = mono_class_is_valuetype(caller);
        for (const Callee& callee : callees)
        {
            MonoClass* calleeClass = mono_method_get_class(callee.method);
            // A value type's methods calling each other (Vector3.Angle, normalized, Normalize,
            // Magnitude) are one piece of arithmetic: as deep as the first of them.
            const bool ownHelper = calleeClass == klass || (callerIsValueType && calleeClass == caller);
            // Only what the script itself calls: a library's own calls into other behaviours
            // are left to their first run.
            if (behaviours != nullptr && depth == 0 && calleeClass != klass && IsGameBehaviourClass(calleeClass, monoBehaviour))
            {
                auto reached = std::find_if(behaviours->begin(), behaviours->end(),
                                            [&](const auto& entry) { return entry.first == calleeClass; });
                if (reached == behaviours->end())
                    reached = behaviours->insert(behaviours->end(), {calleeClass, {}});
                reached->second.push_back(callee.method);
            }
            pending.push_back({callee.method, ownHelper ? depth : depth + 1, callee.instantiation});
        }
    }
    // The farthest first: the runtime binds a call site compiled after its callee to the callee's
    // code, where one compiled before it goes through a trampoline at its first call (a lookup
    // and a patch of a few microseconds, in the frame that first counts or throws).
    std::unordered_set<MonoMethod*> compiled;
    std::unordered_map<MonoClass*, bool> initializers;
    for (auto method = reachedInOrder.rbegin(); method != reachedInOrder.rend(); ++method)
    {
        MonoClass* owner = mono_method_get_class(*method);
        if (stop != nullptr)
        {
            if (stop->load(std::memory_order_relaxed))
                return;
            if (CompilingMayInitializeOffTheMainThread(*method, initialized, initializers, tokens))
                continue;
        }
        if (leftToMainThread != nullptr && CompilingMayInitializeOffTheMainThread(*method, initialized, initializers, tokens))
        {
            leftToMainThread->push_back(*method);
            continue;
        }
        if (compiled.insert(*method).second && mono_compile_method(*method) == nullptr)
            WarnNotCompiled(*method);
        else if (initializing != nullptr)
            initializing->insert(owner);
    }
}
}

namespace
{
// The warm-up of the behaviours scripts call into, on a thread of its own: what a class calls
// reaches managers and much of the class library, 90 to 140 ms of compiling at the game's load
// on the main thread. One thread at a time, started for queued classes and gone (detached from
// the runtime, so the collector no longer stops it) once the queue is empty.
class BackgroundWarmUps
{
public:
    struct Job
    {
        MonoDomain* domain;
        MonoClass* klass;
        std::vector<MonoMethod*> roots;
        MonoClass* monoBehaviour;
        // The classes whose static initializers the main thread had run when it was queued
        // (shared by the jobs queued while it stays the same).
        std::shared_ptr<const ClassSet> initialized;
    };

    void Queue(Job job)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        if (m_Stopped)
            return;
        m_Queue.push_back(std::move(job));
        if (m_Running)
            return;
        // The last thread has left its loop: only its detach can be left to wait for.
        if (m_Thread.joinable())
            m_Thread.join();
        m_Running = true;
        try
        {
            m_Thread = std::thread(&BackgroundWarmUps::Run, this, m_Queue.front().domain);
            return;
        }
        catch (const std::system_error& error)
        {
            // No thread to be had (the process's threads or memory used up): what is queued is
            // compiled at its first call, and the clean-up has no thread to wait for. A later
            // queue tries again, unsaid: every class a script calls into would repeat it.
            m_Running = false;
            m_Queue.clear();
            const bool told = std::exchange(m_StartFailureTold, true);
            hold.unlock();
            if (!told)
                WarningString(std::string("The warm-up of the behaviours scripts call into could not start its thread (") +
                              error.what() + "): they are compiled at their first calls");
        }
    }

    // Waits until every queued class is warmed.
    void Finish()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Idle.wait(hold, [this] { return !m_Running; });
        if (m_Thread.joinable())
            m_Thread.join();
    }

    // Drops what is queued, ends the class being warmed after its current method and waits for
    // the thread; nothing is queued after it.
    void Stop()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Stopped = true;
        m_Stop.store(true, std::memory_order_relaxed);
        m_Queue.clear();
        m_Idle.wait(hold, [this] { return !m_Running; });
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run(MonoDomain* domain)
    {
        MonoThread* attached = AttachThreadToRuntime(domain);
        for (;;)
        {
            Job job;
            {
                std::unique_lock<std::mutex> hold(m_Lock);
                if (m_Queue.empty())
                {
                    m_Running = false;
                    m_Idle.notify_all();
                    break;
                }
                job = std::move(m_Queue.front());
                m_Queue.pop_front();
            }
            WarmUpClass(job.klass, job.roots, job.monoBehaviour, nullptr, &m_Reached, &m_Stop, *job.initialized, nullptr);
        }
        mono_thread_detach(attached);
    }

    std::mutex m_Lock;
    std::condition_variable m_Idle;
    std::deque<Job> m_Queue;
    std::thread m_Thread;
    bool m_Running = false;
    bool m_Stopped = false;
    bool m_StartFailureTold = false;
    std::atomic<bool> m_Stop{false};
    // Read and written only by the warm-up thread, one after another.
    ReachedDepths m_Reached;
};

BackgroundWarmUps& GetBackgroundWarmUps()
{
    // Never destroyed: a thread still running at exit must not meet a destroyed queue.
    static BackgroundWarmUps* const warmUps = new BackgroundWarmUps;
    return *warmUps;
}
}

namespace
{
// The script warm-ups' state. A script's warm-up runs on the loading thread (a script read there)
// or the main thread; the lock keeps the two apart. No managed code runs under it (no compile that
// may run a static initializer): the loading thread takes it while it holds the loading lock, and
// an initializer may load a script, which takes the loading lock and then this one.
struct ScriptWarmUps
{
    std::recursive_mutex lock;
    std::unordered_set<MonoClass*> warmed;
    ReachedDepths reached;
    // Classes whose static initializers have run: a method of theirs was compiled on the main thread.
    ClassSet initialized;
    std::shared_ptr<const ClassSet> initializedWhenQueued;
    // What the loading thread's warm-up of each script class left to the main thread: the
    // methods, and the behaviours it calls into, queued for their thread once those are compiled
    // (their warm-up then compiles what the initializers run there allow).
    struct Left
    {
        std::vector<MonoMethod*> methods;
        std::vector<std::pair<MonoClass*, std::vector<MonoMethod*>>> behaviours;
        MonoClass* monoBehaviour = nullptr;
    };
    std::unordered_map<MonoClass*, Left> leftToMainThread;
};

// Queues a behaviour's warm-up on its own thread with the classes initialized so far.
void QueueBehaviourWarmUp(ScriptWarmUps& state, MonoClass* klass, std::vector<MonoMethod*> roots, MonoClass* monoBehaviour)
{
    // The set only grows: one of the same size is the same.
    if (state.initializedWhenQueued == nullptr || state.initializedWhenQueued->size() != state.initialized.size())
        state.initializedWhenQueued = std::make_shared<const ClassSet>(state.initialized);
    GetBackgroundWarmUps().Queue({mono_domain_get(), klass, std::move(roots), monoBehaviour, state.initializedWhenQueued});
}

// Compiles what a script's warm-up left to the main thread, in its order, then queues the
// behaviours it reached. Called on the main thread without the lock: an initializer run here may
// load a script, which takes the loading lock and then this one (the loading thread's order).
void CompileLeftToMainThread(ScriptWarmUps& state, ScriptWarmUps::Left& left)
{
    for (MonoMethod* method : left.methods)
    {
        if (mono_compile_method(method) == nullptr)
            WarnNotCompiled(method);
        else
        {
            std::lock_guard<std::recursive_mutex> hold(state.lock);
            state.initialized.insert(mono_method_get_class(method));
        }
    }
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    for (auto& [klass, roots] : left.behaviours)
        QueueBehaviourWarmUp(state, klass, std::move(roots), left.monoBehaviour);
}

// Makes the one-object thunk of each of the script's methods that takes an object (a collision
// or collider message), but of those left to the main thread: otherwise the first such message
// makes it, inside the physics step that reports the contact. Without the warm-up's lock.
void MakeObjectArgThunks(const MonoScriptCache& cache, const std::vector<MonoMethod*>& leftToMainThread)
{
    for (const ScriptingMethod* method : cache.methods)
    {
        if (method == nullptr || method->monoMethod == nullptr || !method->isInstance || !IsWarmUpCompilable(method->monoMethod) ||
            std::find(leftToMainThread.begin(), leftToMainThread.end(), method->monoMethod) != leftToMainThread.end())
            continue;
        MonoClass* parameterClass = nullptr;
        if (method->GetParameterCount() == 1)
            method->GetObjectArgThunk(&parameterClass);
    }
}

ScriptWarmUps& GetScriptWarmUps()
{
    // Never destroyed: a script may be read while the process ends.
    static ScriptWarmUps* const warmUps = new ScriptWarmUps;
    return *warmUps;
}
}

void WarmUpScript(const MonoScriptCache& cache)
{
    ScriptWarmUps& state = GetScriptWarmUps();
    std::unique_lock<std::recursive_mutex> hold(state.lock);
    std::unordered_set<MonoClass*>* warmed = &state.warmed;
    ReachedDepths* reached = &state.reached;
    ClassSet* initialized = &state.initialized;
    if (cache.klass == nullptr || !warmed->insert(cache.klass).second)
        return;
    std::vector<MonoMethod*> roots;
    for (ScriptingMethod* method : cache.methods)
    {
        if (method != nullptr && method->monoMethod != nullptr)
            roots.push_back(method->monoMethod);
    }
    if (MonoMethod* constructor = mono_class_get_method_from_name(cache.klass, ".ctor", 0))
        roots.push_back(constructor);
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* monoBehaviour = manager != nullptr ? manager->GetCommonClasses().monoBehaviour : nullptr;
    BehavioursReached behaviours;
    // A method whose compiling would run a game's or the engine's static initializer is left to
    // the main thread: off it (the loading thread reading the script) such an initializer may make
    // objects and run their Awake (a plug-in's manager), log, or take a lock the main thread holds
    // while this thread holds the loading lock. On it, it is compiled below, once this lock is
    // released: an initializer may load a script, which takes the loading lock and then this one.
    std::vector<MonoMethod*> left;
    const bool onMainThread = CurrentThreadIsMainThread();
    WarmUpClass(cache.klass, roots, monoBehaviour, &behaviours, reached, nullptr, *initialized, initialized, &left);
    ScriptWarmUps::Left leftHere;
    ScriptWarmUps::Left* leaving = nullptr;
    if (!left.empty())
    {
        leaving = onMainThread ? &leftHere : &state.leftToMainThread[cache.klass];
        leaving->methods = std::move(left);
        leaving->monoBehaviour = monoBehaviour;
    }
    // A game behaviour the script calls into (a library's launch that adds its own component by
    // name, with no script asset of its own to warm it) is warmed as a script too, from its
    // messages and from what the script calls of it, once a run, off the main thread: its first
    // add would otherwise compile them in the frame of the call.
    for (auto& [klass, reachedOfClass] : behaviours)
    {
        if (!warmed->insert(klass).second)
            continue;
        std::vector<MonoMethod*> classRoots;
        AddBehaviourMessages(klass, monoBehaviour, classRoots);
        classRoots.insert(classRoots.end(), reachedOfClass.begin(), reachedOfClass.end());
        if (leaving != nullptr)
            leaving->behaviours.emplace_back(klass, std::move(classRoots));
        else
            QueueBehaviourWarmUp(state, klass, std::move(classRoots), monoBehaviour);
    }
    // What the main thread compiles below, or the loading thread left to it, gets its thunks
    // once compiled.
    const std::vector<MonoMethod*> notYetCompiled = leaving != nullptr && leaving != &leftHere ? leaving->methods : std::vector<MonoMethod*>();
    hold.unlock();
    if (leaving == &leftHere)
        CompileLeftToMainThread(state, leftHere);
    MakeObjectArgThunks(cache, notYetCompiled);
}

void FinishScriptWarmUp(const MonoScriptCache& cache)
{
    if (cache.klass == nullptr || !CurrentThreadIsMainThread())
        return;
    ScriptWarmUps& state = GetScriptWarmUps();
    ScriptWarmUps::Left left;
    {
        std::lock_guard<std::recursive_mutex> hold(state.lock);
        const auto found = state.leftToMainThread.find(cache.klass);
        if (found == state.leftToMainThread.end())
            return;
        left = std::move(found->second);
        state.leftToMainThread.erase(found);
    }
    CompileLeftToMainThread(state, left);
    MakeObjectArgThunks(cache, {});
}

void FinishBackgroundWarmUps()
{
    GetBackgroundWarmUps().Finish();
}

void StopBackgroundWarmUps()
{
    GetBackgroundWarmUps().Stop();
}
