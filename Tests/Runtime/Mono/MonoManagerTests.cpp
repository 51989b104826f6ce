#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>
#include <mono/metadata/threads.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptWarmUp.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/FreshStart.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A data folder with Managed/: the engine assembly, an assembly in the never-loaded slot 1 and a
// file that is no assembly.
std::string& DataFolder()
{
    static std::string folder;
    return folder;
}

class ScriptingRuntimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-mono");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        DataFolder() = pattern;
        const std::string managed = JoinPath(DataFolder(), "Managed");
        ASSERT_TRUE(CreateDirectoryAtPath(managed));
        std::string engine;
        ASSERT_TRUE(ReadStringFromFile(&engine, KORVA_ENGINE_ASSEMBLY));
        ASSERT_TRUE(WriteBytesToFile(engine.data(), int(engine.size()), JoinPath(managed, "KorvaEngine.dll")));
        ASSERT_TRUE(WriteBytesToFile(engine.data(), int(engine.size()), JoinPath(managed, "Editor.dll")));
        const char garbage[] = "MZ but not an assembly";
        ASSERT_TRUE(WriteBytesToFile(garbage, sizeof(garbage), JoinPath(managed, "Broken.dll")));

        CreatePersistentManager();
        InitializeEngine();
        SetCurrentDirectoryString(DataFolder());
        ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
    }
    void TearDown() override { DeleteRecursive(DataFolder()); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);

