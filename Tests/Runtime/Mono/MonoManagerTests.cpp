#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <mono/metadata/appdomain.h>

#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TestLogCapture.h"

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
        char pattern[] = "/tmp/korva-mono-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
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
