/*
 * Finds the engine's built-in resources by class and name. A fixed table pairs each name with a
 * class and a local identifier in the resource file; Fill turns it into entries with instance IDs,
 * sorted by name and then class, and GetResource searches them by halves and resolves the hit. The
 * single instance is created and destroyed by registered callbacks. InitBuiltinResources must run
 * after its creation and before the first lookup that is meant to succeed.
 */
#include "Runtime/Misc/BuiltinResources.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Valid only between the two callbacks below; GetBuiltinResources dereferences it without a test.
BuiltinResources* gBuiltinResources = nullptr;

void CreateBuiltinResources()
{
    gBuiltinResources = new BuiltinResources();
}

void DestroyBuiltinResources()
{
    delete gBuiltinResources;
    gBuiltinResources = nullptr;
}

const bool kBuiltinResourcesRegistered =
    (RegisterInitializeAndCleanupCallbacks(&CreateBuiltinResources, &DestroyBuiltinResources), true);

// Orders by the bytes of the name, then by class ID. The class is needed because names repeat:
// "Arial.ttf" is listed as a material, a font and a texture. The sort in Fill and the search in
// GetResource must both use this order, or the search misses entries.
bool EntryLess(const BuiltinResources::Entry& entry, const char* name, int classID)
{
    const int order = std::strcmp(entry.name, name);
    return order < 0 || (order == 0 && entry.classID < classID);
}
}

// Built on the first call and kept from then on. The rows may stand in any order, since Fill sorts
// its own entries. Each number must be the local identifier of that object in the resource file,
// because Add derives the instance ID from it.
const std::vector<BuiltinResourceName>& GetBuiltinResourceNames()
{
    static const std::vector<BuiltinResourceName> kNames = {
        {"Shader", 60, "Shadow-ScreenBlur.shader"},
        {"Shader", 61, "Camera-DepthTexture.shader"},
        {"Shader", 62, "Camera-DepthNormalTexture.shader"},
        {"Shader", 63, "Internal-PrePassLighting.shader"},
        {"Shader", 64, "Internal-PrePassCollectShadows.shader"},
        {"Shader", 65, "Internal-CombineDepthNormals.shader"},
        {"Shader", 66, "Internal-BlitCopy.shader"},
        {"Shader", 67, "Shadow-ScreenBlurRotated.shader"},
        {"Shader", 68, "Internal-Clear.shader"},
        {"Shader", 102, "Internal-Flare.shader"},
        {"Shader", 105, "Internal-Halo.shader"},
        {"Shader", 9000, "Internal-GUITextureClip.shader"},
        {"Shader", 9001, "Internal-GUITextureClipText.shader"},
        {"Shader", 9002, "Internal-GUITexture.shader"},
        {"Shader", 9003, "Internal-GUITextureBlit.shader"},
        {"Shader", 10101, "Font.shader"},
        {"Material", 10100, "Arial.ttf"},
        {"Font", 10102, "Arial.ttf"},
        {"Texture2D", 10001, "Soft.psd"},
        {"Texture2D", 10103, "Arial.ttf"},
        {"Texture2D", 10401, "EscToExit_back.png"},
        {"Texture2D", 10402, "EscToExit_text.png"},
        {"Texture2D", 10411, "WarningSign.psd"},
        {"Texture2D", 11001, "GameSkin/box.png"},
        {"Texture2D", 11002, "GameSkin/button active.png"},
        {"Texture2D", 11003, "GameSkin/button hover.png"},
        {"Texture2D", 11004, "GameSkin/button on hover.png"},
        {"Texture2D", 11005, "GameSkin/button on.png"},
        {"Texture2D", 11006, "GameSkin/button.png"},
        {"Texture2D", 11007, "GameSkin/horizontal scrollbar thumb.png"},
        {"Texture2D", 11008, "GameSkin/horizontal scrollbar.png"},
        {"Texture2D", 11009, "GameSkin/horizontalslider.png"},
        {"Texture2D", 11010, "GameSkin/slider thumb active.png"},
        {"Texture2D", 11011, "GameSkin/slider thumb.png"},
        {"Texture2D", 11012, "GameSkin/slidert humb hover.png"},
        {"Texture2D", 11013, "GameSkin/toggle active.png"},
        {"Texture2D", 11014, "GameSkin/toggle hover.png"},
        {"Texture2D", 11015, "GameSkin/toggle on hover.png"},
        {"Texture2D", 11016, "GameSkin/toggle on.png"},
        {"Texture2D", 11017, "GameSkin/toggle on active.png"},
        {"Texture2D", 11018, "GameSkin/toggle.png"},
        {"Texture2D", 11019, "GameSkin/vertical scrollbar thumb.png"},
        {"Texture2D", 11020, "GameSkin/vertical scrollbar.png"},
        {"Texture2D", 11021, "GameSkin/verticalslider.png"},
        {"Texture2D", 11022, "GameSkin/window on.png"},
        {"Texture2D", 11023, "GameSkin/window.png"},
        {"Texture2D", 11024, "GameSkin/textfield.png"},
        {"Texture2D", 11025, "GameSkin/textfield on.png"},
        {"Texture2D", 11026, "GameSkin/textfield hover.png"},
        {"Mesh", 10200, "Sphere.fbx"},
        {"Mesh", 10202, "Cube.fbx"},
        {"Mesh", 10203, "Cylinder.fbx"},
        {"Mesh", 10204, "Plane.fbx"},
        {"Mesh", 10205, "Capsule.fbx"},
        {"Mesh", 10206, "New-Cylinder.fbx"},
        {"Mesh", 10207, "New-Sphere.fbx"},
        {"Mesh", 10208, "New-Capsule.fbx"},
        {"Mesh", 10209, "New-Plane.fbx"},
        {"Mesh", 10210, "Quad.fbx"},
        {"MonoBehaviour", 11000, "GameSkin/GameSkin.guiskin"},
        {"MonoScript", 11998, "DeveloperConsole"},
        {"MonoScript", 11999, "UserAuthorizationDialog"},
        {"MonoScript", 12000, "Terrain"},
        {"MonoScript", 12001, "GUISkin"},
    };
    return kNames;
}

