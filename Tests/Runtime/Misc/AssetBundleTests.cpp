#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"

namespace
{
template <class T>
T* NewObject()
{
    T* object = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetToDefaults();
    return object;
}

// Runs the preload manager until the request is done (a guard of about 20 s against a hang).
bool Complete(AssetBundleCreateRequest* request)
{
    for (int i = 0; i < 20000 && !request->IsDone(); ++i)
    {
        GetPreloadManager().Update();
        Thread::Sleep(0.001);
    }
    return request->IsDone();
}

class AssetBundleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (AssetBundleCreateRequest* request : requests)
            request->Release();
        for (int bundleID : bundles)
        {
            if (Object* object = Object::IDToPointer(bundleID))
                UnloadAssetBundleFile(static_cast<AssetBundle*>(object), true);
        }
        // The preload manager started its thread for the requests; the next test gets a new one.
        DestroyPreloadManager();
    }

    AssetBundle* Open(const std::vector<uint8_t>& web, bool skipChecks = false)
    {
        AssetBundleCreateRequest* request = new AssetBundleCreateRequest(web.data(), web.size());
        requests.push_back(request);
        if (skipChecks)
            request->DisableCompatibilityChecks();
        if (request->Queued())
            GetPreloadManager().AddToQueue(request);
        EXPECT_TRUE(Complete(request));
        EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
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
        EXPECT_TRUE(bundle->Contains("GREETING"));
        EXPECT_FALSE(bundle->Contains("missing"));
        Object* loaded = bundle->LoadAsset("Greeting", TextAsset::kClassID);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(static_cast<TextAsset*>(loaded)->GetScript(), "hello lane");
        EXPECT_EQ(bundle->LoadAsset("greeting", TextAsset::kClassID), loaded);
        EXPECT_EQ(bundle->LoadAsset("greeting", GameObject::kClassID), nullptr);
        EXPECT_EQ(bundle->GetMainAsset(), loaded);
        EXPECT_EQ(bundle->LoadAllAssets(TextAsset::kClassID).size(), 2u);
        const int textID = loaded->GetInstanceID();
        UnloadAssetBundleFile(bundle, true);
        EXPECT_EQ(Object::IDToPointer(textID), nullptr);
    }
}

TEST_F(AssetBundleTest, TheSameFilesOpenOnceAtATime)
{
    const std::vector<uint8_t> web = WrapInWebStream("CAB-once", WriteBundleFile({{"A", "first"}}, true), true);
    AssetBundle* first = Open(web);
    ASSERT_NE(first, nullptr);
    {
        TestLogCapture log;
        EXPECT_EQ(Open(web), nullptr);
        EXPECT_TRUE(log.Contains("The asset bundle '<unknown>' can't be loaded because another asset bundle with the "
                                 "same files are already loaded"));
    }
    // The first stays usable; once it is unloaded (keeping its objects) the bytes open again.
    Object* kept = first->LoadAsset("a", TextAsset::kClassID);
    ASSERT_NE(kept, nullptr);
    UnloadAssetBundleFile(first, false);
    EXPECT_NE(Object::IDToPointer(kept->GetInstanceID()), nullptr);
    EXPECT_EQ(static_cast<TextAsset*>(kept)->GetScript(), "first");
    EXPECT_NE(Open(web), nullptr);
    DeleteObject(kept);
}

TEST_F(AssetBundleTest, RefusedBundles)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> web;
        const char* error;
    };
    const std::vector<uint8_t> file = WriteBundleFile({{"A", "x"}}, true);
    std::vector<uint8_t> incomplete = WrapInWebStream("CAB-cut", file, true);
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
        TestLogCapture log;
        EXPECT_EQ(Open(c.web), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name;
    }
    // Without checks a file holding no bundle object opens with a bundle made for it.
    AssetBundle* made = Open(WrapInWebStream("CAB-nobundle2", WriteBundleFile({{"A", "x"}}, false), true), true);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->Contains("a"));
}

TEST_F(AssetBundleTest, UnloadingABundleWithoutSourceIsReported)
{
    AssetBundle* loose = NewObject<AssetBundle>();
    TestLogCapture log;
    UnloadAssetBundleFile(loose, true);
    EXPECT_TRUE(log.Contains("Resource file has already been unloaded."));
    DeleteObject(loose);
}

TEST(AssetBundle, AFileAtAnUnalignedPlaceInMemoryReads)
{
    // Files inside a bundle start wherever its directory puts them.
    const std::vector<uint8_t> file = WriteBundleFile({{"Greeting", "hello lane"}, {"Pins", "ten"}}, true);
    std::vector<uint8_t> block(102400, 0);
    std::copy(file.begin(), file.end(), block.begin() + 10);
    UInt8* blocks[] = {block.data()};
    PersistentManager& persistent = GetPersistentManager();
    ASSERT_TRUE(persistent.LoadMemoryStream("CAB-unaligned", blocks, 10, 10 + file.size()));
    Object* bundle = InstanceIDToObject(persistent.GetInstanceIDFromPathAndFileID("CAB-unaligned", 1));
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->GetClassID(), AssetBundle::kClassID);
    EXPECT_TRUE(static_cast<AssetBundle*>(bundle)->Contains("pins"));
    std::set<int> loaded;
    persistent.CollectLoadedObjectsOfPath("CAB-unaligned", loaded);
    for (int instanceID : loaded)
        DeleteObject(Object::IDToPointer(instanceID));
    persistent.UnloadStream("CAB-unaligned");
}
