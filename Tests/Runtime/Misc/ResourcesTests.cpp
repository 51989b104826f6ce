// The resources table and the built-in resource table, over files written here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Gives each test a temporary folder of its own and removes it with its contents afterwards, so no
// test finds files another one wrote.
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the pattern in place, so the pattern has to be a
        // writable string; it becomes the folder only once the call has succeeded.
        std::string pattern = TemporaryPattern("korva-resources");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { DeleteRecursive(folder); }

    // Writes the objects under local identifiers 1, 2 ... (or the given ones) and deletes them.
    std::string WriteFile(const std::string& name, const std::vector<std::pair<Object*, SInt32>>& objects)
    {
        SerializedFileWriter writer;
        for (const auto& [object, identifier] : objects)
            EXPECT_TRUE(writer.AddObject(*object, identifier));
        const std::string path = JoinPath(folder, name);
        EXPECT_TRUE(writer.WriteToFile(path));
        // Deleting waits until the file is written. The caller's pointers dangle after this call,
        // so a test that needs an object's instance ID must take it before.
        for (const auto& [object, identifier] : objects)
            DeleteObject(object);
        return path;
    }

    std::string folder;
};
}

TEST_F(ResourcesTest, EntriesAreFoundByLowerCasedPathAndFoldersOnlyByWholeNames)
{
    ResourceManager* resources = NewResetObject<ResourceManager>();
    PhysicMaterial* first = NewResetObject<PhysicMaterial>();
    PhysicMaterial* second = NewResetObject<PhysicMaterial>();
    // The first two paths differ only in case, so they share one key, and a lookup in any case
    // must give a range holding both.
    resources->AddEntry("Pins/Heavy", PPtr<Object>::FromInstanceID(first->GetInstanceID()));
    resources->AddEntry("pins/heavy", PPtr<Object>::FromInstanceID(second->GetInstanceID()));
    resources->AddEntry("Pinsx/Light", PPtr<Object>::FromInstanceID(first->GetInstanceID()));
    for (const char* path : {"pins/heavy", "PINS/Heavy", "Pins/HEAVY"})
    {
        const auto [begin, end] = resources->FindEntries(path);
        ASSERT_EQ(std::distance(begin, end), 2) << path;
        // Equal keys keep the order they were added in.
        EXPECT_EQ(begin->second.GetInstanceID(), first->GetInstanceID()) << path;
        EXPECT_EQ(std::next(begin)->second.GetInstanceID(), second->GetInstanceID()) << path;
    }
    struct Case
    {
        const char* key;
        const char* folder;
        bool inside;
    };
    // A folder matches only up to a path separator: "pins" is a prefix of "pinsx/light" but the
    // next character is an x, so that path is outside. Case and a trailing slash do not matter,
    // the empty folder holds the path, a path lies in itself, and a parent does not lie in its
    // child.
    const Case cases[] = {
        {"pins/heavy", "pins", true},   {"pins/heavy", "Pins/", true},   {"pins/heavy", "", true},
        {"pins/heavy", "pins/heavy", true}, {"pinsx/light", "pins", false}, {"pins", "pins/heavy", false},
        {"pins/heavy", "pin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInFolder(c.key, c.folder), c.inside) << c.key << " in " << c.folder;
    DeleteObject(resources);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(ResourcesTest, LoadingDependenciesReadsTheClosureFromDiskAndEndsOnACycle)
{
    // a -> b -> c -> a, and d needs nothing; the table lives in one file, the assets in another.
    std::vector<PhysicMaterial*> materials;
    // The fourth material takes no part in the cycle; it shows that loading stops at what is
    // needed.
    for (int i = 0; i < 4; ++i)
        materials.push_back(NewResetObject<PhysicMaterial>());
    auto ref = [](Object* object) { return PPtr<Object>::FromInstanceID(object->GetInstanceID()); };
    ResourceManager* resources = NewResetObject<ResourceManager>();
    resources->AddEntry("a", ref(materials[0]));
    std::vector<ResourceManager_Dependency> dependencies(3);
    for (int i = 0; i < 3; ++i)
    {
        dependencies[i].m_Object = ref(materials[i]);
        // The modulo closes the cycle: 0 needs 1, 1 needs 2, and 2 needs (2 + 1) % 3 = 0.
        dependencies[i].m_Dependencies.push_back(ref(materials[(i + 1) % 3]));
    }
    resources->SetDependencies(dependencies);

    SerializedFileWriter tableWriter;
    ASSERT_TRUE(tableWriter.AddObject(*resources, 1));
    // The table's file only refers to the materials: number i is recorded as identifier i + 1 of
    // the other file, which must agree with the identifiers given to WriteFile below. This has to
    // come first, as WriteFile deletes the materials whose instance IDs are used here.
    for (int i = 0; i < 4; ++i)
        tableWriter.AddExternalObject(materials[i]->GetInstanceID(), "assets.assets", i + 1);
    const std::string tablePath = JoinPath(folder, "table.assets");
    ASSERT_TRUE(tableWriter.WriteToFile(tablePath));
    DeleteObject(resources);
    WriteFile("assets.assets", {{materials[0], 1}, {materials[1], 2}, {materials[2], 3}, {materials[3], 4}});

    const std::string savedDirectory = GetCurrentDirectoryString();
    // The table names the asset file by a relative path, so both files are found only while the
    // temporary folder is the current directory.
    SetCurrentDirectoryString(folder);
    PersistentManager& persistent = GetPersistentManager();
    // Turning the PPtr into a pointer reads the table from disk, as the object it was written from
    // is already deleted.
    ResourceManager* loaded = dynamic_cast<ResourceManager*>(
        static_cast<Object*>(PPtr<Object>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID("table.assets", 1))));
    ASSERT_NE(loaded, nullptr);
    std::vector<int> ids;
    for (int i = 1; i <= 4; ++i)
        ids.push_back(persistent.GetInstanceIDFromPathAndFileID("assets.assets", i));
    // IDToPointer looks an object up without loading it. With all four absent here, whatever is
    // present after the next call was brought in by LoadDependencies.
    for (int id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
    loaded->LoadDependencies(ids[0]);
    EXPECT_NE(Object::IDToPointer(ids[1]), nullptr);
    EXPECT_NE(Object::IDToPointer(ids[2]), nullptr);
    EXPECT_NE(Object::IDToPointer(ids[0]), nullptr);  // through the cycle
    EXPECT_EQ(Object::IDToPointer(ids[3]), nullptr);  // not needed
    // The streams are known by the relative names they were read under: a later run in this
    // process must read its own files, not find these still open.
    persistent.UnloadStream("table.assets");
    persistent.UnloadStream("assets.assets");
    SetCurrentDirectoryString(savedDirectory);
    DeleteObject(loaded);
    // Only the three materials of the cycle were loaded, so the fourth has nothing to delete.
    for (int i = 0; i < 3; ++i)
        DeleteObject(Object::IDToPointer(ids[i]));
}

TEST_F(ResourcesTest, TheBuiltinTableServesOnlyItsNamesByClassOnceFilled)
{
    // The built-in file: a mesh where "Cube.fbx" is, and a material where a mesh should be.
    Mesh* cube = NewResetObject<Mesh>();
    cube->SetName("Cube.fbx");
    PhysicMaterial* wrong = NewResetObject<PhysicMaterial>();
    const std::string path = WriteFile("builtin", {{cube, 10202}, {wrong, 10207}});
    // Reads under the built-in file's usual name now go to the file written above; this has to be
    // in place before the first resource is asked for.
    GetPersistentManager().SetPathRemap("library/korva default resources", path);

    BuiltinResources table;
    EXPECT_EQ(table.GetResource(Mesh::kClassID, "Cube.fbx"), nullptr);  // not yet filled
    table.Fill();
    Object* found = table.GetResource(Mesh::kClassID, "Cube.fbx");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "Cube.fbx");
    {
        TestLogCapture log;
        EXPECT_EQ(table.GetResource(PhysicMaterial::kClassID, "Cube.fbx"), nullptr);  // no such entry
        EXPECT_EQ(table.GetResource(Mesh::kClassID, "Nothing.fbx"), nullptr);
        // The silence is checked before the next lookup, because that one is expected to log. A
        // name or class without an entry simply gives null.
        EXPECT_EQ(log.Size(), 0u);
        // This name does have an entry, but the file holds no mesh for it, so the lookup gives
        // null and also reports the failure.
        EXPECT_EQ(table.GetResource(Mesh::kClassID, "New-Sphere.fbx"), nullptr);
        EXPECT_TRUE(log.Contains("The resource New-Sphere.fbx could not be loaded from the resource file!"));
    }
    // Entries sorted by name, then class.
    const auto& entries = table.GetEntries();
    // The class ID decides only between equal names. is_sorted objects only when an entry orders
    // before its predecessor, so two entries with the same name and class would pass.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int order = std::strcmp(a.name, b.name);
        return order < 0 || (order == 0 && a.classID < b.classID);
    }));
    // Closes the stream before TearDown deletes the file under it.
    GetPersistentManager().UnloadStream(path);
}