BuiltinResources& GetBuiltinResources()
{
    return *gBuiltinResources;
}

void BuiltinResources::Add(const char* className, int localIdentifier, const char* name)
{
    // A class this build does not have (no shader or font class yet) has no entry.
    const int classID = Object::CStringToClassID(className);
    if (classID == -1)
        return;
    // The entry stores an instance ID and not a pointer, so the object is resolved only when
    // GetResource asks for it. The name is stored as a bare pointer, which works because the
    // table's names are string literals.
    const int instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(kResourcePath, localIdentifier);
    m_Entries.push_back({name, classID, localIdentifier, instanceID});
}

void BuiltinResources::Fill()
{
    // Clearing first lets a second call rebuild the list instead of doubling it.
    m_Entries.clear();
    for (const BuiltinResourceName& entry : GetBuiltinResourceNames())
        Add(entry.className, entry.localIdentifier, entry.name);
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b) { return EntryLess(a, b.name, b.classID); });
    // Lifts the limit in GetResource that otherwise lets only three shader names through to the
    // search.
    m_AllowAll = true;
}

Object* BuiltinResources::GetResource(int classID, const std::string& name)
{
    if (!m_AllowAll && name != "Internal-Halo.shader" && name != "Internal-GUITexture.shader" && name != "Normal-Diffuse.shader")
        return nullptr;
    // The 0 is a placeholder that the comparison ignores; the name and class searched for come
    // from the captured variables.
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), 0,
                                  [&](const Entry& entry, int) { return EntryLess(entry, name.c_str(), classID); });
    // The search gives the first entry not below the key, which need not be a match: "Cone.fbx" as
    // a mesh lands on "Cube.fbx" and is refused here by name. The class must be equal too, so
    // asking for a base class does not find an entry listed under a derived one.
    if (found == m_Entries.end() || found->classID != classID || name != found->name)
        return nullptr;
    Object* object = PPtr<Object>::FromInstanceID(found->instanceID);
    // The loaded object may be of a derived class, unlike the entry's listed class, which had to
    // be equal.
    if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    // Only a listed resource that fails to load, or loads as another class, is reported; an
    // unknown name returns null silently.
    ErrorString("The resource " + name + " could not be loaded from the resource file!");
    return nullptr;
}

void InitBuiltinResources()
{
    // The classes and the persistent manager must be ready by now: Add drops rows whose class name
    // is unknown and asks the manager for each instance ID.
    GetBuiltinResources().Fill();
}