MonoManager* LoadManager(std::vector<std::string> assemblyNames)
{
    MonoManager* manager = static_cast<MonoManager*>(
        Object::CreateInstanceOfClass(MonoManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    manager->SetAssemblyNames(assemblyNames);
    manager->AwakeFromLoad(kDidLoadFromDisk);
    return manager;
}
}

TEST(MonoManager, LoadsTheExistingAssembliesOfTheListExceptSlotOne)
{
    TestLogCapture log;
    MonoManager* manager = LoadManager({"KorvaEngine.dll", "Editor.dll", "Missing.dll", "Broken.dll"});
    EXPECT_NE(manager->GetAssemblyImage(0), nullptr);
    EXPECT_EQ(manager->GetAssemblyImage(1), nullptr);  // never loaded, though the file exists
    EXPECT_EQ(manager->GetAssemblyImage(2), nullptr);  // not there: not attempted, but named
    EXPECT_EQ(manager->GetAssemblyImage(3), nullptr);
    EXPECT_EQ(log.Count("Loading script assembly \"Managed/Broken.dll\" failed!"), 1);
    EXPECT_EQ(log.Count("The script assembly \"Managed/Missing.dll\" was not found"), 1);
    EXPECT_EQ(log.Count("Missing.dll"), 1);
    EXPECT_EQ(log.Count("RegisterUECatcher"), 0);
    EXPECT_EQ(manager->GetAssemblyIndexOfImage(manager->GetAssemblyImage(0)), 0);
    DeleteObject(manager);
}

// Loads of the managers after the first (the player-load fuzzer's every case) find the assemblies
// already in the runtime, here opened from their file first as a reference by name opens them,
// and the runtime cannot unload them: each load takes that image and keeps no further copy of
// the file (it kept one per load, 2.6 MB a case for the kit level's five assemblies).
TEST(MonoManager, LoadingAgainKeepsNoFurtherCopyOfTheAssembly)
{
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* loaded = mono_assembly_open(JoinPath(DataFolder(), "Managed/KorvaEngine.dll").c_str(), &status);
    ASSERT_NE(loaded, nullptr);
    const auto allocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // The first loads settle what the manager's start allocates for good.
    constexpr int kSettling = 2, kLoads = 10;
    size_t before = 0;
    for (int load = 0; load < kLoads; ++load)
    {
        if (load == kSettling)
            before = allocated();
        MonoManager* manager = LoadManager({"KorvaEngine.dll"});
        EXPECT_EQ(manager->GetAssemblyImage(0), mono_assembly_get_image(loaded)) << "load " << load;
        DeleteObject(manager);
    }
    const size_t after = allocated();
    const size_t grown = after > before ? after - before : 0;
    const size_t fileSize = size_t(GetFileLength(JoinPath(DataFolder(), "Managed/KorvaEngine.dll")));
    EXPECT_LT(grown, fileSize) << kLoads - kSettling << " loads kept " << grown << " bytes";
}

TEST(MonoManager, ReloadReportsWhatFailed)
{
    struct Case
    {
        std::vector<std::string> names;
        MonoManager::ReloadResult expected;
    };
    const Case cases[] = {
        {{"KorvaEngine.dll"}, MonoManager::kEverythingLoaded},
        {{"KorvaEngine.dll", "Editor.dll", "Broken.dll"}, MonoManager::kFailedLoadingScriptAssemblies},
        {{"NoEngine.dll", "Editor.dll", "KorvaEngine.dll"}, MonoManager::kFailedLoadingEngineAssembly},
    };
    for (const Case& c : cases)
    {
        MonoManager* manager = static_cast<MonoManager*>(
            Object::CreateInstanceOfClass(MonoManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        manager->SetAssemblyNames(c.names);
        DynamicBitset selection;
        selection.Resize(c.names.size(), true);
        selection.SetBit(1, false);
        EXPECT_EQ(manager->ReloadAssembly(selection), c.expected) << c.names[0];
        DeleteObject(manager);
    }
}

TEST(MonoManager, ClassesAreFoundInTheCoreLibraryFirst)
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoClass* korvaException = manager->FindClass("KorvaEngine", "KorvaException");
    ASSERT_NE(korvaException, nullptr);
    EXPECT_EQ(mono_class_get_image(korvaException), manager->GetAssemblyImage(0));
    MonoClass* object = manager->FindClass("System", "Object");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(mono_class_get_image(object), mono_get_corlib());
    EXPECT_EQ(manager->FindClass("KorvaEngine", "NoSuchClass"), nullptr);
    EXPECT_EQ(manager->FindClassInAssembly("KorvaEngine.dll", "KorvaEngine", "StackTraceUtility"),
              manager->FindClass("KorvaEngine", "StackTraceUtility"));
    EXPECT_NE(manager->FindClassInAssembly("mscorlib", "System", "String"), nullptr);
    DeleteObject(manager);
}

TEST(ScriptingRuntime, PlatformAssembliesLieDirectlyInASearchPath)
{
    const std::string managed = JoinPath(DataFolder(), "Managed");
    EXPECT_TRUE(IsPlatformAssemblyPath((managed + "/Game.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssemblyPath((managed + "/Sub/Game.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssemblyPath("Game.dll"));
}

// The warm-up's reading of method bodies: every method of the engine assembly is read to its
// end, and its call sites (call, callvirt, newobj, ldftn) number what an independent
// disassembler (ikdasm) lists for the same file.
TEST(ScriptWarmUp, ReadsEveryBodyOfTheEngineAssemblyAndItsCallSites)
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = manager->GetAssemblyImage(0);
    ASSERT_NE(image, nullptr);
    const int kMethodTable = 6;  // MethodDef
    const int rows = mono_image_get_table_rows(image, kMethodTable);
    ASSERT_GT(rows, 1000);
    size_t callSites = 0, bodies = 0;
    std::vector<uint32_t> tokens;
    for (int row = 1; row <= rows; ++row)
    {
        MonoMethod* method = mono_get_method(image, 0x06000000u | uint32_t(row), nullptr);
        ASSERT_NE(method, nullptr);
        uint32_t implementation = 0;
        const uint32_t flags = mono_method_get_flags(method, &implementation);
        // Abstract methods, native imports, internal calls and runtime methods have no body.
        if ((flags & 0x2400) != 0 || (implementation & 0x1003) != 0)
            continue;
        tokens.clear();
        EXPECT_TRUE(ReadCallSiteTokens(method, tokens)) << mono_method_get_name(method);
        callSites += tokens.size();
        ++bodies;
    }
    EXPECT_GT(bodies, 1000u);

    FILE* disassembly = popen((std::string("ikdasm '") + KORVA_ENGINE_ASSEMBLY + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(disassembly, nullptr);
    const std::regex callSite(R"(^\s*IL_[0-9a-f]+:\s+(call|callvirt|newobj|ldftn)\s)");
    size_t listed = 0;
    char line[8192];
    while (fgets(line, sizeof(line), disassembly) != nullptr)
        listed += std::regex_search(line, callSite) ? 1 : 0;
    ASSERT_EQ(pclose(disassembly), 0) << "ikdasm (Debian's mono-devel) disassembles the engine assembly";
    EXPECT_GT(listed, 1000u);
    EXPECT_EQ(callSites, listed);
    DeleteObject(manager);
}

// The warm-up compiles methods with IL and the engine's internal calls, never the methods the
// runtime makes for an array type (compiling those only makes the runtime print resolve errors).
TEST(ScriptWarmUp, CompilesBodiesAndInternalCallsButNotTheRuntimesArrayMethods)
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = manager->GetAssemblyImage(0);
    ASSERT_NE(image, nullptr);
    MonoClass* bounds = mono_class_from_name(image, "KorvaEngine", "Bounds");
    ASSERT_NE(bounds, nullptr);
    MonoMethod* encapsulate = mono_class_get_method_from_name(bounds, "Encapsulate", 1);
    ASSERT_NE(encapsulate, nullptr);
    EXPECT_TRUE(IsWarmUpCompilable(encapsulate));
    MonoClass* time = mono_class_from_name(image, "KorvaEngine", "Time");
    ASSERT_NE(time, nullptr);
    MonoMethod* getter = mono_class_get_method_from_name(time, "get_time", 0);
    ASSERT_NE(getter, nullptr);
    EXPECT_TRUE(IsWarmUpCompilable(getter));
    for (int rank : {1, 2})
    {
        MonoClass* array = mono_array_class_get(bounds, rank);
        ASSERT_NE(array, nullptr);
        for (const auto& [name, arguments] : {std::pair<const char*, int>{".ctor", rank}, {"Get", rank}, {"Set", rank + 1}})
        {
            MonoMethod* method = mono_class_get_method_from_name(array, name, arguments);
            ASSERT_NE(method, nullptr) << name << " of rank " << rank;
            EXPECT_FALSE(IsWarmUpCompilable(method)) << name << " of rank " << rank;
        }
    }
    DeleteObject(manager);
}

// A method without a body is reported as not read.
TEST(ScriptWarmUp, AnInternalCallHasNoBodyToRead)
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = manager->GetAssemblyImage(0);
    ASSERT_NE(image, nullptr);
    MonoClass* time = mono_class_from_name(image, "KorvaEngine", "Time");
    ASSERT_NE(time, nullptr);
    MonoMethod* getter = mono_class_get_method_from_name(time, "get_time", 0);
    ASSERT_NE(getter, nullptr);
    std::vector<uint32_t> tokens;
    EXPECT_FALSE(ReadCallSiteTokens(getter, tokens));
    EXPECT_TRUE(tokens.empty());
    DeleteObject(manager);
}

namespace
{
// The runtime's other threads compile methods too, so the record is taken under a lock.
std::mutex& CompiledNamesLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& CompiledNames()
{
    static std::vector<std::string> names;
    return names;
}

// The methods compiled on a thread other than the test's.
std::vector<std::string>& CompiledElsewhere()
{
    static std::vector<std::string> names;
    return names;
}

std::thread::id& TestThread()
{
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

void RecordCompiled(MonoProfiler*, MonoMethod* method, MonoJitInfo*)
{
    char* name = mono_method_full_name(method, 1);
    {
        std::lock_guard<std::mutex> hold(CompiledNamesLock());
        CompiledNames().push_back(name != nullptr ? name : "");
        if (std::this_thread::get_id() != TestThread())
            CompiledElsewhere().push_back(name != nullptr ? name : "");
    }
    mono_free(name);
}

bool CompiledOffTheTestThread(const std::string& name)
{
    std::lock_guard<std::mutex> hold(CompiledNamesLock());
    const std::vector<std::string>& names = CompiledElsewhere();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool Compiled(const std::string& name)
{
    std::lock_guard<std::mutex> hold(CompiledNamesLock());
    for (const std::string& compiled : CompiledNames())
        if (compiled == name)
            return true;
    return false;
}

// The place of the method's first compile in the record, or the record's size when it has none.
size_t CompileIndex(const std::string& name)
{
    std::lock_guard<std::mutex> hold(CompiledNamesLock());
    const std::vector<std::string>& names = CompiledNames();
    return size_t(std::find(names.begin(), names.end(), name) - names.begin());
}

// A generic method is compiled as the instantiation its call site names, as a plain method is:
// CollectChildSystems calls GetComponent<ParticleSystem>, which a first particle system looked up
// in a frame would otherwise wait for. Methods of generic classes stay with the runtime.
void ExpectGenericInstantiationsCompiled()
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = manager->GetAssemblyImage(0);
    ASSERT_NE(image, nullptr);
    MonoClass* system = mono_class_from_name(image, "KorvaEngine", "ParticleSystem");
    ASSERT_NE(system, nullptr);
    ScriptingMethod collect;
    collect.monoMethod = mono_class_get_method_from_name(system, "CollectChildSystems", 2);
    ASSERT_NE(collect.monoMethod, nullptr);
    collect.isInstance = false;
    MonoScriptCache cache;
    cache.klass = system;
    cache.methods = {&collect};

    // The runtime reports every method it compiles; the warm-up is the only compiler here.
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_jit_done_callback(profiler, &RecordCompiled);
    WarmUpScript(cache);
    mono_profiler_set_jit_done_callback(profiler, nullptr);

    EXPECT_TRUE(Compiled("KorvaEngine.ParticleSystem:CollectChildSystems (KorvaEngine.Transform,System.Collections.Generic.List`1<KorvaEngine.ParticleSystem>)"));
    EXPECT_TRUE(Compiled("KorvaEngine.GameObject:GetComponent<KorvaEngine.ParticleSystem> ()"));
    EXPECT_TRUE(Compiled("KorvaEngine.GameObject:GetComponent (System.Type)")) << "what the instantiation calls";
    EXPECT_FALSE(Compiled("System.Collections.Generic.List`1<KorvaEngine.ParticleSystem>:Add (KorvaEngine.ParticleSystem)"));
    DeleteObject(manager);
}
}  // namespace

// A method is compiled once a process: these look at the compiles in a start of their own.
TEST(ScriptWarmUp, CompilesTheGenericInstantiationsABodyCalls)
{
    ExpectPassesInAFreshStart(&ExpectGenericInstantiationsCompiled);
}

namespace
{
// A test assembly's image, or null where it does not open.
MonoImage* OpenTestAssembly(const char* path)
{
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_open(path, &status);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}

// A script class of a test assembly, its Update as its one message (null where either is missing).
void SetUpdateScript(MonoImage* image, const char* nameSpace, const char* className, ScriptingMethod& update,
                     MonoScriptCache& cache)
{
    cache.klass = mono_class_from_name(image, nameSpace, className);
    update.monoMethod = cache.klass != nullptr ? mono_class_get_method_from_name(cache.klass, "Update", 0) : nullptr;
    update.isInstance = true;
    cache.methods = {&update};
}

// Calls a static method of the fixture's without arguments; false where it is missing or throws,
// else its answer where it gives one (a bool), true where it gives none.
bool InvokeStatic(MonoImage* image, const char* className, const char* methodName)
{
    MonoClass* klass = mono_class_from_name(image, "WarmUpBehaviours", className);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, 0) : nullptr;
    if (method == nullptr)
    {
        ADD_FAILURE() << className << "." << methodName << " is missing";
        return false;
    }
    MonoObject* thrown = nullptr;
    MonoObject* answer = mono_runtime_invoke(method, nullptr, nullptr, &thrown);
    if (thrown != nullptr)
    {
        ADD_FAILURE() << className << "." << methodName << " threw";
        return false;
    }
    return answer == nullptr || *static_cast<bool*>(mono_object_unbox(answer));
}

// A body the runtime's compiler refuses is left to its first call, and the engine's log says so
// with the method's full name.
void ExpectAnUncompilableMethodReported()
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = OpenTestAssembly(KORVA_WARM_UP_UNCOMPILABLE_ASSEMBLY);
    ASSERT_NE(image, nullptr);
    ScriptingMethod update;
    MonoScriptCache cache;
    SetUpdateScript(image, "WarmUpUncompilable", "UncompilableScript", update, cache);
    ASSERT_NE(cache.klass, nullptr);
    ASSERT_NE(update.monoMethod, nullptr);
    TestLogCapture log;
    WarmUpScript(cache);
    EXPECT_EQ(log.Count("Could not compile WarmUpUncompilable.UncompilableScript:Update () ahead of its first call"), 1);
    EXPECT_EQ(log.ErrorCount(), 0) << "its first call raises the runtime's own exception";
    DeleteObject(manager);
}
}  // namespace

TEST(ScriptWarmUp, AMethodTheCompilerRefusesIsReportedThroughTheEnginesLog)
{
    ExpectPassesInAFreshStart(&ExpectAnUncompilableMethodReported);
}

namespace
{

// The warm-up's depth counts calls out of the script: its own helpers are the script, so what a
// message reaches through two of them is compiled as deep as what it calls itself, and a value
// type's methods calling each other are as deep as the first of them (a class's are not); and a
// method one script reached at the last depth is followed again when another reaches it nearer.
void ExpectCallsCountedOutOfTheScript()
{
    MonoManager* manager = LoadManager({"KorvaEngine.dll"});
    MonoImage* image = OpenTestAssembly(KORVA_WARM_UP_CHAINS_ASSEMBLY);
    ASSERT_NE(image, nullptr);
    const auto warmUp = [&](const char* className) {
        ScriptingMethod update;
        MonoScriptCache cache;
        SetUpdateScript(image, "WarmUpChains", className, update, cache);
        ASSERT_NE(cache.klass, nullptr) << className;
        ASSERT_NE(update.monoMethod, nullptr) << className;
        WarmUpScript(cache);
    };

    {
        std::lock_guard<std::mutex> hold(CompiledNamesLock());
        CompiledNames().clear();
    }
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_jit_done_callback(profiler, &RecordCompiled);
    warmUp("HelperScript");
    warmUp("FarScript");
    const bool sharedTwoAfterFar = Compiled("WarmUpChains.SharedChain:Two ()");
    warmUp("NearScript");
    warmUp("ValueScript");
    mono_profiler_set_jit_done_callback(profiler, nullptr);

    // Update, First and Second are the script; One, Two and Three are one to three calls out.
    for (const char* name : {"WarmUpChains.HelperScript:Second ()", "WarmUpChains.HelperChain:One ()",
                             "WarmUpChains.HelperChain:Three ()"})
        EXPECT_TRUE(Compiled(name)) << name;
    EXPECT_FALSE(Compiled("WarmUpChains.HelperChain:Four ()"));
    // Callees before their callers, so that each call site is compiled to its callee's code.
    EXPECT_LT(CompileIndex("WarmUpChains.HelperChain:Three ()"), CompileIndex("WarmUpChains.HelperChain:Two ()"));
    EXPECT_LT(CompileIndex("WarmUpChains.HelperChain:One ()"), CompileIndex("WarmUpChains.HelperScript:Second ()"));
    EXPECT_LT(CompileIndex("WarmUpChains.HelperScript:First ()"), CompileIndex("WarmUpChains.HelperScript:Update ()"));
    // FarScript reaches SharedChain.One three calls out, NearScript one call out.
    EXPECT_TRUE(Compiled("WarmUpChains.SharedChain:One ()"));
    EXPECT_FALSE(sharedTwoAfterFar);
    EXPECT_TRUE(Compiled("WarmUpChains.SharedChain:Three ()"));
    EXPECT_FALSE(Compiled("WarmUpChains.SharedChain:Four ()"));
    // ValueChain.One to Four are one call out, ValueOutside.One and Two two and three.
    for (const char* name : {"WarmUpChains.ValueChain:Four ()", "WarmUpChains.ValueOutside:Two ()"})
        EXPECT_TRUE(Compiled(name)) << name;
    EXPECT_FALSE(Compiled("WarmUpChains.ValueOutside:Three ()"));
    DeleteObject(manager);
}
}  // namespace

TEST(ScriptWarmUp, CountsCallsOutOfTheScriptAndFollowsAgainWhatIsReachedNearer)
{
    ExpectPassesInAFreshStart(&ExpectCallsCountedOutOfTheScript);
}

namespace
{
// Records every compile from here on, with those made off this thread.
MonoProfilerHandle RecordCompilesFromHere()
{
    {
        std::lock_guard<std::mutex> hold(CompiledNamesLock());
        CompiledNames().clear();
        CompiledElsewhere().clear();
        TestThread() = std::this_thread::get_id();
    }
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_jit_done_callback(profiler, &RecordCompiled);
    return profiler;
}

// A manager of the engine's assembly, and the behaviours' test assembly's LaunchingScript as a
// script (its Update its one message): where each behaviour warm-up test starts.
struct LaunchingScriptSetUp
{
    LaunchingScriptSetUp() : manager(LoadManager({"KorvaEngine.dll"})), image(OpenTestAssembly(KORVA_WARM_UP_BEHAVIOURS_ASSEMBLY))
    {
        if (image != nullptr)
            SetUpdateScript(image, "WarmUpBehaviours", "LaunchingScript", update, cache);
    }
    ~LaunchingScriptSetUp() { DeleteObject(manager); }
    LaunchingScriptSetUp(const LaunchingScriptSetUp&) = delete;
    LaunchingScriptSetUp& operator=(const LaunchingScriptSetUp&) = delete;
    bool Loaded() const { return image != nullptr && update.monoMethod != nullptr; }

    MonoManager* manager;
    MonoImage* image;
    ScriptingMethod update;
    MonoScriptCache cache;
};

void ExpectCalledBehavioursWarmedWithTheScript()
{
    LaunchingScriptSetUp launching;
    ASSERT_TRUE(launching.Loaded());
    MonoProfilerHandle profiler = RecordCompilesFromHere();
    WarmUpScript(launching.cache);
    // The script and what it calls are compiled before the call returns, on the caller's thread.
    for (const char* name : {"WarmUpBehaviours.LaunchingScript:Update ()", "WarmUpBehaviours.LaunchedBehaviour:Launch ()",
                             "WarmUpBehaviours.LaunchedBehaviour:Prepare ()"})
    {
        EXPECT_TRUE(Compiled(name)) << name;
        EXPECT_FALSE(CompiledOffTheTestThread(name)) << name;
    }
    FinishBackgroundWarmUps();
    mono_profiler_set_jit_done_callback(profiler, nullptr);

    // The launched behaviour as a script, on the warm-up's own thread: its messages and what
    // they call.
    for (const char* name : {"WarmUpBehaviours.LaunchedBehaviour:Awake ()", "WarmUpBehaviours.LaunchedBehaviour:Join ()",
                             "WarmUpBehaviours.LaunchedBehaviour:OnDestroy ()", "WarmUpBehaviours.LaunchedBehaviour:.ctor ()",
                             "WarmUpBehaviours.FurtherBehaviour:Touch ()"})
        EXPECT_TRUE(CompiledOffTheTestThread(name)) << name;
    EXPECT_FALSE(Compiled("WarmUpBehaviours.LaunchedBehaviour:NeverCalled ()"));
    // What the launched behaviour calls of another is compiled, not the other's messages.
    EXPECT_FALSE(Compiled("WarmUpBehaviours.FurtherBehaviour:Awake ()"));
    // A class with a static initializer is left to the main thread: compiling a method runs its
    // class's initializer, which sets the statics and may log or call the engine.
    EXPECT_FALSE(CompiledOffTheTestThread("WarmUpBehaviours.Tally:Add ()"));
    EXPECT_TRUE(InvokeStatic(launching.image, "Tally", "FirstUsedOnThisThread"));
}
}  // namespace

TEST(ScriptWarmUp, ABehaviourTheScriptCallsIntoIsWarmedFromItsMessagesOnAThreadOfItsOwn)
{
    ExpectPassesInAFreshStart(&ExpectCalledBehavioursWarmedWithTheScript);
}

namespace
{
// A script read on the loading thread is warmed there, but for the methods whose compiling would
// run a static initializer there (a method of a class whose initializer has not run, or one
// reading a static field of such a class): those the main thread compiles as it integrates the
// script, and the initializers run there, once.
void ExpectStaticInitializersLeftToTheMainThread()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    ScriptingMethod update;
    MonoScriptCache cache;
    SetUpdateScript(launching.image, "WarmUpBehaviours", "InitializingScript", update, cache);
    ASSERT_NE(update.monoMethod, nullptr);
    MonoProfilerHandle profiler = RecordCompilesFromHere();
    MonoDomain* domain = mono_domain_get();
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        WarmUpScript(cache);
        // Only the main thread finishes it.
        FinishScriptWarmUp(cache);
        mono_thread_detach(attached);
    });
    loading.join();
    EXPECT_TRUE(CompiledOffTheTestThread("WarmUpBehaviours.InitializingScript:Update ()"));
    for (const char* name : {"WarmUpBehaviours.Initialized:Touch ()", "WarmUpBehaviours.Initialized:.cctor ()",
                             "WarmUpBehaviours.Reader:Read ()", "WarmUpBehaviours.Noted:.cctor ()"})
        EXPECT_FALSE(Compiled(name)) << name;

    FinishScriptWarmUp(cache);
    FinishScriptWarmUp(cache);
    mono_profiler_set_jit_done_callback(profiler, nullptr);
    for (const char* name : {"WarmUpBehaviours.Initialized:Touch ()", "WarmUpBehaviours.Reader:Read ()"})
    {
        EXPECT_TRUE(Compiled(name)) << name;
        EXPECT_FALSE(CompiledOffTheTestThread(name)) << name;
    }
    for (const auto& [className, methodName] : {std::pair{"Initialized", "RanOnceOnThisThread"}, std::pair{"Noted", "RanOnThisThread"}})
        EXPECT_TRUE(InvokeStatic(launching.image, className, methodName)) << className;
}
}  // namespace

