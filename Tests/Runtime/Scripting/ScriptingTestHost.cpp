/*
 * Brings up the engine and the embedded scripting runtime for tests, without the player's own
 * start-up. The assemblies are copied into a temporary data folder and loaded through a
 * MonoManager, then the manager slots are filled and two frames are run. From then on time moves
 * only by what RunHostFrame is given. A failing step prints its name and ends the start with
 * false, keeping what was set up so far; the folder's path is handed out as soon as the folder
 * exists, so the caller can remove it even then.
 */
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Replaces the clock with a plain number, so a test's frame times don't depend on how fast the
// machine runs.
class SteppedTimeManager : public TimeManager
{
public:
    SteppedTimeManager(MemLabelId label, ObjectCreationMode mode) : TimeManager(label, mode) {}
    double realTime = 0.0;

protected:
    double GetRealTime() const override { return realTime; }
};

// Null until StartScriptingTestHost gets as far as the time manager. RunHostFrame needs it set.
SteppedTimeManager* gTime = nullptr;

bool Fail(const char* step)
{
    std::fprintf(stderr, "scripting test host: %s failed\n", step);
    return false;
}
}

bool StartScriptingTestHost(const std::vector<HostAssembly>& assemblies, std::string& dataFolder, const std::string& builtinResources)
{
    // mkdtemp writes the final name into the string it is given, so this has to be a writable
    // copy; afterwards it holds the folder's path.
    std::string pattern = TemporaryPattern("korva-scripting");
    if (mkdtemp(pattern.data()) == nullptr)
        return Fail("creating the data folder");
    dataFolder = pattern;
    const std::string managed = JoinPath(dataFolder, "Managed");
    if (!CreateDirectoryAtPath(managed))
        return Fail("creating Managed");
    // Slot 1 is never loaded in the player; it stays a name only.
    std::vector<std::string> assemblyNames;
    for (const HostAssembly& assembly : assemblies)
    {
        std::string bytes;
        if (!ReadStringFromFile(&bytes, assembly.sourcePath) ||
            !WriteBytesToFile(bytes.data(), int(bytes.size()), JoinPath(managed, assembly.fileName)))
            return Fail(("copying " + assembly.sourcePath).c_str());
        // The symbol file, when there is one, gives stack traces their files and lines.
        if (ReadStringFromFile(&bytes, assembly.sourcePath + ".mdb") &&
            !WriteBytesToFile(bytes.data(), int(bytes.size()), JoinPath(managed, assembly.fileName + ".mdb")))
            return Fail(("copying the symbols of " + assembly.sourcePath).c_str());
        assemblyNames.push_back(assembly.fileName);
        // Puts the editor's name right after the first assembly. Two assemblies, the engine and
        // the scripts, thus end up in slots 0 and 2.
        if (assemblyNames.size() == 1)
            assemblyNames.push_back("Editor.dll");
    }

    CreatePersistentManager();
    if (!builtinResources.empty())
    {
        if (!FileExists(builtinResources))
            return Fail(("finding the built-in resources " + builtinResources).c_str());
        GetPersistentManager().SetPathRemap("library/korva default resources", builtinResources);
    }
    InitializeEngine();
    InitializeEngineGraphics();
    // The player reads them with the tag manager from its main data file.
    RegisterDefaultTagsAndLayers();
    SetCurrentDirectoryString(dataFolder);
    SetRegisterEngineInternalCalls(&RegisterEngineInternalCalls);
    if (!InitializeScriptingRuntime({managed}, managed))
        return Fail("starting the scripting runtime");

    MonoManager* manager = static_cast<MonoManager*>(
        Object::CreateInstanceOfClass(MonoManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    manager->SetAssemblyNames(assemblyNames);
    manager->AwakeFromLoad(kDidLoadFromDisk);
    for (size_t slot = 0; slot < assemblyNames.size(); ++slot)
    {
        // The editor slot has a name but no file in Managed, so a missing image is an error only
        // for the other slots.
        if (slot != MonoManager::kEditorAssemblySlot && manager->GetAssemblyImage(int(slot)) == nullptr)
            return Fail(("loading " + assemblyNames[slot]).c_str());
    }

    // Built from its C++ type, as creating by class ID would give a plain TimeManager. The
    // instance ID is therefore allocated by hand.
    gTime = NewObjectWithLabel<SteppedTimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(gTime);
    gTime->ResetTime();
    SetManagerByIndex(kTimeManagerSlot, gTime);
    SetManagerByIndex(kDelayedCallManagerSlot,
                      Object::CreateInstanceOfClass(DelayedCallManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    SetManagerByIndex(kAnimationManagerSlot,
                      Object::CreateInstanceOfClass(AnimationManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    Object* physics = Object::CreateInstanceOfClass(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault);
    physics->ResetToDefaults();
    SetManagerByIndex(kPhysicsManagerSlot, physics);
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The reset frame and the one after it.
    RunHostFrame(0.0);
    RunHostFrame(0.0);
    return true;
}

void RunHostFrame(double seconds, bool render)
{
    // Time moves before the loop runs, so this very pass sees the new time. Zero seconds still
    // make a full pass.
    gTime->realTime += seconds;
    PlayerLoop(nullptr, render, nullptr);
}

void ResetHostTime()
{
    // The start may have failed before there was a time manager; then there is nothing to reset.
    if (gTime == nullptr)
        return;
    // Runs the same reset and two frames that end the start. `realTime` isn't set back and only
    // grows.
    gTime->ResetTime();
    RunHostFrame(0.0);
    RunHostFrame(0.0);
}

MonoObject* CallHostStatic(const char* assembly, const char* className, const char* methodName, void** arguments)
{
    MonoClass* klass = GetMonoManager().FindClassInAssembly(assembly, "", className);
    // A class that isn't found gives null, the same as a method without a result.
    return klass != nullptr ? CallStaticMethodInClass(klass, methodName, arguments) : nullptr;
}

std::string CallHostStaticString(const char* assembly, const char* className, const char* methodName)
{
    // The cast isn't checked, so the method called has to return a string or null.
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallHostStatic(assembly, className, methodName)));
}
