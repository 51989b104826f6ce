// Resources.Load, LoadAll and GetBuiltinResource as scripts call them, over a Resources table
// of objects made here.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// Fills a small Resources table by hand and checks what scripts get from it through the managed
// ResourcesProbe class. SetUp puts a ResourceManager in the manager slot and adds named objects
// under paths, which MakeNamed creates from the class ID of its type, so the cast fits. Call
// passes two strings to a probe method and returns its answer as text: "name:type" entries, "null"
// or an exception with its message. TearDown empties the slot before it deletes the objects and
// the table.
template <class T>
T* MakeNamed(const char* name)
{
    T* object = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetToDefaults();
    object->SetName(name);
    return object;
}

// The type travels as text too: empty asks for no particular type, and "null" stands for a null
// type. Which string is the path depends on the method: Load takes the path first,
// GetBuiltinResource the type. Strings are references, so they go into the array themselves, not
// by address.
std::string Call(const char* method, const std::string& first, const std::string& second)
{
    MonoString* a = CreateManagedStringFromStd(first);
    MonoString* b = CreateManagedStringFromStd(second);
    void* arguments[] = {a, b};
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("ResourcesProbe", method, arguments)));
}

// A Resources table in manager slot 13 for the test's length.
class ResourcesBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resources = MakeNamed<ResourceManager>("");
        SetManagerByIndex(kResourceManagerSlot, resources);
        // The material comes first under its path, the text second.
        Add("Pins/Heavy", MakeNamed<PhysicMaterial>("heavy"));
        // Lower-cased, this is the same path as the material's, so the table has to keep two
        // entries under one path in the order they were added.
        Add("pins/heavy", MakeNamed<TextAsset>("heavyText"));
        // These three paths share their first letters, to show that folder "tex" takes "tex" and
        // "tex/a" but not "texture/a".
        Add("tex/a", MakeNamed<TextAsset>("texA"));
        Add("tex", MakeNamed<TextAsset>("tex"));
        Add("texture/a", MakeNamed<TextAsset>("textureA"));
        pin = CreateProbeObject("ResourcesProbe");
        pin->SetName("pin");
        Add("Prefabs/Pin", pin);
    }

    void TearDown() override
    {
        SetManagerByIndex(kResourceManagerSlot, nullptr);
        // The game object is destroyed together with its components, which is why it isn't in the
        // owned list.
        DestroyObjectImmediate(pin);
        for (Object* object : owned)
            DeleteObject(object);
        DeleteObject(resources);
    }

    // The table stores an instance ID, not the object, so deleting it frees none of its entries.
    // Everything except a game object is noted here for TearDown to delete.
    void Add(const char* path, Object* object)
    {
        resources->AddEntry(path, PPtr<Object>::FromInstanceID(object->GetInstanceID()));
        if (object->GetClassID() != GameObject::kClassID)
            owned.push_back(object);
    }

    ResourceManager* resources = nullptr;
    GameObject* pin = nullptr;
    std::vector<Object*> owned;
};
}

TEST_F(ResourcesBindingsTest, LoadFindsTheFirstEntryOfTheTypeUnderTheLowerCasedPath)
{
    struct Case
    {
        const char* path;
        const char* type;
        const char* expected;
    };
    // Asking for TextAsset passes over the material and finds the second entry under the path,
    // while GameObject matches neither and gives null although the path exists.
    const Case cases[] = {
        {"PINS/heavy", "", "heavy:PhysicMaterial"},
        {"pins/HEAVY", "TextAsset", "heavyText:TextAsset"},
        {"pins/heavy", "GameObject", "null"},
        {"missing", "", "null"},
        {"prefabs/pin", "", "pin:GameObject"},
        // A game object answers with its component of the type, script classes included.
        {"prefabs/pin", "Transform", "pin:Transform"},
        {"prefabs/pin", "ResourcesProbe", "pin:ResourcesProbe"},
        {"prefabs/pin", "Rigidbody", "null"},
        {"pins/heavy", "null", "NullReferenceException: (null)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Call("Load", test.path, test.type), test.expected) << test.path << " " << test.type;
}

TEST_F(ResourcesBindingsTest, LoadAllTakesTheFolderByWholeNamesInPathOrder)
{
    struct Case
    {
        const char* folder;
        const char* type;
        const char* expected;
    };
    // Without a slash the folder also takes the entry named exactly "tex"; "TEX/" takes only what
    // lies below it. The empty folder covers the whole table, and the result follows the paths:
    // "tex" comes before "tex/a" although it was added after it.
    const Case cases[] = {
        {"tex", "", "tex:TextAsset,texA:TextAsset"},
        {"TEX/", "", "texA:TextAsset"},
        {"pins", "TextAsset", "heavyText:TextAsset"},
        {"", "TextAsset", "heavyText:TextAsset,tex:TextAsset,texA:TextAsset,textureA:TextAsset"},
        {"prefabs", "Transform", "pin:Transform"},
        {"nothing", "", ""},
        {"tex", "null", "NullReferenceException: (null)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Call("LoadAll", test.folder, test.type), test.expected) << test.folder << " " << test.type;
}

TEST_F(ResourcesBindingsTest, BuiltinResourcesNeedAPathAndATypeAndAssetsAtPathsAreNeverFound)
{
    // Here the type is good and the path empty; the next call has a good path and a null type, so
    // each failure has one cause.
    EXPECT_EQ(Call("GetBuiltinResource", "PhysicMaterial", ""), "ArgumentException: Invalid path");
    EXPECT_EQ(Call("GetBuiltinResource", "null", "Cube.fbx"), "NullReferenceException: (null)");
    // Not a built-in name of that class: null without a message.
    EXPECT_EQ(Call("GetBuiltinResource", "PhysicMaterial", "Cube.fbx"), "null");
    // The table does hold an entry for Pins/Heavy, yet asking by asset path still gives null. The
    // method takes one argument, so Call, which passes two, doesn't fit.
    MonoString* path = CreateManagedString("Assets/Pins/Heavy.asset");
    void* arguments[] = {path};
    EXPECT_EQ(ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("ResourcesProbe", "LoadAssetAtPath", arguments))),
              "null");
}