TEST(ScriptWarmUp, AScriptReadOnTheLoadingThreadLeavesStaticInitializersToTheMainThread)
{
    ExpectPassesInAFreshStart(&ExpectStaticInitializersLeftToTheMainThread);
}

namespace
{
// A script's warm-up on the main thread compiles a method whose static initializer loads an
// asset, which takes the persistent manager's lock; the loading thread holds that lock as it reads
// a script, whose warm-up takes the warm-up's. The initializer runs once the loading thread holds
// the lock, and the loading thread reads its script once the initializer runs: both finish, the
// initializer having run on the main thread.
void ExpectAnInitializerLoadingAnAssetBesideTheLoadingThreadsRead()
{
    // A deadlock ends this run with a failure rather than hanging it.
    std::mutex finishing;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(finishing);
        if (!finished.wait_for(hold, std::chrono::seconds(60), [&] { return done; }))
        {
            std::fprintf(stderr, "The main thread's warm-up and the loading thread's read deadlocked\n");
            std::fflush(nullptr);
            std::_Exit(2);
        }
    });
    // A lambda: a failed assertion leaves it, and the watchdog is still stopped.
    [&] {
        TestLogCapture log;
        LaunchingScriptSetUp launching;
        ASSERT_NE(launching.image, nullptr);
        // As the player's start: the built-in resources' table and their internal calls.
        InitBuiltinResources();
        RegisterResourcesInternalCalls();
        ASSERT_TRUE(InvokeStatic(launching.image, "LoadingLatch", "Make"));
        ScriptingMethod update;
        MonoScriptCache warmed;
        SetUpdateScript(launching.image, "WarmUpBehaviours", "AssetLoadingScript", update, warmed);
        ASSERT_NE(update.monoMethod, nullptr);
        MonoClass* read = mono_class_from_name(launching.image, "WarmUpBehaviours", "FurtherBehaviour");
        ASSERT_NE(read, nullptr);
        MonoScript* readAsset = FindOrCreateScriptForClass(read);
        ASSERT_NE(readAsset, nullptr);
        // The stored form of the script the loading thread reads.
        DynamicArray<UInt8> stored(kMemSerializationTemp);
        WriteObjectToVector(*readAsset, stored, 0);
        MonoDomain* domain = mono_domain_get();
        MonoScript* readOnTheLoadingThread = nullptr;
        std::thread loading([&] {
            MonoThread* attached = AttachThreadToRuntime(domain);
            InvokeStatic(launching.image, "LoadingLatch", "WaitForTheInitializer");
            GetPersistentManager().Lock();
            InvokeStatic(launching.image, "LoadingLatch", "HoldingTheLoadingLock");
            // As the loading thread reads a script asset: made, read and awoken there.
            auto* script = static_cast<MonoScript*>(
                Object::CreateInstanceOfClass(MonoScript::kClassID, 910040, kMemBaseObject, kCreateObjectFromNonMainThread));
            ReadObjectFromVector(*script, stored, 0);
            script->AwakeOnLoadingThread();
            readOnTheLoadingThread = script;
            GetPersistentManager().Unlock();
            mono_thread_detach(attached);
        });
        WarmUpScript(warmed);
        loading.join();
        ASSERT_NE(readOnTheLoadingThread, nullptr);
        EXPECT_EQ(readOnTheLoadingThread->GetClass(), read);
        // The initializer ran, on this thread (its load answered: the built-in file is absent here).
        EXPECT_TRUE(InvokeStatic(launching.image, "AssetLoader", "LoadedOnThisThread"));
        EXPECT_TRUE(log.Contains("Shadow-ScreenBlur.shader"));
        DeleteObject(readOnTheLoadingThread);
    }();
    {
        std::lock_guard<std::mutex> hold(finishing);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}
}  // namespace

