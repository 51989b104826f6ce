/*
 * Opens asset bundles from memory and from disk and checks what they contain, when they are
 * refused and what is left registered afterwards. The memory path makes a request, queues it if
 * needed and pumps the preload manager until it is done; the disk path is one direct call. Both
 * fixtures remember the bundles they open by instance ID, so TearDown can unload those a test left
 * open. This matters between tests because files are registered by name in a shared persistent
 * manager, and a name still in use makes the next opening fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Runs the preload manager until the request is done (a guard of about 20 s against a hang).
bool Complete(AssetBundleCreateRequest* request)
{
    // The state is tested before the first update, so a request that finished without being queued
    // returns at once. The queue moves on when Update is called, hence the call in each pass.
    for (int i = 0; i < 20000 && !request->IsDone(); ++i)
    {
        GetPreloadManager().Update();
        Thread::Sleep(0.001);
    }
    // Asked again after the loop, so running out of passes gives false and fails the caller's
    // check.
    return request->IsDone();
}

// Owns what a test opens: the requests as references to release, the bundles as instance IDs,
// because a test may unload a bundle itself and a stored pointer would then dangle.
class AssetBundleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (AssetBundleCreateRequest* request : requests)
            request->Release();
        for (int bundleID : bundles)
        {
            // A bundle the test has already unloaded is no longer found by its ID and is skipped.
            // The others go together with the objects loaded from them.
            if (Object* object = Object::IDToPointer(bundleID))
                UnloadAssetBundleFile(static_cast<AssetBundle*>(object), true);
        }
        // The preload manager started its thread for the requests; the next test gets a new one.
        DestroyPreloadManager();
    }

    // Opens a bundle from bytes through a request and waits for it. Returns null when the bundle
    // is refused; a request counts as done with full progress in that case too.
    AssetBundle* Open(const std::vector<uint8_t>& web, bool skipChecks = false)
    {
        AssetBundleCreateRequest* request = new AssetBundleCreateRequest(web.data(), web.size());
        requests.push_back(request);
        // Has to be set before the request is queued, because the checks belong to the work that
        // starts there.
        if (skipChecks)
            request->DisableCompatibilityChecks();
        // A request may turn out not to need the queue. It is then expected to be done already,
        // which the wait below confirms.
        if (request->Queued())
            GetPreloadManager().AddToQueue(request);
        EXPECT_TRUE(Complete(request));
        EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
        // The request stays referenced until TearDown, so the bundle is read from it while it is
        // certainly alive.
        AssetBundle* bundle = request->GetAssetBundle();
        if (bundle != nullptr)
            bundles.push_back(bundle->GetInstanceID());
        return bundle;
    }

    static std::string ToLowerForTestName(const std::string& name) { return ToLower(name); }

    std::vector<AssetBundleCreateRequest*> requests;
    std::vector<int> bundles;
};
}

TEST_F(AssetBundleTest, OpensFromMemoryAndLoadsAssetsByNameAndClass)
{
    const std::vector<uint8_t> file = WriteBundleFile({{"Greeting", "hello lane"}, {"Pins", "ten"}}, true);
    for (bool compressed : {true, false})
    {
        AssetBundle* bundle = Open(WrapInWebStream("CAB-greeting", file, compressed));
        ASSERT_NE(bundle, nullptr) << compressed;
        // Names are stored in lower case and the lookup ignores case, so GREETING, Greeting and
        // greeting all reach the same entry.
        EXPECT_TRUE(bundle->Contains("GREETING"));
        EXPECT_FALSE(bundle->Contains("missing"));
        Object* loaded = bundle->LoadAsset("Greeting", TextAsset::kClassID);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(static_cast<TextAsset*>(loaded)->GetScript(), "hello lane");
        // Asking again returns the object that is already loaded, not a second copy.
        EXPECT_EQ(bundle->LoadAsset("greeting", TextAsset::kClassID), loaded);
        // The name exists but its asset is not of the requested class, which gives null just like
        // an unknown name.
        EXPECT_EQ(bundle->LoadAsset("greeting", GameObject::kClassID), nullptr);
        EXPECT_EQ(bundle->GetMainAsset(), loaded);
        EXPECT_EQ(bundle->LoadAllAssets(TextAsset::kClassID).size(), 2u);
        // The ID is taken while the object lives, since the pointer may not be used after the
        // unload.
        const int textID = loaded->GetInstanceID();
        // Unloading also frees the file name, without which the second pass would be refused for
        // opening the same file again.
        UnloadAssetBundleFile(bundle, true);
        EXPECT_EQ(Object::IDToPointer(textID), nullptr);
    }
}

// A game object entry is taken as itself when it is of the class and, independently, as its
// first component of the class: loading all takes both, loading one the object.
TEST_F(AssetBundleTest, LoadingAllTakesAGameObjectAndItsComponentOfTheClass)
{
    // This bundle is filled by hand and comes from no file, so the test deletes it directly and
    // does not record it for TearDown.
    AssetBundle* bundle = static_cast<AssetBundle*>(
        Object::CreateInstanceOfClass(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    GameObject& pin = CreateGameObject("Pin", {"Transform"});
    TextAsset* text = static_cast<TextAsset*>(
        Object::CreateInstanceOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    AssetInfo pinEntry;
    pinEntry.asset = &pin;
    AssetInfo textEntry;
    textEntry.asset = text;
    bundle->m_Container.emplace("pin", pinEntry);
    bundle->m_Container.emplace("score", textEntry);
    Object* transform = pin.QueryComponentByClassID(Transform::kClassID);
    ASSERT_NE(transform, nullptr);

    // The result follows the entries, pin before score, and puts the game object ahead of its
    // component. Asking for one class drops whatever does not match, so Transform leaves just the
    // component.
    EXPECT_EQ(bundle->LoadAllAssets(Object::kClassID), (std::vector<Object*>{&pin, transform, text}));
    EXPECT_EQ(bundle->LoadAllAssets(Transform::kClassID), (std::vector<Object*>{transform}));
    EXPECT_EQ(bundle->LoadAllAssets(GameObject::kClassID), (std::vector<Object*>{&pin}));
    // Both the game object and its Transform are of class Object. Loading one asset picks the game
    // object, while the request for Transform falls through to the component.
    EXPECT_EQ(bundle->LoadAsset("pin", Object::kClassID), &pin);
    EXPECT_EQ(bundle->LoadAsset("pin", Transform::kClassID), transform);

    DestroyObjectImmediate(&pin);
    DeleteObject(text);
    DeleteObject(bundle);
}

TEST_F(AssetBundleTest, TheSameFilesOpenOnceAtATime)
{
    const std::vector<uint8_t> web = WrapInWebStream("CAB-once", WriteBundleFile({{"A", "first"}}, true), true);
    AssetBundle* first = Open(web);
    ASSERT_NE(first, nullptr);
    {
        TestLogCapture log;
        EXPECT_EQ(Open(web), nullptr);
        // A bundle opened from memory has no path, so the message names it '<unknown>'.
        EXPECT_TRUE(log.Contains("The asset bundle '<unknown>' can't be loaded because another asset bundle with the "
                                 "same files are already loaded"));
    }
    // The first stays usable; once it is unloaded (keeping its objects) the bytes open again.
    Object* kept = first->LoadAsset("a", TextAsset::kClassID);
    ASSERT_NE(kept, nullptr);
    // Passing false closes the files but leaves loaded objects alive. The text keeps its content
    // without the bundle behind it.
    UnloadAssetBundleFile(first, false);
    EXPECT_NE(Object::IDToPointer(kept->GetInstanceID()), nullptr);
    EXPECT_EQ(static_cast<TextAsset*>(kept)->GetScript(), "first");
    EXPECT_NE(Open(web), nullptr);
    // No bundle is responsible for this object any more, so the test deletes it itself.
    DeleteObject(kept);
}

TEST_F(AssetBundleTest, RefusedBundles)
{
    // One refused input with the part of the log message that identifies the reason.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> web;
        const char* error;
    };
    const std::vector<uint8_t> file = WriteBundleFile({{"A", "x"}}, true);
    std::vector<uint8_t> incomplete = WrapInWebStream("CAB-cut", file, true);
    // Twenty bytes are too few for a complete header, so the request ends as incomplete instead of
    // waiting for more data.
    incomplete.resize(20);
    const Case cases[] = {
        {"wrong file name", WrapInWebStream("level0", file, true), "The korva3d file is not a valid asset bundle."},
        {"no bundle object", WrapInWebStream("CAB-nobundle", WriteBundleFile({{"A", "x"}}, false), true),
         "could not be loaded because it is not compatible with this newer version of the Korva runtime"},
        {"written without runtime compatibility", WrapInWebStream("CAB-old", WriteBundleFile({{"A", "x"}}, true, 0), false),
         "could not be loaded because it is not compatible with this newer version of the Korva runtime"},
        {"cut header", incomplete, "Asset bundle is incomplete"},
        {"not a web stream", std::vector<uint8_t>{'h', 'i', 0, 0, 0}, "Error parsing asset bundle"},
    };
    for (const Case& c : cases)
    {
        // Each case captures its own log, so a message from an earlier case cannot satisfy a later
        // one.
        TestLogCapture log;
        EXPECT_EQ(Open(c.web), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name;
    }
    // Without checks a file holding no bundle object opens with a bundle made for it.
    AssetBundle* made = Open(WrapInWebStream("CAB-nobundle2", WriteBundleFile({{"A", "x"}}, false), true), true);
    ASSERT_NE(made, nullptr);
    // The replacement bundle has an empty container, so the text in the file cannot be found by
    // name.
    EXPECT_FALSE(made->Contains("a"));
}

TEST_F(AssetBundleTest, AScriptIsComparedOnlyWithTheLoadedScriptOfTheSameNameNamespaceAndAssembly)
{
    // Two loaded scripts, both of hash 0: one in a namespace, one without.
    std::vector<MonoScript*> scripts;
    // The second script has an empty namespace, so the cases can tell a missing namespace from a
    // different one.
    for (const auto& [name, nameSpace] : {std::pair<const char*, const char*>{"Lane", "Bowling"}, {"Pin", ""}})
    {
        MonoScript* script = static_cast<MonoScript*>(
            Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Init(name, nameSpace, "Game.dll");
        scripts.push_back(script);
    }
    // An entry as a bundle would record it (class, namespace, assembly, hash) and whether the
    // check should accept it.
    struct Case
    {
        AssetBundleScriptInfo entry;
        bool compatible;
    };
    // The first entry matches a loaded script in all three names, so its hash 7 is compared with 0
    // and refused. The third differs in the namespace, finds no script to compare with, and passes
    // despite its 7.
    const Case cases[] = {
        {{"Lane", "Bowling", "Game.dll", 7}, false},
        {{"Lane", "Bowling", "Game.dll", 0}, true},
        {{"Lane", "", "Game.dll", 7}, true},
        {{"Lane", "Bowling", "Other.dll", 7}, true},
        {{"Pin", "", "Game.dll", 7}, false},
        {{"Pin", "", "Other.dll", 7}, true},
        {{"Pin", "Bowling", "Game.dll", 7}, true},
    };
    for (const Case& c : cases)
    {
        const std::string label = c.entry.nameSpace + "." + c.entry.className + " in " + c.entry.assemblyName;
        AssetBundle* bundle = NewResetObject<AssetBundle>();
        bundle->m_ScriptCompatibility.push_back(c.entry);
        TestLogCapture log;
        std::string error;
        EXPECT_EQ(CheckAssetBundleCompatibility(*bundle, "lanes", error), c.compatible) << label;
        if (!c.compatible)
        {
            // The message joins namespace and class with a dot, giving Bowling.Lane, and leaves
            // the dot out for Pin, which has no namespace.
            const std::string full = c.entry.nameSpace.empty() ? c.entry.className : c.entry.nameSpace + "." + c.entry.className;
            EXPECT_TRUE(log.Contains("AssetBundle loading failed because the " + full +
                                     " script serialization hash does not match. Supported: 00000000, loading: 00000007"))
                << label;
            // The script and its hashes go to the log, while the caller receives a general message
            // naming the bundle. Both texts are checked because they leave by different ways.
            EXPECT_EQ(error, "The asset bundle 'lanes' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.")
                << label;
        }
        DeleteObject(bundle);
    }
    // The check looks at every loaded script, so these are removed before another test opens a
    // bundle.
    for (MonoScript* script : scripts)
        DeleteObject(script);
}

TEST_F(AssetBundleTest, UnloadingABundleWithoutSourceIsReported)
{
    AssetBundle* loose = NewResetObject<AssetBundle>();
    TestLogCapture log;
    // The call reports the missing source and leaves the object alone, so the test still has to
    // delete it.
    UnloadAssetBundleFile(loose, true);
    EXPECT_TRUE(log.Contains("Resource file has already been unloaded."));
    DeleteObject(loose);
}

TEST(AssetBundle, AFileAtAnUnalignedPlaceInMemoryReads)
{
    // Files inside a bundle start wherever its directory puts them.
    const std::vector<uint8_t> file = WriteBundleFile({{"Greeting", "hello lane"}, {"Pins", "ten"}}, true);
    std::vector<uint8_t> block(102400, 0);
    // The file starts 10 bytes into the block, so values aligned within the file lie at unaligned
    // addresses in memory.
    std::copy(file.begin(), file.end(), block.begin() + 10);
    UInt8* blocks[] = {block.data()};
    PersistentManager& persistent = GetPersistentManager();
    // The range is given as start and end offsets within the blocks: from 10 to 10 plus the file's
    // size, not a start and a length.
    ASSERT_TRUE(persistent.LoadMemoryStream("CAB-unaligned", blocks, 10, 10 + file.size()));
    // The bundle object has identifier 1 in files from WriteBundleFile. Its class is checked
    // before the cast below.
    Object* bundle = InstanceIDToObject(persistent.GetInstanceIDFromPathAndFileID("CAB-unaligned", 1));
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->GetClassID(), AssetBundle::kClassID);
    EXPECT_TRUE(static_cast<AssetBundle*>(bundle)->Contains("pins"));
    std::set<int> loaded;
    // The IDs are collected first and the objects deleted afterwards, so deleting does not disturb
    // the listing. The stream is unloaded last, once its objects are gone.
    persistent.CollectLoadedObjectsOfPath("CAB-unaligned", loaded);
    for (int instanceID : loaded)
        DeleteObject(Object::IDToPointer(instanceID));
    persistent.UnloadStream("CAB-unaligned");
}

namespace
{
// Bundle files on disk, in a folder of their own.
class AssetBundleFileTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-bundlefile");
        // mkdtemp writes the final name into the buffer it is given, so it needs the string's own
        // writable data, and the folder name is read after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // Bundles are closed first, since an uncompressed one is read from its file in place.
        // After that the folder can be removed.
        AssetBundleTest::TearDown();
        DeleteRecursive(folder);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path));
        return path;
    }

    // Opens a bundle from disk directly, with no request and no waiting, and records it so that
    // the inherited TearDown unloads it.
    AssetBundle* OpenFile(const std::string& path)
    {
        AssetBundle* bundle = CreateAssetBundleFromFile(path);
        if (bundle != nullptr)
            bundles.push_back(bundle->GetInstanceID());
        return bundle;
    }

    std::string folder;
};

// Packs several files into one uncompressed bundle, the form that can be opened from disk. The
// order of the list is kept, as one test depends on which name comes first.
std::vector<uint8_t> RawBundle(const std::vector<WebStreamFile>& files)
{
    WebStreamWriteOptions options;
    options.compressed = false;
    std::vector<uint8_t> web;
    std::string error;
    EXPECT_TRUE(WriteWebStream(files, options, web, error)) << error;
    return web;
}
}

TEST_F(AssetBundleFileTest, AnUncompressedBundleOpensInPlaceAndItsFilesGoWithIt)
{
    const std::string path = Write("pins.korva3d", RawBundle({{"CAB-file", WriteBundleFile({{"Pin", "on disk"}}, true)}}));
    AssetBundle* bundle = OpenFile(path);
    ASSERT_NE(bundle, nullptr);
    Object* pin = bundle->LoadAsset("PIN", TextAsset::kClassID);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(static_cast<TextAsset*>(pin)->GetScript(), "on disk");
    {
        TestLogCapture log;
        // The second opening is refused while the first bundle is open. The message names the path
        // here, as there is one.
        EXPECT_EQ(OpenFile(path), nullptr);
        EXPECT_TRUE(log.Contains("The asset bundle '" + path +
                                 "' can't be loaded because another asset bundle with the same files are already loaded."));
    }
    UnloadAssetBundleFile(bundle, true);
    // The inner file is registered under its own name, CAB-file, not under the path on disk, so
    // this is the name that must disappear.
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-file"));
    EXPECT_NE(OpenFile(path), nullptr) << "the files were unregistered with the bundle";
}

TEST_F(AssetBundleFileTest, FilesThatAreNoUncompressedBundleAreRefused)
{
    const std::vector<uint8_t> bundleFile = WriteBundleFile({{"Pin", "x"}}, true);
    std::vector<uint8_t> cut = RawBundle({{"CAB-cut", bundleFile}});
    // Thirty bytes end within the header, so reading fails before any directory entry is looked
    // at.
    cut.resize(30);
    // A directory whose entry reaches past the end of the file.
    std::vector<uint8_t> overlong = RawBundle({{"CAB-long", bundleFile}});
    // The header stays whole, but the last entry now claims 10 bytes more than the file has.
    overlong.resize(overlong.size() - 10);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;  // null: refused without a message
    };
    const Case cases[] = {
        {"compressed", WrapInWebStream("CAB-web", bundleFile, true),
         "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'KorvaRaw', got 'KorvaWeb'"},
        {"short", cut, "Error while reading asset bundle header!"},
        {"past the end", overlong, "Failed to parsed asset bundle header"},
        // Only the first name is tested here (a stream allows the second).
        {"second name", RawBundle({{"level0", bundleFile}, {"BuildPlayer-Lane", bundleFile}}),
         "The korva3d file is not a valid asset bundle."},
    };
    for (const Case& test : cases)
    {
        TestLogCapture log;
        // The case name doubles as the file name, which gives each case a file of its own in the
        // test's folder.
        EXPECT_EQ(OpenFile(Write(test.name, test.bytes)), nullptr) << test.name;
        EXPECT_TRUE(log.Contains(test.error)) << test.name;
    }
    TestLogCapture log;
    EXPECT_EQ(OpenFile(folder + "/missing"), nullptr);
    EXPECT_EQ(log.Size(), 0u) << "a file that cannot be opened is refused silently";
}

TEST_F(AssetBundleFileTest, AFailedOpeningLeavesNoFileRegistered)
{
    // The second file is no serialized file: the first must not stay registered.
    const std::vector<uint8_t> good = WriteBundleFile({{"Pin", "x"}}, true);
    // The first file is valid and gets registered before the second, four bytes long, fails. This
    // makes the opening undo a registration that had already succeeded.
    const std::string broken = Write("broken.korva3d", RawBundle({{"CAB-first", good}, {"CAB-second", {1, 2, 3, 4}}}));
    {
        TestLogCapture log;
        EXPECT_EQ(OpenFile(broken), nullptr);
        EXPECT_TRUE(log.Contains("can't be loaded because it was not built with the right version or build target."));
    }
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-first"));
    // Opening the good file again under the same inner name would be refused if the name were
    // still taken.
    EXPECT_NE(Open(WrapInWebStream("CAB-first", good, true)), nullptr) << "the name is free again";
}

TEST_F(AssetBundleTest, LoadAsyncQueuesOnlyWhatIsNotLoadedYet)
{
    AssetBundle* bundle = Open(WrapInWebStream("CAB-async", WriteBundleFile({{"Pin", "async"}}, true), true));
    ASSERT_NE(bundle, nullptr);
    // The writer gives every asset an empty preload range: nothing to queue.
    for (const char* name : {"missing", "pin", ""})
    {
        PreloadLevelOperation* operation = LoadAssetBundleAssetAsync(*bundle, name);
        EXPECT_TRUE(operation->IsDone()) << name;
        EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f) << name;
        // A count of 1 is the caller's own reference. A queue holding the operation would add
        // another.
        EXPECT_EQ(operation->GetRetainCount(), 1) << "never queued";
        operation->Release();
    }
    // With a range, the loading thread resolves it.
    auto range = bundle->FindEntries("pin");
    ASSERT_NE(range.first, range.second);
    const int pinID = range.first->second.asset.GetInstanceID();
    // The table has one element, so a range from 0 with size 5 must be cut to that one. Without
    // the cut the loading would read past the table's end.
    bundle->m_PreloadTable.push_back(range.first->second.asset);
    range.first->second.preloadIndex = 0;
    range.first->second.preloadSize = 5;  // clipped to the table
    PreloadLevelOperation* operation = LoadAssetBundleAssetAsync(*bundle, "Pin");
    // The operation is queued now and cannot finish before the preload manager is updated.
    EXPECT_FALSE(operation->IsDone());
    // Waits in the same way as Complete, with the same limit on the number of passes.
    for (int i = 0; i < 20000 && !operation->IsDone(); ++i)
    {
        GetPreloadManager().Update();
        Thread::Sleep(0.001);
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(Object::IDToPointer(pinID), nullptr) << "loaded by the operation";
    // Drops the caller's reference, which is separate from the one the queue needs while it works.
    operation->Release();
}