TEST(ScriptWarmUp, AnInitializerLoadingAnAssetOnTheMainThreadFinishesBesideTheLoadingThreadsRead)
{
    ExpectPassesInAFreshStart(&ExpectAnInitializerLoadingAnAssetBesideTheLoadingThreadsRead);
}

namespace
{
// A copy of a script asset made at run time (Object.Instantiate of one) is made at run time as its
// original: its awake, inside the frame of the copy, compiles nothing of its class ahead.
void ExpectACopyOfAScriptMadeAtRunTimeLeftUnwarmed()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    MonoClass* klass = mono_class_from_name(launching.image, "WarmUpBehaviours", "LateLaunchingScript");
    ASSERT_NE(klass, nullptr);
    MonoScript* asset = FindOrCreateScriptForClass(klass);
    ASSERT_NE(asset, nullptr);
    MonoProfilerHandle profiler = RecordCompilesFromHere();
    Object* copy = CloneObject(*asset);
    FinishBackgroundWarmUps();
    mono_profiler_set_jit_done_callback(profiler, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<MonoScript*>(copy)->GetClass(), klass);
    for (const char* name : {"WarmUpBehaviours.LateLaunchingScript:Update ()", "WarmUpBehaviours.LateBehaviour:Launch ()"})
        EXPECT_FALSE(Compiled(name)) << name;
    DeleteObject(copy);
}
}  // namespace

TEST(ScriptWarmUp, ACopyOfAScriptMadeAtRunTimeIsLeftUnwarmedAsItsOriginal)
{
    ExpectPassesInAFreshStart(&ExpectACopyOfAScriptMadeAtRunTimeLeftUnwarmed);
}

namespace
{
// Once stopped (the runtime going), the warm-up thread is not started again: a script loaded
// later still has its own warm-up, the behaviours it calls into are left to their first call.
void ExpectNoBackgroundWarmUpAfterTheStop()
{
    LaunchingScriptSetUp launching;
    ASSERT_TRUE(launching.Loaded());
    ScriptingMethod lateUpdate;
    MonoScriptCache late;
    SetUpdateScript(launching.image, "WarmUpBehaviours", "LateLaunchingScript", lateUpdate, late);
    ASSERT_NE(lateUpdate.monoMethod, nullptr);
    WarmUpScript(launching.cache);
    StopBackgroundWarmUps();
    MonoProfilerHandle profiler = RecordCompilesFromHere();
    WarmUpScript(late);
    FinishBackgroundWarmUps();
    mono_profiler_set_jit_done_callback(profiler, nullptr);
    EXPECT_TRUE(Compiled("WarmUpBehaviours.LateLaunchingScript:Update ()"));
    EXPECT_TRUE(Compiled("WarmUpBehaviours.LateBehaviour:Launch ()"));
    EXPECT_FALSE(Compiled("WarmUpBehaviours.LateBehaviour:Awake ()"));
}
}  // namespace

TEST(ScriptWarmUp, NoBehaviourIsWarmedOnItsOwnThreadOnceTheWarmUpsAreStopped)
{
    ExpectPassesInAFreshStart(&ExpectNoBackgroundWarmUpAfterTheStop);
}

namespace
{
// A process that can start no more threads (its memory or its thread count used up): the
// behaviours the scripts call into are left to their first calls, which is said once, and neither
// the wait for the warm-ups nor their stop hangs.
void ExpectNoThreadToBeHadLeavesTheBehavioursToTheirFirstCalls()
{
    LaunchingScriptSetUp launching;
    ASSERT_TRUE(launching.Loaded());
    ScriptingMethod lateUpdate;
    MonoScriptCache late;
    SetUpdateScript(launching.image, "WarmUpBehaviours", "LateLaunchingScript", lateUpdate, late);
    ASSERT_NE(lateUpdate.monoMethod, nullptr);
    // A default stack larger than the address space: no thread can start.
    pthread_attr_t usual, unstartable;
    ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
    ASSERT_EQ(pthread_attr_init(&unstartable), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&unstartable, size_t(1) << 48), 0);
    ASSERT_EQ(pthread_setattr_default_np(&unstartable), 0);
    TestLogCapture log;
    MonoProfilerHandle profiler = RecordCompilesFromHere();
    WarmUpScript(launching.cache);
    WarmUpScript(late);
    EXPECT_EQ(pthread_setattr_default_np(&usual), 0);
    FinishBackgroundWarmUps();
    StopBackgroundWarmUps();
    mono_profiler_set_jit_done_callback(profiler, nullptr);
    EXPECT_TRUE(Compiled("WarmUpBehaviours.LaunchingScript:Update ()"));
    EXPECT_TRUE(Compiled("WarmUpBehaviours.LateLaunchingScript:Update ()"));
    EXPECT_FALSE(Compiled("WarmUpBehaviours.LaunchedBehaviour:Awake ()"));
    EXPECT_FALSE(Compiled("WarmUpBehaviours.LateBehaviour:Awake ()"));
    EXPECT_EQ(log.Count("could not start its thread"), 1);
    pthread_attr_destroy(&unstartable);
    pthread_attr_destroy(&usual);
}
}  // namespace

TEST(ScriptWarmUp, WithNoThreadToBeHadTheBehavioursAreLeftToTheirFirstCalls)
{
    ExpectPassesInAFreshStart(&ExpectNoThreadToBeHadLeavesTheBehavioursToTheirFirstCalls);
}

namespace
{
// A script asset the loading thread reads is not found by the main thread's lookups, which walk
// the script assets alive beside its reading, until it is integrated; from then on it is.
void ExpectAScriptReadOnTheLoadingThreadFoundOnceIntegrated()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    MonoClass* klass = mono_class_from_name(launching.image, "WarmUpBehaviours", "FurtherBehaviour");
    ASSERT_NE(klass, nullptr);
    const std::string assemblyName = mono_image_get_name(launching.image);
    MonoDomain* domain = mono_domain_get();
    MonoScript* read = nullptr;
    std::atomic<bool> readDone{false};
    std::latch bothReady(2);
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        bothReady.arrive_and_wait();
        // As the loading thread makes what it reads, by the file's instance ID.
        read = static_cast<MonoScript*>(
            Object::CreateInstanceOfClass(MonoScript::kClassID, 910002, kMemBaseObject, kCreateObjectFromNonMainThread));
        read->Init("FurtherBehaviour", "WarmUpBehaviours", assemblyName);
        read->AwakeOnLoadingThread();
        readDone.store(true, std::memory_order_release);
        mono_thread_detach(attached);
    });
    bothReady.arrive_and_wait();
    while (!readDone.load(std::memory_order_acquire))
        ASSERT_EQ(FindScriptForClass(klass), nullptr);
    loading.join();
    EXPECT_EQ(FindScriptForClass(klass), nullptr);

    AwakeFromLoadQueue integration(kMemSerializationTemp);
    integration.Add(*read);
    integration.RegisterObjectsInIDMap();
    integration.AwakeAll(kDidLoadThreaded);
    EXPECT_EQ(FindScriptForClass(klass), read);
    EXPECT_EQ(FindScriptByClassName("FurtherBehaviour"), read);
    EXPECT_EQ(read->GetClass(), klass);
    DeleteObject(read);
    EXPECT_EQ(FindScriptForClass(klass), nullptr);
}
}  // namespace

TEST(ScriptingRegistries, AScriptReadOnTheLoadingThreadIsFoundByLookupsOnceIntegrated)
{
    ExpectPassesInAFreshStart(&ExpectAScriptReadOnTheLoadingThreadFoundOnceIntegrated);
}

namespace
{
// The loading thread builds the caches of the scripts it reads while the main thread adds
// behaviours by class, which builds theirs: both walk the same engine classes up the chain and
// find the same parameter classes, through one method registry and one class registry.
void ExpectScriptCachesBuiltOnTheLoadingAndMainThreadsAtOnce()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    const char* const classNames[] = {"LaunchingScript", "LaunchedBehaviour", "FurtherBehaviour",
                                      "InitializingScript", "LateLaunchingScript", "LateBehaviour"};
    const std::string assemblyName = mono_image_get_name(launching.image);
    MonoDomain* domain = mono_domain_get();
    std::vector<MonoScript*> read;
    std::latch bothReady(2);
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        bothReady.arrive_and_wait();
        int instanceID = 910000;
        for (const char* className : classNames)
        {
            // As the loading thread makes what it reads, by the file's instance ID: out of the ID
            // map until integrated.
            instanceID += 2;
            auto* script = static_cast<MonoScript*>(Object::CreateInstanceOfClass(
                MonoScript::kClassID, instanceID, kMemBaseObject, kCreateObjectFromNonMainThread));
            script->Init(className, "WarmUpBehaviours", assemblyName);
            script->AwakeOnLoadingThread();
            read.push_back(script);
        }
        mono_thread_detach(attached);
    });
    std::vector<MonoScript*> added;
    bothReady.arrive_and_wait();
    for (const char* className : classNames)
        added.push_back(FindOrCreateScriptForClass(mono_class_from_name(launching.image, "WarmUpBehaviours", className)));
    loading.join();

    for (size_t index = 0; index < added.size(); ++index)
    {
        ASSERT_NE(added[index], nullptr) << classNames[index];
        const MonoScriptCache* mine = added[index]->GetScriptCache();
        const MonoScriptCache* theirs = read[index]->GetScriptCache();
        ASSERT_NE(mine, nullptr) << classNames[index];
        ASSERT_NE(theirs, nullptr) << classNames[index];
        EXPECT_EQ(mine->klass, theirs->klass) << classNames[index];
        EXPECT_EQ(mine->scriptType, kScriptTypeMonoBehaviourDerived) << classNames[index];
        EXPECT_EQ(theirs->scriptType, kScriptTypeMonoBehaviourDerived) << classNames[index];
        // One record a runtime method, whichever thread made it.
        EXPECT_EQ(mine->methodsByName, theirs->methodsByName) << classNames[index];
        EXPECT_EQ(mine->methods, theirs->methods) << classNames[index];
    }
    EXPECT_NE(added[0]->GetScriptCache()->methods[kUpdate], nullptr);
}
}  // namespace

TEST(ScriptingRegistries, CachesBuiltOnTheLoadingAndMainThreadsAtOnceShareOneRecordAMethod)
{
    ExpectPassesInAFreshStart(&ExpectScriptCachesBuiltOnTheLoadingAndMainThreadsAtOnce);
}

namespace
{
// The loading thread runs the constructor of an object it makes for a field it reads while the
// main thread makes one of the same class: the first call on each thread, through one record of
// the constructor, makes the thunk or takes the one the other made (a record of its own each round).
void ExpectAConstructorsFirstCallsOnTwoThreadsAtOnce()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    MonoClass* klass = mono_class_from_name(launching.image, "WarmUpBehaviours", "Made");
    ASSERT_NE(klass, nullptr);
    MonoClassField* constructed = mono_class_get_field_from_name(klass, "constructed");
    MonoMethod* constructor = mono_class_get_method_from_name(klass, ".ctor", 0);
    ASSERT_NE(constructed, nullptr);
    ASSERT_NE(constructor, nullptr);
    MonoDomain* domain = mono_domain_get();
    constexpr int kRounds = 64;
    std::vector<ScriptingMethod> records(kRounds);
    for (ScriptingMethod& record : records)
    {
        record.monoMethod = constructor;
        record.isInstance = true;
    }
    auto construct = [&](ScriptingMethod& record) {
        MonoObject* object = mono_object_new(domain, klass);
        ScriptingInvocationNoArgs invocation(&record);
        invocation.target = object;
        invocation.Invoke();
        bool made = false;
        mono_field_get_value(object, constructed, &made);
        return made && invocation.exception == nullptr;
    };
    std::barrier bothReady(2);
    int madeThere = 0;
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        for (ScriptingMethod& record : records)
        {
            bothReady.arrive_and_wait();
            madeThere += construct(record) ? 1 : 0;
        }
        mono_thread_detach(attached);
    });
    int madeHere = 0;
    for (ScriptingMethod& record : records)
    {
        bothReady.arrive_and_wait();
        madeHere += construct(record) ? 1 : 0;
    }
    loading.join();
    EXPECT_EQ(madeHere, kRounds);
    EXPECT_EQ(madeThere, kRounds);
    EXPECT_NE(records[0].GetNoArgsThunk(), nullptr);
}
}  // namespace

TEST(ScriptingRegistries, AConstructorsFirstCallsOnTheLoadingAndMainThreadsAtOnceShareItsThunk)
{
    ExpectPassesInAFreshStart(&ExpectAConstructorsFirstCallsOnTwoThreadsAtOnce);
}

namespace
{
// One method's record asked at once on four threads whether it carries an attribute class, two
// about the remote-call attribute it carries and two about one it does not: each answer is the
// asked class's own.
void ExpectTwoAttributesAskedAtOnceEachAnsweredForItself()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    MonoClass* remote = mono_class_from_name(launching.image, "WarmUpBehaviours", "RemoteCalled");
    MonoClass* carried = mono_class_from_name(launching.manager->GetAssemblyImage(0), "KorvaEngine", "RPC");
    MonoClass* notCarried = mono_class_from_name(mono_get_corlib(), "System", "ObsoleteAttribute");
    ASSERT_NE(remote, nullptr);
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(notCarried, nullptr);
    ScriptingMethod* called = GetScriptingManager().GetMethodRegistry().GetMethod(remote, "Called", kScriptingMethodInstanceOnly);
    ASSERT_NE(called, nullptr);
    // A class and its answer kept apart crossed now and then: many asks.
    constexpr int kAsks = 100000;
    MonoDomain* domain = mono_domain_get();
    std::latch allReady(4);
    std::atomic<int> wrong[2] = {0, 0};
    auto ask = [&](MonoClass* attribute, bool carries, std::atomic<int>& wrongAnswers) {
        MonoThread* attached = AttachThreadToRuntime(domain);
        allReady.arrive_and_wait();
        int found = 0;
        for (int asked = 0; asked < kAsks; ++asked)
            found += called->CarriesAttribute(attribute) != carries ? 1 : 0;
        wrongAnswers += found;
        mono_thread_detach(attached);
    };
    std::vector<std::thread> askers;
    for (int index = 0; index < 4; ++index)
        askers.emplace_back(ask, index % 2 == 0 ? carried : notCarried, index % 2 == 0, std::ref(wrong[index % 2]));
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(wrong[0].load(), 0) << "asked whether it carries the remote-call attribute";
    EXPECT_EQ(wrong[1].load(), 0) << "asked whether it carries the other";
}
}  // namespace

TEST(ScriptingRegistries, AttributesAskedOfOneMethodOnSeveralThreadsAtOnceAreEachAnsweredForThemselves)
{
    ExpectPassesInAFreshStart(&ExpectTwoAttributesAskedAtOnceEachAnsweredForItself);
}

namespace
{
// The methods compiled since RecordCompilesFromHere, in order.
std::vector<std::string> CompiledSoFar()
{
    std::lock_guard<std::mutex> hold(CompiledNamesLock());
    return CompiledNames();
}

// A script's messages taking an object get their thunks from its warm-up, so that the first
// collision message, sent inside a physics step, waits for no compile: read on the loading
// thread, a script's thunks are made there; one whose methods are left to the main thread (its
// class has a static initializer) gets them as the main thread finishes its warm-up. Asking for
// a thunk afterwards compiles nothing, and the thunk calls the message.
void ExpectObjectMessageThunksMadeByTheWarmUp()
{
    LaunchingScriptSetUp launching;
    ASSERT_NE(launching.image, nullptr);
    MonoImage* engine = launching.manager->GetAssemblyImage(0);
    MonoClass* collisionClass = mono_class_from_name(engine, "KorvaEngine", "Collision");
    MonoClass* colliderClass = mono_class_from_name(engine, "KorvaEngine", "Collider");
    ASSERT_NE(collisionClass, nullptr);
    ASSERT_NE(colliderClass, nullptr);
    ScriptingMethodRegistry& registry = GetScriptingManager().GetMethodRegistry();
    const auto scriptOf = [&](const char* className, std::initializer_list<const char*> messages, MonoScriptCache& cache) {
        cache.klass = mono_class_from_name(launching.image, "WarmUpBehaviours", className);
        ASSERT_NE(cache.klass, nullptr) << className;
        for (const char* name : messages)
        {
            cache.methods.push_back(registry.GetMethod(cache.klass, name, kScriptingMethodInstanceOnly));
            ASSERT_NE(cache.methods.back(), nullptr) << className << "." << name;
        }
    };
    MonoScriptCache touched;
    MonoScriptCache initialized;
    scriptOf("TouchedScript", {"OnCollisionEnter", "OnTriggerEnter", "OnApplicationPause"}, touched);
    scriptOf("InitializedTouchedScript", {"OnCollisionEnter"}, initialized);
    if (::testing::Test::HasFatalFailure())
        return;

    MonoProfilerHandle profiler = RecordCompilesFromHere();
    MonoDomain* domain = mono_domain_get();
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        WarmUpScript(touched);
        WarmUpScript(initialized);
        mono_thread_detach(attached);
    });
    loading.join();
    const std::string touchedThunk = "(wrapper native-to-managed) WarmUpBehaviours.TouchedScript:OnCollisionEnter "
                                     "(WarmUpBehaviours.TouchedScript,KorvaEngine.Collision,System.Exception&)";
    const std::string initializedThunk = "(wrapper native-to-managed) WarmUpBehaviours.InitializedTouchedScript:OnCollisionEnter "
                                         "(WarmUpBehaviours.InitializedTouchedScript,KorvaEngine.Collision,System.Exception&)";
    EXPECT_TRUE(CompiledOffTheTestThread(touchedThunk));
    EXPECT_FALSE(Compiled(initializedThunk)) << "before its class's initializer ran";
    FinishScriptWarmUp(initialized);
    EXPECT_TRUE(Compiled(initializedThunk));
    EXPECT_FALSE(CompiledOffTheTestThread(initializedThunk));
    const size_t warmed = CompiledSoFar().size();

    struct Expected
    {
        const ScriptingMethod* method;
        MonoClass* parameterClass;
    };
    for (const Expected& expected : {Expected{touched.methods[0], collisionClass}, Expected{touched.methods[1], colliderClass},
                                     Expected{touched.methods[2], nullptr}, Expected{initialized.methods[0], collisionClass}})
    {
        MonoClass* parameterClass = reinterpret_cast<MonoClass*>(1);
        const ScriptingMethod::ObjectArgThunk thunk = expected.method->GetObjectArgThunk(&parameterClass);
        EXPECT_EQ(thunk != nullptr, expected.parameterClass != nullptr) << expected.method->GetName();
        EXPECT_EQ(parameterClass, expected.parameterClass) << expected.method->GetName();
    }
    const std::vector<std::string> compiled = CompiledSoFar();
    mono_profiler_set_jit_done_callback(profiler, nullptr);
    for (size_t i = warmed; i < compiled.size(); ++i)
        ADD_FAILURE() << "compiled as a thunk was asked for: " << compiled[i];

    for (MonoScriptCache* cache : {&touched, &initialized})
    {
        MonoObject* script = mono_object_new(domain, cache->klass);
        MonoObject* collision = mono_object_new(domain, collisionClass);
        MonoClass* parameterClass = nullptr;
        MonoException* raised = nullptr;
        cache->methods[0]->GetObjectArgThunk(&parameterClass)(script, collision, &raised);
        int touches = 0;
        mono_field_get_value(script, mono_class_get_field_from_name(cache->klass, "touches"), &touches);
        EXPECT_EQ(raised, nullptr);
        EXPECT_EQ(touches, 1) << mono_class_get_name(cache->klass);
    }
}
}  // namespace

TEST(ScriptWarmUp, MessagesTakingAnObjectHaveTheirThunksMadeWithTheWarmUp)
{
    ExpectPassesInAFreshStart(&ExpectObjectMessageThunksMadeByTheWarmUp);
}
