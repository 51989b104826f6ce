// The content builder program on small content folders: what it writes, how the engine reads it
// back, and how it refuses bad scene files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Tools/ContentBuilder/ContentBuilderTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace fs = std::filesystem;

namespace
{
// The first level is written as mainData and the second as level0, the names the tests load them
// by. The bundles are one uncompressed, one compressed and one holding a level. The game objects
// of the scene and the prefab use the tag "Pin", so it has to be declared here, and the bundle
// cases that write a project.json of their own declare it again.
const char kProject[] = R"({
  "assemblies": ["KorvaEngine.dll", "KorvaEditor.dll", "ContentTestScripts.dll"],
  "settings": { "PlayerSettings": { "productName": "Content Test" }, "TagManager": { "tags": ["Pin"] } },
  "levels": ["Levels/First.scene", "Levels/Second.scene"],
  "bundles": [ { "name": "pins", "assets": ["Prefabs/Pin.prefab", "Materials/Lane.asset"] },
               { "name": "balls", "compressed": true, "assets": ["Resources/Pins/Ball.asset"] },
               { "name": "levels", "levels": ["Levels/Second.scene"] } ]
})";

// Exercises every kind of content: prefabs with overrides, assets imported and by fields,
// references by path, to components, to assets and to built-ins, scripts with fields, tags,
// a second level sharing an asset, and the Resources table.
const char kFirstScene[] = R"({
  "objects": [
    { "name": "Lane", "layer": 4,
      "components": [
        { "class": "Transform", "fields": { "m_LocalPosition": [0, 0, 9] } },
        { "class": "BoxCollider", "fields": { "m_Size": [1.05, 0.1, 18.29], "m_Material": { "asset": "Materials/Lane.asset" } } }
      ],
      "children": [
        { "name": "Ball", "tag": "Pin",
          "components": [
            { "class": "Rigidbody", "fields": { "m_Mass": 6.5 } },
            { "class": "MeshFilter", "fields": { "m_Mesh": { "builtin": "New-Sphere.fbx", "class": "Mesh" } } }
          ] }
      ] },
    { "prefab": "Prefabs/Pin.prefab", "name": "Pin 1",
      "override": { "Transform": { "m_LocalPosition": [0, 0, 18.29] }, "Rigidbody": { "m_Mass": 1.6 } } },
    { "prefab": "Prefabs/Pin.prefab", "name": "Pin 2", "active": false },
    { "name": "Thrower",
      "components": [
        { "script": "ContentTestBehaviour",
          "fields": { "speed": 8.25, "label": "straight", "offset": [0, 1, 0],
                      "steps": [ { "name": "first step", "area": [0, 0, 16, 16] },
                                 { "name": "second step", "area": { "x": 4, "y": 4, "width": 8, "height": 8 } } ],
                      "target": { "object": "Lane/Ball", "component": "Rigidbody" },
                      "other": { "object": "Pin 1/Head" } } }
      ] }
  ]
})";

// Uses Lane.asset a second time, so that two levels share an asset; what it is the first to need
// goes into sharedassets1.assets. The tests find these objects by name: Sun has the WAV clip,
// Speaker the Ogg clip and the animation, Sign the imported font.
const char kSecondScene[] = R"({
  "objects": [
    { "name": "Floor", "components": [ { "class": "BoxCollider", "fields": { "m_Material": { "asset": "Materials/Lane.asset" } } },
                                       { "class": "MeshFilter", "fields": { "m_Mesh": { "asset": "Meshes/Tri.asset" } } },
                                       { "class": "MeshRenderer", "fields": { "m_Materials": [ { "asset": "Materials/Red.asset" } ] } } ] },
    { "name": "Sun", "components": [ { "class": "Light", "fields": { "m_Type": 1, "m_Color": [1, 0.5, 0.25, 1], "m_Intensity": 0.5 } },
                                     { "class": "AudioSource", "fields": { "m_audioClip": { "asset": "Sounds/Click.asset" } } },
                                     { "class": "LensFlare", "fields": { "m_Flare": { "asset": "Flares/Sun.asset" }, "m_Brightness": 0.75 } } ] },
    { "name": "Speaker", "components": [ { "class": "AudioSource", "fields": { "m_audioClip": { "asset": "Sounds/Hum.asset" } } },
                                         { "class": "Animation", "fields": { "m_Animation": { "asset": "Animations/Bob.asset" } } } ] },
    { "name": "Sign", "components": [ { "class": "MeshRenderer" },
                                      { "class": "TextMesh", "fields": { "m_Font": { "asset": "Fonts/Title.asset" }, "m_Text": "Strike" } } ] }
  ]
})";

// A flare of two elements on the shared image, laid out as one large image and three small ones.
const char kSunFlare[] = R"({ "class": "Flare", "fields": {
  "m_FlareTexture": { "asset": "Resources/Dots.asset" }, "m_TextureLayout": 1, "m_UseFog": false,
  "m_Elements": [ { "m_ImageIndex": 0, "m_Position": 0, "m_Size": 10, "m_Color": [1, 1, 1, 1] },
                  { "m_ImageIndex": 3, "m_Position": 1.5, "m_Size": 2.5, "m_Color": [0.5, 0.25, 0, 1], "m_Rotate": true } ] } })";

// A colour property is a plain array, while a texture property is an object with its scale beside
// it. The offset is left out on purpose of the checks that follow: it must come out as 0, 0.
const char kRedMaterial[] = R"({ "class": "Material", "shader": "Diffuse",
  "properties": { "_Color": [1, 0, 0, 1], "_MainTex": { "texture": { "asset": "Resources/Dots.asset" }, "scale": [2, 3] } } })";

// The script names its target "Pin/Head", by the prefab's own name, even though copies in the
// scenes are called "Pin 1" or "Heavy". The mass of 1.5 is what copies without an override must
// keep; the others set 1.6 and 2.0.
const char kPinPrefab[] = R"({
  "name": "Pin", "tag": "Pin",
  "components": [
    { "class": "Rigidbody", "fields": { "m_Mass": 1.5 } },
    { "class": "CapsuleCollider", "fields": { "m_Radius": 0.06, "m_Height": 0.38, "m_Material": { "asset": "Materials/Pin.asset" } } },
    { "script": "ContentTestBehaviour", "fields": { "other": { "object": "Pin/Head" } } }
  ],
  "children": [ { "name": "Head", "components": [ { "class": "Transform", "fields": { "m_LocalPosition": [0, 0.3, 0] } } ] } ]
})";

// Writes a complete content folder that builds without error. The failure tests write it first and
// then replace, damage or add files, so that a refusal comes from that change. It needs python3,
// oggenc and the DejaVu Serif font file on the machine.
void WriteGoodContent(const TempFolder& content)
{
    content.Write("project.json", kProject);
    content.Write("Levels/First.scene", kFirstScene);
    content.Write("Levels/Second.scene", kSecondScene);
    content.Write("Prefabs/Pin.prefab", kPinPrefab);
    content.Write("Materials/Lane.asset", R"({ "class": "PhysicMaterial", "fields": { "dynamicFriction": 0.04, "staticFriction": 0.05 } })");
    content.Write("Materials/Pin.asset", R"({ "class": "PhysicMaterial", "name": "Pin Wood", "fields": { "bounciness": 0.4 } })");
    // A square as a polygon and a triangle, with texture coordinates and no normals.
    content.Write("Meshes/tri.obj", "# made by hand\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                    "f 1/1 2/2 3/3 4/4\nf -4/1 -2/3 -1/4\n");
    content.Write("Meshes/Tri.asset", R"({ "class": "Mesh", "import": { "obj": "tri.obj" } })");
    content.Write("Materials/Red.asset", kRedMaterial);
    content.Write("Flares/Sun.asset", kSunFlare);
    content.Write("Sounds/Click.asset", R"({ "class": "AudioClip", "import": { "wav": "click.wav" }, "fields": { "m_3D": false } })");
    // Writing Click.asset has just made the Sounds folder, which the Python script needs for its
    // output. The arguments are the sample rate and then the samples: 0, 16000, -16000, 8000,
    // -8000 and 0.
    const ProcessRun wav = RunProcess(std::string("python3 '") + KORVA_CONTENT_TEST_TOOLS + "/make_wav.py' '" +
                                      content.Path() + "/Sounds/click.wav' 22050 0 16000 -16000 8000 -8000 0");
    EXPECT_EQ(wav.status, 0) << wav.output;
    // A quarter second of a 441 Hz square wave at 22,050 Hz, encoded by the Vorbis reference encoder.
    // A font of the content's own: Debian's DejaVu Serif at 24 pixels.
    content.Write("Fonts/Title.asset", R"({ "class": "Font", "import": { "ttf": "serif.ttf", "size": 24 } })");
    // The copy needs the Fonts folder to exist, so it comes after the asset that makes it.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", content.Path() + "/Fonts/serif.ttf");
    // An animation clip from its keyframes: up one metre in a second, easing in and out, and a
    // script's field, whose class the curve names, from 1 to 2.
    content.Write("Animations/Bob.asset", R"({ "class": "AnimationClip", "fields": { "m_WrapMode": 2, "m_PositionCurves": [
      { "path": "", "curve": { "m_Curve": [ { "time": 0, "value": [0, 0, 5], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0] },
                                             { "time": 1, "value": [0, 1, 5], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0] } ] } } ],
      "m_FloatCurves": [ { "attribute": "speed", "path": "", "classID": 114, "script": { "script": "ContentTestBehaviour" },
                           "curve": { "m_Curve": [ { "time": 0, "value": 1, "inSlope": 0, "outSlope": 0 },
                                                   { "time": 1, "value": 2, "inSlope": 0, "outSlope": 0 } ] } } ] } })");
    content.Write("Sounds/Hum.asset", R"({ "class": "AudioClip", "import": { "ogg": "hum.ogg" } })");
    // The shell loop gives 5513 samples. i / 25 flips the sign each 25 samples, so a period is 50
    // samples and 22050 / 50 = 441 Hz. The && keeps oggenc from running without its input. The
    // hum.wav left beside the result also serves the case of a sound that is not an Ogg file.
    const ProcessRun ogg = RunProcess(std::string("python3 '") + KORVA_CONTENT_TEST_TOOLS + "/make_wav.py' '" + content.Path() +
                                      "/Sounds/hum.wav' 22050 $(for i in $(seq 0 5512); do echo $(( (i / 25) % 2 * 16000 - 8000 )); done)" +
                                      " && oggenc -Q -o '" + content.Path() + "/Sounds/hum.ogg' '" + content.Path() + "/Sounds/hum.wav'");
    EXPECT_EQ(ogg.status, 0) << ogg.output;
    // A prefab made from another prefab: it takes all of Pin and changes the mass from 1.5 to 2.
    // It lies under Resources, so it gets an entry in the resources table too.
    content.Write("Resources/Pins/Heavy.prefab", R"({ "prefab": "Prefabs/Pin.prefab", "name": "Heavy",
                                                    "override": { "Rigidbody": { "m_Mass": 2.0 } } })");
    content.Write("Resources/Pins/Ball.asset", R"({ "class": "Mesh", "import": { "primitive": "sphere" } })");
    // A 2 x 1 image (red, then half-transparent blue) written by Python's zlib and struct.
    content.Write("Resources/Dots.asset", R"({ "class": "Texture2D", "import": { "png": "dots.png" } })");
    const ProcessRun png = RunProcess(std::string("python3 '") + KORVA_CONTENT_TEST_TOOLS + "/make_png.py' '" +
                                      content.Path() + "/Resources/dots.png' 2 1 255,0,0,255 0,0,255,128");
    EXPECT_EQ(png.status, 0) << png.output;
}

// Folders are listed as well as files, by their path below the given folder. A directory iterator
// gives no set order, so the names are sorted, and tests can compare the whole list with an
// expected one.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// caller that goes on to search for the result inside other data should first check that it is not
// empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Turns a file's path name and an identifier within that file into an instance ID, and lets the
// PPtr find or load the object. The class is checked before the cast, so an object of another
// class gives null, just as a missing one does.
template <class T>
T* LoadObject(const std::string& file, SInt32 localIdentifier)
{
    Object* object = PPtr<Object>::FromInstanceID(GetPersistentManager().GetInstanceIDFromPathAndFileID(file, localIdentifier));
    return object != nullptr && object->IsDerivedFrom<T>() ? static_cast<T*>(object) : nullptr;
}

// Two names, because the built-in file lies in the data folder as "korva default resources" while
// the engine asks for it under "library/"; for the other files both names are the same.
struct WrittenFile
{
    std::string file;      // in the data folder
    std::string pathName;  // as the persistent manager knows it
};
const WrittenFile kWrittenFiles[] = {{"mainData", "mainData"},
                                     {"level0", "level0"},
                                     {"sharedassets0.assets", "sharedassets0.assets"},
                                     {"sharedassets1.assets", "sharedassets1.assets"},
                                     {"resources.assets", "resources.assets"},
                                     {"korva default resources", "library/korva default resources"}};

// folder and contentFolder stay empty unless the build ran, the host started and each listed file
// opened. The tests therefore begin by asserting that folder is not empty, and may then use the
// engine's open files without further checks.
struct GoodBuildResult
{
    std::string folder;
    std::string contentFolder;
    // Every object of every file by path name, in file order, loaded as the player would: the
    // managers first.
    std::map<std::string, std::vector<std::pair<SInt32, Object*>>> loaded;
};

// The good content built once and loaded whole: the engine in this process reads it, and its
// files are found relative to the current directory.
const GoodBuildResult& GoodBuild()
{
    // The folders are static because the tests go on reading from them for the rest of the
    // process, both through the engine and directly. The result is computed once, at the first
    // call; a failure is kept as well, and the tests that use it then fail at their first
    // assertion.
    static TempFolder content;
    static TempFolder output;
    static const GoodBuildResult result = [] {
        GoodBuildResult built;
        WriteGoodContent(content);
        const std::string folder = output.Path() + "/Data";
        const ProcessRun run = RunContentBuilder(content.Path(), folder);
        EXPECT_EQ(run.status, 0) << run.output;
        // The status is looked at first, so a failed build does not start the engine host. The
        // expectation above has by then recorded the builder's output.
        if (run.status != 0 || !EnsureContentTestHost())
            return built;
        SetCurrentDirectoryString(folder);
        // The engine's name for the built-in file has a "library/" folder that the data folder
        // lacks, so the name is mapped to where the file lies.
        GetPersistentManager().SetPathRemap("library/korva default resources", folder + "/korva default resources");
        for (const WrittenFile& file : kWrittenFiles)
        {
            (void)LoadObject<Object>(file.pathName, 1);
            // The load just before is made for its effect, not its result: it brings the file into
            // the persistent manager, which can then be asked for it here. A file that is still
            // missing ends the set-up with folder empty.
            SerializedFile* serialized = GetPersistentManager().GetSerializedFileFromPath(file.pathName);
            if (serialized == nullptr)
                return built;
            std::vector<SInt32> identifiers;
            serialized->GetAllFileIDs(identifiers);
            // An object that fails to load is stored as null and not skipped, so that the
            // rewriting test can name its file and identifier.
            for (SInt32 identifier : identifiers)
                built.loaded[file.pathName].push_back({identifier, LoadObject<Object>(file.pathName, identifier)});
        }
        // Set last, after the loop has gone through all the files, since a folder that is not
        // empty tells the tests that everything before succeeded.
        built.folder = folder;
        built.contentFolder = content.Path();
        return built;
    }();
    return result;
}

// Finds a game object without a parent by its name; a child such as "Head" is not found this way,
// but through its parent's transform. The file must already be known to the persistent manager,
// otherwise the result is null. The first match in identifier order is returned.
GameObject* FindRoot(const std::string& file, const std::string& name)
{
    SerializedFile* serialized = GetPersistentManager().GetSerializedFileFromPath(file);
    if (serialized == nullptr)
        return nullptr;
    std::vector<SInt32> identifiers;
    serialized->GetAllFileIDs(identifiers);
    for (SInt32 identifier : identifiers)
    {
        // The class comes from the file's own table, so the other objects are passed over without
        // being loaded.
        if (serialized->GetClassID(identifier) != GameObject::kClassID)
            continue;
        GameObject* gameObject = LoadObject<GameObject>(file, identifier);
        if (gameObject != nullptr && name == gameObject->GetName() && gameObject->GetTransformPtr()->GetParent() == nullptr)
            return gameObject;
    }
    return nullptr;
}

// Lets a null game object through as null, so a lookup can be nested around FindRoot and the test
// needs to assert the final pointer alone.
template <class T>
T* ComponentOf(GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<T>() : nullptr;
}

// The instance ID a ContentTestBehaviour's last field ("other") refers to: its stream ends with
// that reference (instance ID, 0).
int OtherOf(MonoBehaviour& behaviour)
{
    DynamicArray<UInt8> data(kMemSerializationTemp);
    WriteObjectToVector(behaviour, data, 0);
    SInt32 words[2] = {};
    // Read from the end because the fields before it, such as the label and the steps, vary in
    // length. A field added to the script after "other" would move it. A stream shorter than the
    // two words leaves them at 0, so the result is 0.
    if (data.size() >= sizeof(words))
        std::memcpy(words, data.data() + data.size() - sizeof(words), sizeof(words));
    return words[0];
}
}

TEST(ContentBuilder, BadSceneFilesAreClearErrorsAndLeaveTheOutputAsItWas)
{
    // Files nested past the builder's stated depth, each one error instead of a native stack
    // overflow: a scene 5,000 game objects deep and JSON 200,000 arrays deep.
    std::string deepScene = R"({ "objects": [ )";
    // One game object within another through "children", 5000 times over, and then the same number
    // of closing brackets. The text is valid JSON, so depth is the single thing to refuse it for.
    for (int i = 0; i < 5000; ++i)
        deepScene += R"({ "name": "A", "children": [ )";
    for (int i = 0; i < 5000; ++i)
        deepScene += "] }";
    deepScene += "] }";
    const std::string deepJson = R"({ "objects": )" + std::string(200000, '[') + std::string(200000, ']') + " }";
    // The texts are plain pointers, so deepScene and deepJson must stay alive and unchanged for as
    // long as the table is in use.
    struct Case
    {
        const char* what;
        const char* file;
        const char* text;
        const char* error;
    };
    // Each row names one file to write over the good content and a piece of the message it must
    // lead to. The messages walk from the file down to the fault, as in scene, game object,
    // component, field. Where the fault lies in an asset, the path may begin at the scene that
    // refers to it, as for the unknown shader, which is reached through the second level's
    // MeshRenderer.
    const Case cases[] = {
        {"misspelt field", "Prefabs/Pin.prefab",
         R"({ "name": "Pin", "components": [ { "class": "Rigidbody", "fields": { "m_Mas": 1.5 } } ] })",
         "(from Prefabs/Pin.prefab): Rigidbody: m_Mas: no such field in Rigidbody"},
        {"dangling reference", "Levels/First.scene",
         R"({ "objects": [ { "name": "A", "components": [ { "script": "ContentTestBehaviour", "fields": { "other": { "object": "A/Missing" } } } ] } ] })",
         "Levels/First.scene: A: ContentTestBehaviour: other: no game object \"A/Missing\" here"},
        {"reference of the wrong class", "Levels/First.scene",
         R"({ "objects": [ { "name": "A", "components": [ { "class": "BoxCollider", "fields": { "m_Material": { "asset": "Meshes/Tri.asset" } } } ] } ] })",
         "Levels/First.scene: A: BoxCollider: m_Material: expected a reference to PhysicMaterial, got a Mesh"},
        {"value of the wrong type", "Levels/First.scene",
         R"({ "objects": [ { "name": "A", "components": [ { "script": "ContentTestBehaviour", "fields": { "speed": "fast" } } ] } ] })",
         "Levels/First.scene: A: ContentTestBehaviour: speed: expected a number, got a string"},
        {"missing asset", "Levels/First.scene",
         R"({ "objects": [ { "name": "A", "components": [ { "class": "MeshFilter", "fields": { "m_Mesh": { "asset": "Meshes/None.asset" } } } ] } ] })",
         "Levels/First.scene: A: MeshFilter: m_Mesh: Meshes/None.asset: cannot be read"},
        {"unknown component", "Levels/First.scene", R"({ "objects": [ { "name": "A", "components": [ { "class": "Rigidbod" } ] } ] })",
         "Levels/First.scene: A: Rigidbod is not a component class of this engine"},
        {"unknown script", "Levels/First.scene", R"({ "objects": [ { "name": "A", "components": [ { "script": "Nobody" } ] } ] })",
         "Levels/First.scene: A: Nobody: no script class Nobody derived from MonoBehaviour in ContentTestScripts.dll"},
        {"a curve on an unknown script", "Animations/Bob.asset",
         R"({ "class": "AnimationClip", "fields": { "m_FloatCurves": [ { "attribute": "speed", "classID": 114, "script": { "script": "Nobody" } } ] } })",
         "no script class Nobody derived from MonoBehaviour in ContentTestScripts.dll"},
        {"misspelt key", "Levels/First.scene", R"({ "objects": [ { "name": "A", "childern": [] } ] })",
         "Levels/First.scene: A: unknown key \"childern\""},
        {"wrong JSON kind", "Levels/First.scene", R"({ "objects": [ { "name": 3 } ] })",
         "Levels/First.scene: a value of the wrong kind"},
        {"not JSON", "Levels/Second.scene", "{ \"objects\": [ ", "Levels/Second.scene: not valid JSON"},
        {"unknown manager", "project.json",
         R"({ "assemblies": ["KorvaEngine.dll", "KorvaEditor.dll", "ContentTestScripts.dll"], "settings": { "PlayerSetings": {} }, "levels": ["Levels/First.scene"] })",
         "project.json: settings: PlayerSetings is not a global manager of this engine"},
        {"bundle of assets and levels", "project.json",
         R"({ "assemblies": ["KorvaEngine.dll", "KorvaEditor.dll", "ContentTestScripts.dll"], "levels": ["Levels/First.scene"],
              "settings": { "TagManager": { "tags": ["Pin"] } },
              "bundles": [ { "name": "mixed", "assets": ["Materials/Red.asset"], "levels": ["Levels/Second.scene"] } ] })",
         "project.json: bundles: mixed: a bundle holds \"assets\" or \"levels\""},
        {"two bundled levels of one name", "project.json",
         R"({ "assemblies": ["KorvaEngine.dll", "KorvaEditor.dll", "ContentTestScripts.dll"], "levels": ["Levels/First.scene"],
              "settings": { "TagManager": { "tags": ["Pin"] } },
              "bundles": [ { "name": "one", "levels": ["Levels/Second.scene"] }, { "name": "two", "levels": ["Other/second.scene"] } ] })",
         "project.json: bundles: two: Other/second.scene: two bundled levels are named \"second\""},
        {"missing scene in a bundle of levels", "project.json",
         R"({ "assemblies": ["KorvaEngine.dll", "KorvaEditor.dll", "ContentTestScripts.dll"], "levels": ["Levels/First.scene"],
              "settings": { "TagManager": { "tags": ["Pin"] } },
              "bundles": [ { "name": "one", "levels": ["Levels/Gone.scene"] } ] })",
         "Levels/Gone.scene: cannot be read"},
        {"unknown shader", "Materials/Red.asset", R"({ "class": "Material", "shader": "Difuse" })",
         "Levels/Second.scene: Floor: MeshRenderer: m_Materials[0]: Materials/Red.asset: shader: no built-in shader named \"Difuse\""},
        {"content shader that does not parse", "Shaders/Broken.shader", "Shader \"Content/Broken\" { SubShader { Pass {",
         "Shaders/Broken.shader does not parse"},
        {"content shader named like a built-in shader", "Shaders/Diffuse.shader",
         "Shader \"Diffuse\" { SubShader { Pass { Color (1,1,1,1) } } }",
         "Shaders/Diffuse.shader is named \"Diffuse\" like another shader"},
        {"misspelt material property", "Materials/Red.asset",
         R"({ "class": "Material", "shader": "Diffuse", "properties": { "_Colour": [1, 0, 0, 1] } })",
         "Materials/Red.asset: properties: _Colour: the shader Diffuse has no such property"},
        {"material property of the wrong kind", "Materials/Red.asset",
         R"({ "class": "Material", "shader": "Diffuse", "properties": { "_Color": 0.5 } })",
         "Materials/Red.asset: properties: _Color: a colour or vector is four numbers"},
        {"sound that is not a WAV file", "Sounds/Click.asset", R"({ "class": "AudioClip", "import": { "wav": "Click.asset" } })",
         "Sounds/Click.asset: Sounds/Click.asset is not a WAV file"},
        {"font that is not a font", "Fonts/Title.asset", R"({ "class": "Font", "import": { "ttf": "Title.asset" } })",
         "Fonts/Title.asset: Fonts/Title.asset: not a font FreeType reads"},
        {"font of no size", "Fonts/Title.asset", R"({ "class": "Font", "import": { "ttf": "serif.ttf", "size": 0 } })",
         "Fonts/Title.asset: import: \"size\" is the font's size in pixels, 1 to 500"},
        {"sound that is not an Ogg file", "Sounds/Hum.asset", R"({ "class": "AudioClip", "import": { "ogg": "hum.wav" } })",
         "Sounds/Hum.asset: Sounds/hum.wav is not an Ogg file"},
        {"scene 5,000 game objects deep", "Levels/Second.scene", deepScene.c_str(),
         "Levels/Second.scene: arrays and objects nest deeper than 1000 levels"},
        {"JSON 200,000 arrays deep", "Levels/Second.scene", deepJson.c_str(),
         "Levels/Second.scene: arrays and objects nest deeper than 1000 levels"},
        {"path outside the content", "Levels/Second.scene",
         R"({ "objects": [ { "name": "A", "components": [ { "class": "MeshFilter", "fields": { "m_Mesh": { "asset": "../x.asset" } } } ] } ] })",
         "../x.asset: not a path inside the content folder"},
    };
    for (const Case& c : cases)
    {
        // Fresh folders for each case, so that neither a changed file nor anything a run leaves
        // behind can reach the next one.
        TempFolder content;
        WriteGoodContent(content);
        // Mostly replaces a file just written. The two shader cases add one that nothing in the
        // content refers to, and the build must refuse it all the same.
        content.Write(c.file, c.text);
        TempFolder output;
        const std::string data = output.Path() + "/Data";
        // Stands for an earlier build. A refused build has to leave it in place, which the folder
        // listing below checks.
        output.Write("Data/marker", "the previous build");
        const ProcessRun run = RunContentBuilder(content.Path(), data);
        // Status 1 is the builder's own refusal. A run that merely ended in some other way fails
        // here, even if part of the message had been printed.
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
        // Nothing half-written: the old folder stands and no staging folder is left beside it.
        EXPECT_EQ(FolderEntries(output.Path()), std::vector<std::string>({"Data", "Data/marker"})) << c.what;
    }
}

// Eighteen tiny prefabs, each holding two copies of the next, would expand to 2^19 - 1 game
// objects: the scene is refused with one error naming the chain of prefabs it went through.
TEST(ContentBuilder, APrefabChainThatExpandsPastTheLimitIsRefusedNamingTheChain)
{
    TempFolder content;
    WriteGoodContent(content);
    // P0 to P17 each hold two copies of the next and P18 is a leaf, so the tree has 1 + 2 + 4 + …
    // + 262144 = 524287 objects. The limit of 100000 is passed from 16 links on (131071); 15 would
    // give 65535 and be accepted.
    const int links = 18;
    for (int i = 0; i < links; ++i)
    {
        const std::string next = "Chain/P" + std::to_string(i + 1) + ".prefab";
        content.Write("Chain/P" + std::to_string(i) + ".prefab",
                      R"({ "name": "P", "children": [ { "prefab": ")" + next + R"(", "name": "a" }, { "prefab": ")" + next +
                          R"(", "name": "b" } ] })");
    }
    // Ends the chain with a plain object. Without this file the build could fail for a missing
    // prefab, not for the size.
    content.Write("Chain/P" + std::to_string(links) + ".prefab", R"({ "name": "Leaf" })");
    content.Write("Levels/Second.scene", R"({ "objects": [ { "prefab": "Chain/P0.prefab", "name": "Tree" } ] })");
    TempFolder output;
    const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
    EXPECT_EQ(run.status, 1) << run.output;
    // The start of the chain is enough here: how far down it goes when the limit is reached
    // depends on the order in which the builder expands the copies.
    EXPECT_NE(run.output.find("the file expands to more than 100000 game objects (prefabs Chain/P0.prefab > Chain/P1.prefab > "
                              "Chain/P2.prefab > "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(FolderEntries(output.Path()), std::vector<std::string>()) << "nothing written";
}

// A scene's own managers and the navigation mesh import: a misspelt manager, a reference of the
// wrong class, a file that is no set file and a set file the navigation core refuses.
TEST(ContentBuilder, BadSceneManagersAndNavigationMeshesAreClearErrors)
{
    // assetFile and assetText go together, and both are null where the scene alone holds the
    // fault.
    struct Case
    {
        const char* what;
        const char* assetFile;  // written with assetText when not null
        const char* assetText;
        const char* scene;      // Levels/Second.scene
        const char* error;
    };
    // "NavMeshSetings" is a misspelling, while TimeManager is refused because it is not a manager
    // of a scene. The last two rows separate a file that is not recognised as a set file from one
    // that is recognised but does not load, and their messages differ accordingly.
    const Case cases[] = {
        {"unknown scene manager", nullptr, nullptr, R"({ "settings": { "NavMeshSetings": {} }, "objects": [] })",
         "Levels/Second.scene: settings: NavMeshSetings is not a scene manager of this engine"},
        {"global manager in a scene", nullptr, nullptr, R"({ "settings": { "TimeManager": {} }, "objects": [] })",
         "Levels/Second.scene: settings: TimeManager is not a scene manager of this engine"},
        {"mesh reference of the wrong class", nullptr, nullptr,
         R"({ "settings": { "NavMeshSettings": { "m_NavMesh": { "asset": "Materials/Red.asset" } } }, "objects": [] })",
         "Levels/Second.scene: NavMeshSettings: m_NavMesh: expected a reference to NavMesh, got a Material"},
        {"no set file", "Navigation/Bad.asset", R"({ "class": "NavMesh", "import": { "navmesh": "Bad.asset" } })",
         R"({ "settings": { "NavMeshSettings": { "m_NavMesh": { "asset": "Navigation/Bad.asset" } } }, "objects": [] })",
         "Navigation/Bad.asset: Navigation/Bad.asset is not a navigation mesh set file"},
        {"a set file cut short", "Navigation/Bad.asset", R"({ "class": "NavMesh", "import": { "navmesh": "cut.navmesh" } })",
         R"({ "settings": { "NavMeshSettings": { "m_NavMesh": { "asset": "Navigation/Bad.asset" } } }, "objects": [] })",
         "Navigation/Bad.asset: Navigation/cut.navmesh: the navigation mesh does not load"},
    };
    for (const Case& c : cases)
    {
        TempFolder content;
        WriteGoodContent(content);
        // Five bytes, enough to be taken for a set file and too few to load. It is written in all
        // the cases, but just the last one refers to it.
        content.Write("Navigation/cut.navmesh", "TESM\x01");
        // In the rows without an asset both pointers are null, and a std::string cannot be made
        // from a null pointer.
        if (c.assetFile != nullptr)
            content.Write(c.assetFile, c.assetText);
        content.Write("Levels/Second.scene", c.scene);
        TempFolder output;
        const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
    }
}

// Clips compiled for the animator and avatars made of a prefab: each fault one error naming the asset.
TEST(ContentBuilder, BadAnimatorClipsAndAvatarsAreClearErrors)
{
    // Both scenes refer to Anim/Bad.asset, which the case writes: one through an Animator's
    // avatar, the other through an Animation's clip. The reference brings the asset into the
    // build, and the field's class has to fit the asset, or the message would be about the
    // reference.
    const char* const kAvatarScene = R"({ "objects": [ { "name": "Rig", "components": [
        { "class": "Animator", "fields": { "m_Avatar": { "asset": "Anim/Bad.asset" } } } ] } ] })";
    const char* const kClipScene = R"({ "objects": [ { "name": "Rig", "components": [
        { "class": "Animation", "fields": { "m_Animation": { "asset": "Anim/Bad.asset" } } } ] } ] })";
    // A piece of an asset and not a whole one: the cases put their "import" before it and close
    // the outer object with \" }\" after it. Its one curve moves "Hand", so asking for root motion
    // from the path "" finds no PositionX curve.
    const char* const kCurves = R"("fields": { "m_PositionCurves": [ { "path": "Hand", "curve": { "m_Curve": [
        { "time": 0, "value": [0, 0, 0], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0] } ] } } ] })";
    struct Case
    {
        const char* what;
        // A std::string, unlike its neighbours, because some rows are joined from pieces and need
        // an owner for the text.
        std::string asset;
        const char* scene;
        const char* error;
    };
    // The avatar rows go from the import's shape to its content: the kind of file, an unknown key,
    // the kind of value, and then bone names. "Hip" is no human bone, a limit on Spine needs Spine
    // to be mapped, and a human with Spine mapped but not Hips is refused by the avatar builder
    // itself.
    const Case cases[] = {
        {"an avatar of an asset file", R"({ "class": "Avatar", "import": { "prefab": "Materials/Red.asset" } })", kAvatarScene,
         "Anim/Bad.asset: import: \"prefab\" must name a .prefab file"},
        {"a root motion transform the prefab lacks", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "rootMotion": "Hips" } })",
         kAvatarScene, "Anim/Bad.asset: AvatarBuilder 'Arm': Cannot find root motion transform 'Hips'"},
        {"an unknown avatar import key", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "skeleton": true } })",
         kAvatarScene, "skeleton"},
        {"a human that is no object", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "human": true } })",
         kAvatarScene, "Anim/Bad.asset: \"human\" is an object describing the avatar's human"},
        {"a misspelt human bone", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "human": { "bones": { "Hip": "Hand" } } } })",
         kAvatarScene, "Anim/Bad.asset: \"Hip\" is not a human bone"},
        {"a limit of an unmapped bone", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "human": { "bones": { "Hips": "Hand" },
         "limits": { "Spine": { "min": [0, 0, 0], "max": [1, 1, 1] } } } } })",
         kAvatarScene, "Anim/Bad.asset: the limit of \"Spine\" is for a bone \"bones\" does not map"},
        {"a human without hips", R"({ "class": "Avatar", "import": { "prefab": "Anim/Arm.prefab", "human": { "bones": { "Spine": "Hand" } } } })",
         kAvatarScene, "Anim/Bad.asset: AvatarBuilder 'Arm': Required human bone 'Hips' not found"},
        {"clip options that are no object", R"({ "class": "AnimationClip", "import": { "muscleClip": true } })", kClipScene,
         "Anim/Bad.asset: import: \"muscleClip\" is an object of the compiled clip's options"},
        {"a compiled clip without curves", R"({ "class": "AnimationClip", "import": { "muscleClip": {} } })", kClipScene,
         "Anim/Bad.asset: a clip needs at least one curve"},
        {"an unknown clip option", std::string(R"({ "class": "AnimationClip", "import": { "muscleClip": { "looping": true } }, )") + kCurves + " }",
         kClipScene, "Anim/Bad.asset: unknown clip option \"looping\""},
        {"root motion from a path without curves", std::string(R"({ "class": "AnimationClip", "import": { "muscleClip": { "root": "" } }, )") +
         kCurves + " }", kClipScene, "Anim/Bad.asset: the root \"\" has no PositionX curve"},
    };
    for (const Case& c : cases)
    {
        TempFolder content;
        WriteGoodContent(content);
        // Two nodes, Arm and Hand, make the whole skeleton. "Hips" as a root motion transform is
        // therefore not found, while "Hand" is a real node that the human rows can map bones to.
        content.Write("Anim/Arm.prefab", R"({ "name": "Arm", "children": [ { "name": "Hand" } ] })");
        content.Write("Anim/Bad.asset", c.asset);
        content.Write("Levels/Second.scene", c.scene);
        TempFolder output;
        const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
    }
}

// Sound files whose data the player could not play are refused by name, decoded at build time:
// the good content's WAV (Python's wave) and Ogg (the reference encoder) damaged by Python.
TEST(ContentBuilder, SoundsThatDoNotDecodeAreRefusedNamingTheFile)
{
    // damage is a Python statement that changes the bytearray b, and the loop puts the reading and
    // writing of the file around it.
    struct Case
    {
        const char* what;
        const char* file;    // in Sounds/
        const char* damage;  // Python on the bytes b of the file
        const char* error;
    };
    // The WAV offsets are those of the plain 44-byte header: the format chunk's name at 12, the
    // bits per sample at 34 and the length of the data at 40. In the Ogg file, bytes 30 to 39 lie
    // in the first page, and the 64 zeroed bytes near the end lie in the audio page, whose
    // checksum then no longer fits, so a decoder finds no sound in it.
    const Case cases[] = {
        {"WAV of 13-bit samples", "click.wav", "b[34:36] = (13).to_bytes(2, 'little')",
         "Sounds/Click.asset: Sounds/click.wav does not decode: its header cannot be read"},
        {"WAV without its format chunk", "click.wav", "b[12:16] = b'junk'",
         "Sounds/Click.asset: Sounds/click.wav does not decode: its header cannot be read"},
        {"WAV of no samples", "click.wav", "b[40:44] = (0).to_bytes(4, 'little'); del b[44:]",
         "Sounds/Click.asset: Sounds/click.wav does not decode: it holds no sound"},
        {"Ogg with a damaged identification header", "hum.ogg", "b[30:40] = bytes(10)",
         "Sounds/Hum.asset: Sounds/hum.ogg does not decode: its header cannot be read"},
        {"Ogg whose only audio page is damaged", "hum.ogg", "n = len(b) - 600; b[n:n + 64] = bytes(64)",
         "Sounds/Hum.asset: Sounds/hum.ogg does not decode: it holds no sound"},
    };
    for (const Case& c : cases)
    {
        TempFolder content;
        WriteGoodContent(content);
        const std::string path = content.Path() + "/Sounds/" + c.file;
        // The file is read whole before it is opened again for writing, so it can be changed in
        // place. The path goes in as an argument and needs no quoting within the Python text.
        const ProcessRun damage = RunProcess("python3 -c \"import sys; p = sys.argv[1]; b = bytearray(open(p, 'rb').read()); " +
                                             std::string(c.damage) + "; open(p, 'wb').write(b)\" '" + path + "'");
        // Without this the sound could have stayed intact, and the build's success would look like
        // a fault of the builder.
        ASSERT_EQ(damage.status, 0) << c.what << "\n" << damage.output;
        TempFolder output;
        const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
    }
}

TEST(ContentBuilder, AGoodBuildReplacesTheWholeOutputFolder)
{
    TempFolder content;
    WriteGoodContent(content);
    TempFolder output;
    // A file that the new build does not write. It is missing from the exact listing below, which
    // shows that the folder was replaced and not merely written over.
    output.Write("Data/marker", "the previous build");
    const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
    ASSERT_EQ(run.status, 0) << run.output;
    // project.json names KorvaEditor.dll among the assemblies, yet Managed holds just the two that
    // were handed to the builder, each with its debug file. Second.scene is there twice: as level0
    // and within the bundle "levels".
    EXPECT_EQ(FolderEntries(output.Path() + "/Data"),
              std::vector<std::string>({"Bundles", "Bundles/balls.korva3d", "Bundles/levels.korva3d", "Bundles/pins.korva3d", "Managed",
                                        "Managed/ContentTestScripts.dll", "Managed/ContentTestScripts.dll.mdb",
                                        "Managed/KorvaEngine.dll", "Managed/KorvaEngine.dll.mdb", "korva default resources",
                                        "level0", "mainData", "resources.assets", "sharedassets0.assets",
                                        "sharedassets1.assets"}));
    // Nothing else beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(output.Path()), fs::directory_iterator()), 1);
}

// A builder killed mid-build leaves its hidden staging folder beside the output (and, killed
// between its two renames, the old output set aside with the output itself gone). The next build of
// that output removes them, or puts the old output back, and keeps what is not its own: another
// builder's still running (it holds its folder's lock, as this test does for one), other outputs'
// folders, names of other shapes, and a link of the pattern's name with what it points at.
TEST(ContentBuilder, WhatAKilledBuildLeftBesideTheOutputGoesAtTheNextBuildAndARunningBuildsStays)
{
    TempFolder content;
    WriteGoodContent(content);
    TempFolder output;
    TempFolder elsewhere;
    // If the clean-up followed the link made below, this file would be lost.
    elsewhere.Write("kept", "not the builder's");
    output.Write("Data/marker", "the previous build");
    // A staging folder's name is a dot, the output's name, ".building-" and six characters. This
    // one and the next, with ".previous" added, fit and belong to no running build, so they must
    // go. The others each break one condition: a held lock, a name too short, another output, a
    // missing dot, or being a link.
    output.Write(".Data.building-Ab12Cd/level0", "a killed build's");
    output.Write(".Data.building-Ef34Gh.previous/marker", "set aside by a killed build");
    output.Write(".Data.building-Run123/level0", "a running build's");
    output.Write(".Data.building-Ab12/level0", "too short a name");
    output.Write(".Other.building-Ab12Cd/level0", "another output's");
    output.Write("Data.building-Ab12Cd/level0", "no dot");
    fs::create_directory_symlink(elsewhere.Path(), output.Path() + "/.Data.building-Li12nk");
    // O_CLOEXEC keeps the descriptor out of the builder started below, so the lock stays with this
    // process alone, as if it were another builder at work.
    const int running = open((output.Path() + "/.Data.building-Run123").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
    // Closing releases the lock, so it has to wait until the builder has ended. It comes before
    // the assertion, which would otherwise leave the descriptor open on failure.
    close(running);
    ASSERT_EQ(run.status, 0) << run.output;
    // Only the names directly beside the output are gathered, since the folders' contents are
    // checked on their own below.
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(output.Path()))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    // Gone are the two a killed build left behind. The one set aside as ".previous" is dropped and
    // not put back, because Data itself still exists.
    EXPECT_EQ(beside, std::vector<std::string>({".Data.building-Ab12", ".Data.building-Li12nk", ".Data.building-Run123",
                                                ".Other.building-Ab12Cd", "Data", "Data.building-Ab12Cd"}));
    EXPECT_TRUE(fs::exists(output.Path() + "/Data/mainData"));
    EXPECT_FALSE(fs::exists(output.Path() + "/Data/marker")) << "the new build replaced the old";
    EXPECT_EQ(ReadFile(output.Path() + "/.Data.building-Run123/level0"), "a running build's");
    EXPECT_EQ(ReadFile(elsewhere.Path() + "/kept"), "not the builder's");

    // Killed between the renames: no output, the old one set aside. It is put back before the
    // build, which here fails (no project), and so stays as the output.
    TempFolder swapped;
    // Here no Data folder exists, so the one set aside is the last good output and has to come
    // back under its name.
    swapped.Write(".Data.building-Ij56Kl.previous/marker", "the previous build");
    swapped.Write(".Data.building-Ij56Kl/level0", "the killed build's own");
    // Holds no project.json, so the build fails after the clean-up has run. What is left then
    // shows the clean-up's work alone: with a good build the new output would have replaced the
    // restored one.
    TempFolder empty;
    const ProcessRun failed = RunContentBuilder(empty.Path(), swapped.Path() + "/Data");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_EQ(FolderEntries(swapped.Path()), std::vector<std::string>({"Data", "Data/marker"}));
}

// A build is the same bytes each time: nothing of the builder's memory or clock gets into a file
// (the default font's texture was written from uncleared memory).
TEST(ContentBuilder, TheSameContentBuildsTheSameBytes)
{
    const GoodBuildResult& build = GoodBuild();
    ASSERT_FALSE(build.folder.empty());
    TempFolder output;
    // The same content, but another output folder and another process, so the output's path must
    // not get into the files either.
    const ProcessRun run = RunContentBuilder(build.contentFolder, output.Path() + "/Data");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> files = FolderEntries(build.folder);
    // The names are compared first. The loop goes over the first build's files, so a file that
    // only the second one had would otherwise go unnoticed.
    ASSERT_EQ(FolderEntries(output.Path() + "/Data"), files);
    for (const std::string& file : files)
    {
        // The listing holds folders such as Bundles and Managed, which have no bytes to compare.
        if (!fs::is_regular_file(build.folder + "/" + file))
            continue;
        // Compares inside EXPECT_TRUE, so that a difference prints the file's name and not two
        // binary files.
        EXPECT_TRUE(ReadFile(build.folder + "/" + file) == ReadFile(output.Path() + "/Data/" + file)) << file;
    }
}

// Every file the builder wrote, read by the engine and written again, is the same bytes.
TEST(ContentBuilder, EveryFileReadsBackAndWritesAgainByteIdentical)
{
    const GoodBuildResult& build = GoodBuild();
    ASSERT_FALSE(build.folder.empty());
    const auto& loaded = build.loaded;
    for (const WrittenFile& file : kWrittenFiles)
    {
        SerializedFile* serialized = GetPersistentManager().GetSerializedFileFromPath(file.pathName);
        SerializedFileWriter writer;
        ASSERT_EQ(loaded.count(file.pathName), 1u) << file.file;
        for (const auto& [identifier, object] : loaded.at(file.pathName))
        {
            ASSERT_NE(object, nullptr) << file.file << " " << identifier;
            // The object keeps the identifier it was loaded under. A new numbering would change
            // the references between objects and with them the bytes.
            ASSERT_TRUE(writer.AddObject(*object, identifier));
        }
        // Files outside this one are added in the order in which the original lists them. All
        // their objects are made known too, so that the writer can turn a reference held in memory
        // as an instance ID back into a file and an identifier.
        const auto& externals = serialized->GetExternalRefs();
        for (size_t i = 0; i < externals.size(); ++i)
        {
            const std::string pathName = externals[i].pathName;
            writer.AddExternalFile(pathName);
            // The results are kept under lower-case path names, while a file may spell the name of
            // another with capitals.
            auto other = loaded.find(ToLower(pathName));
            ASSERT_NE(other, loaded.end()) << file.file << " refers to " << pathName;
            for (const auto& [identifier, object] : other->second)
                writer.AddExternalObject(object->GetInstanceID(), pathName, identifier);
        }
        DynamicArray<UInt8> bytes(kMemSerializationTemp);
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << file.file;
        const std::string original = ReadFile(build.folder + "/" + file.file);
        // Compared as one truth value, with the two sizes in the message, so that a failure does
        // not print the files themselves.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()) == original, true) << file.file << ": " << bytes.size()
                                                                              << " bytes against " << original.size();
    }
}

TEST(ContentBuilder, TheLevelsHoldTheScenesObjectsWithTheirFieldsAndReferences)
{
    ASSERT_FALSE(GoodBuild().folder.empty());
    GameObject* lane = FindRoot("mainData", "Lane");
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->GetLayer(), 4u);
    EXPECT_EQ(lane->GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 9));
    ASSERT_EQ(lane->GetTransformPtr()->GetChildCount(), 1);
    // The nesting in the scene file becomes the transform tree: Ball is not a root, so it is
    // reached through Lane's one child and not through FindRoot.
    GameObject& ball = lane->GetTransformPtr()->GetChild(0).GetGameObject();
    EXPECT_STREQ(ball.GetName(), "Ball");
    EXPECT_EQ(TagToString(ball.GetTag()), "Pin");
    ASSERT_NE(ComponentOf<Rigidbody>(&ball), nullptr);
    EXPECT_FLOAT_EQ(ComponentOf<Rigidbody>(&ball)->GetMass(), 6.5f);
    // The built-in sphere, from the built-in file.
    Mesh* sphere = ComponentOf<MeshFilter>(&ball)->GetSharedMesh();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(std::string(sphere->GetName()), "New-Sphere.fbx");
    // The same object and not a copy: the level's reference and the engine's own table must lead
    // to one mesh in the built-in file.
    EXPECT_EQ(sphere, GetBuiltinResources().GetResource(Mesh::kClassID, "New-Sphere.fbx"));

    // Prefab copies with their overrides; the rest as the prefab has it.
    GameObject* pin1 = FindRoot("mainData", "Pin 1");
    GameObject* pin2 = FindRoot("mainData", "Pin 2");
    ASSERT_NE(pin1, nullptr);
    ASSERT_NE(pin2, nullptr);
    // Pin 1 overrides the mass with 1.6 and Pin 2 keeps the prefab's 1.5, so an override must stay
    // with its own copy and not change the prefab for the rest.
    EXPECT_FLOAT_EQ(ComponentOf<Rigidbody>(pin1)->GetMass(), 1.6f);
    EXPECT_FLOAT_EQ(ComponentOf<Rigidbody>(pin2)->GetMass(), 1.5f);
    EXPECT_EQ(pin1->GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 18.29f));
    EXPECT_TRUE(pin1->IsSelfActive());
    EXPECT_FALSE(pin2->IsSelfActive());
    // The override moves the root's Transform alone; the child has one of its own and keeps the
    // prefab's 0.3.
    EXPECT_EQ(pin1->GetTransformPtr()->GetChild(0).GetLocalPosition(), Vector3f(0, 0.3f, 0));
    // A prefab's own references name its objects by the prefab's paths: each copy gets its own.
    for (GameObject* pin : {pin1, pin2})
        EXPECT_EQ(OtherOf(*ComponentOf<MonoBehaviour>(pin)), pin->GetTransformPtr()->GetChild(0).GetGameObject().GetInstanceID());

    // The script's fields, set and defaulted, and its references.
    GameObject* thrower = FindRoot("mainData", "Thrower");
    ASSERT_NE(thrower, nullptr);
    MonoBehaviour* script = ComponentOf<MonoBehaviour>(thrower);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "ContentTestBehaviour");
    // "Pin 1/Head" leads into a prefab copy elsewhere in the scene, so the reference has to be
    // resolved after the copies have been made and renamed.
    EXPECT_EQ(OtherOf(*script), pin1->GetTransformPtr()->GetChild(0).GetGameObject().GetInstanceID());
    // A list of a serializable class, given element by element, is in the script's stream.
    DynamicArray<UInt8> stream(kMemSerializationTemp);
    // The fields of a script have no accessors on the engine's side, so the test writes the
    // component to its saved form and searches the bytes.
    WriteObjectToVector(*script, stream, 0);
    const std::string bytes(reinterpret_cast<const char*>(stream.data()), stream.size());
    // The second step gives its area as an object with x, y, width and height, where the first
    // uses an array. Either way it is saved as four floats in a row, and these sixteen bytes are
    // what is searched for.
    const float area[4] = {4, 4, 8, 8};
    EXPECT_NE(bytes.find("second step"), std::string::npos);
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(area), sizeof(area))), std::string::npos);

    // The second level shares the first level's material and has its own mesh, imported.
    GameObject* floor = FindRoot("level0", "Floor");
    ASSERT_NE(floor, nullptr);
    Mesh* tri = ComponentOf<MeshFilter>(floor)->GetSharedMesh();
    ASSERT_NE(tri, nullptr);
    // In the second face the negative numbers count back from the last vertex: of four, -4, -2 and
    // -1 are the corners 1, 3 and 4. They come with the same texture coordinates as in the first
    // face, so no vertex is added.
    EXPECT_EQ(tri->GetVertexCount(), 4);  // the second face reuses the first face's corners
    // The square is split into two triangles, and the second face adds one.
    EXPECT_EQ(tri->GetPrimitiveCount(), 3);
}

// A material names a built-in shader, which the built-in file holds with its text and the
// script mapper finds by name; its properties are kept as given. Lights are components as any;
// a sound is its WAV file.
TEST(ContentBuilder, MaterialsNameBuiltinShadersAndKeepTheirProperties)
{
    ASSERT_FALSE(GoodBuild().folder.empty());
    GameObject* floor = FindRoot("level0", "Floor");
    ASSERT_NE(floor, nullptr);
    MeshRenderer* renderer = ComponentOf<MeshRenderer>(floor);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    // The renderer gives a reference to a material, not a pointer: the inner cast resolves it to
    // an object, and the outer one gives null if that is missing or of another class.
    Material* material = dynamic_cast<Material*>(static_cast<Object*>(renderer->GetMaterial(0)));
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Red");

    Shader* diffuse = LoadObject<Shader>("library/korva default resources", 20002);
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(material->GetShaderPPtr().GetInstanceID(), diffuse->GetInstanceID());
    // rfind with position 0 looks at the very start alone, so a result of 0 means that the text
    // begins with these words.
    EXPECT_EQ(diffuse->GetScript().rfind("Shader \"Diffuse\"", 0), 0u);
    // Managers are saved at their slot plus one, since the first slot, 0, has the identifier 1.
    ScriptMapper* mapper = LoadObject<ScriptMapper>("mainData", kScriptMapperSlot + 1);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->m_Shaders.Find("Diffuse"), diffuse);
    EXPECT_NE(mapper->m_Shaders.Find("Transparent/Diffuse"), nullptr);
    // The script mapper goes by the name within the shader's text and the built-in table by the
    // file's name; both must lead to the same object.
    EXPECT_EQ(mapper->m_Shaders.Find("Hidden/Internal-GUITexture"),
              GetBuiltinResources().GetResource(Shader::kClassID, "Internal-GUITexture.shader"));

    const KorvaPropertySheet& saved = material->GetSavedProperties();
    // Counted first because at() throws for a missing key, which would end the test without a
    // useful message.
    ASSERT_EQ(saved.m_Colors.count(FastPropertyName("_Color")), 1u);
    const ColorRGBAf color = saved.m_Colors.at(FastPropertyName("_Color"));
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
    ASSERT_EQ(saved.m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
    const KorvaTexEnv& mainTex = saved.m_TexEnvs.at(FastPropertyName("_MainTex"));
    Texture2D* dots = dynamic_cast<Texture2D*>(static_cast<Object*>(mainTex.m_Texture));
    ASSERT_NE(dots, nullptr);
    EXPECT_STREQ(dots->GetName(), "Dots");
    // The scale is the one in the material file. The offset was not given there and must come out
    // as zeros.
    EXPECT_EQ(mainTex.m_Scale, Vector2f(2, 3));
    EXPECT_EQ(mainTex.m_Offset, Vector2f(0, 0));

    // The clip holds the WAV file as Python wrote it.
    AudioSource* source = ComponentOf<AudioSource>(FindRoot("level0", "Sun"));
    ASSERT_NE(source, nullptr);
    AudioClip* clip = source->GetAudioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetType(), 20);
    EXPECT_FALSE(clip->Is3D());
    DynamicArray<UInt8> stored(kMemSerializationTemp);
    // The clip is written to its saved form, and the WAV file, header and all, has to appear in it
    // in one piece. A clip that kept only decoded samples would fail.
    WriteObjectToVector(*clip, stored, 0);
    const std::string file = ReadFile(GoodBuild().contentFolder + "/Sounds/click.wav");
    // A 44-byte header and six samples of two bytes. This also makes sure that the file was read,
    // since an empty string would be found in any data.
    ASSERT_EQ(file.size(), 44u + 12u);
    EXPECT_NE(std::string(stored.begin(), stored.end()).find(file), std::string::npos);

    // The Ogg file as the encoder wrote it, of the Ogg Vorbis type; with an audio system (this host
    // has none) those bytes decode to the encoder's rate, channel and length.
    AudioClip* hum = ComponentOf<AudioSource>(FindRoot("level0", "Speaker"))->GetAudioClip();
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->GetType(), 14);
    // Emptied first, so that the search below sees Hum's bytes and nothing of Click's.
    stored.clear();
    WriteObjectToVector(*hum, stored, 0);
    const std::string encoded = ReadFile(GoodBuild().contentFolder + "/Sounds/hum.ogg");
    // An empty string is found everywhere, so the search means something only if the file was
    // really read.
    ASSERT_GT(encoded.size(), 4u);
    EXPECT_NE(std::string(stored.begin(), stored.end()).find(encoded), std::string::npos);
    {
        // The audio manager is put in for this block alone. The slot must be empty at the start,
        // and it is emptied again at the end, so the other tests find the host as it was.
        ASSERT_EQ(GetManagerByIndexIfExists(kAudioManagerSlot), nullptr);
        audiokit::SetOutputConfiguration(audiokit::OutputConfiguration());
        AudioManager* audio = InstallNewManager<AudioManager>(kAudioManagerSlot);
        audio->AwakeFromLoad(0);
        // A clip of its own, so that the one loaded from level0 is not touched and still writes
        // the same bytes.
        AudioClip* decoded = NewResetObject<AudioClip>();
        EXPECT_TRUE(decoded->InitFromMemory(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), false, false, 0,
                                            false, hum->GetType(), 0));
        EXPECT_EQ(decoded->GetFrequency(), 22050);
        EXPECT_EQ(decoded->GetChannelCount(), 1);
        // 5513 samples at 22050 a second, a little over a quarter of a second.
        EXPECT_NEAR(decoded->GetLengthSeconds(), 5513.0 / 22050.0, 0.001);
        // The clip goes while the audio system it was decoded with still exists. After that the
        // slot is cleared before the manager is deleted, so that it does not point at a deleted
        // object.
        DestroyObjectImmediate(decoded);
        SetManagerByIndex(kAudioManagerSlot, nullptr);
        DeleteObject(audio);
    }

    // The imported font: dynamic, on its face, with its texture and its material on the text
    // shader in the same file, drawing the text mesh that names it.
    TextMesh* sign = ComponentOf<TextMesh>(FindRoot("level0", "Sign"));
    ASSERT_NE(sign, nullptr);
    Font* title = sign->GetFont();
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetName(), "Title");
    EXPECT_TRUE(title->IsDynamic());
    EXPECT_EQ(title->GetFontNames(), std::vector<std::string>({"DejaVu Serif"}));
    EXPECT_EQ(title->GetFontSize(), 24);
    // The ascent is a part of the size of 24: more than half of it and not above it. The bounds
    // are loose, so that they do not depend on the exact figures of the font file.
    EXPECT_GT(title->GetAscent(), 12.0f);
    EXPECT_LE(title->GetAscent(), 24.0f);
    Texture2D* titleTexture = dynamic_cast<Texture2D*>(static_cast<Texture*>(title->GetTexture()));
    Material* titleMaterial = title->GetMaterial();
    ASSERT_NE(titleTexture, nullptr);
    ASSERT_NE(titleMaterial, nullptr);
    EXPECT_EQ(titleMaterial->GetTexture(FastPropertyName("_MainTex")), titleTexture);
    EXPECT_EQ(titleMaterial->GetShaderPPtr().GetInstanceID(),
              GetBuiltinResources().GetResource(Shader::kClassID, "Font.shader")->GetInstanceID());
    // Finds the shared file that holds an object by loading the file's objects and comparing
    // pointers; the result is empty when neither has it. The font's texture and material have no
    // asset files of their own, so they must be stored beside the font that brought them.
    const auto fileOf = [](Object* object) {
        for (const char* file : {"sharedassets0.assets", "sharedassets1.assets"})
        {
            SerializedFile* serialized = GetPersistentManager().GetSerializedFileFromPath(file);
            std::vector<SInt32> identifiers;
            serialized->GetAllFileIDs(identifiers);
            for (SInt32 identifier : identifiers)
                if (LoadObject<Object>(file, identifier) == object)
                    return std::string(file);
        }
        return std::string();
    };
    EXPECT_EQ(fileOf(title), "sharedassets1.assets");
    EXPECT_EQ(fileOf(titleTexture), "sharedassets1.assets");
    EXPECT_EQ(fileOf(titleMaterial), "sharedassets1.assets");
    RenderedGlyph serifGlyph;
    ASSERT_NE(title->RenderGlyph('A', 0, 0, serifGlyph), nullptr);
    EXPECT_GT(serifGlyph.rows, 12);
    EXPECT_EQ(sign->GetText(), "Strike");
    // A text other than the loaded one, so the mesh has to be laid out anew with the imported
    // font.
    sign->SetText("Spare");
    Mesh* signMesh = sign->GetMesh();
    // Four vertices to a letter, and "Spare" has five letters. A missing mesh counts as 0, so it
    // fails here without being dereferenced.
    EXPECT_GE(signMesh != nullptr ? signMesh->GetVertexCount() : 0, 5 * 4);
    sign->SetText("Strike");  // as loaded, for the tests that write the file again

    // The keyframes as given: the curve between them is the Hermite ease 3t^2 - 2t^3.
    Animation* animation = ComponentOf<Animation>(FindRoot("level0", "Speaker"));
    ASSERT_NE(animation, nullptr);
    AnimationClip* bob = animation->GetClip();
    ASSERT_NE(bob, nullptr);
    EXPECT_STREQ(bob->GetName(), "Bob");
    ASSERT_EQ(bob->GetPositionCurves().size(), 1u);
    const AnimationCurveVec3& rise = bob->GetPositionCurves().front().curve;
    ASSERT_EQ(rise.GetKeyCount(), 2);
    // At a quarter of a second 3 · 0.0625 - 2 · 0.015625 = 0.15625, where a straight line between
    // the keys would give 0.25. The slopes must therefore have been kept as given.
    EXPECT_NEAR(rise.EvaluateClamp(0.25f).y, 3 * 0.0625 - 2 * 0.015625, 1e-5);
    // z is 5 in both keys with flat slopes, so it must stay at 5 between them.
    EXPECT_NEAR(rise.EvaluateClamp(0.5f).z, 5.0f, 1e-5);
    ASSERT_EQ(bob->GetFloatCurves().size(), 1u);
    // The curve names its script by class name, and the build has to turn that into a reference to
    // the script object.
    const MonoScript* animated = bob->GetFloatCurves().front().script;
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->GetScriptClassName(), "ContentTestBehaviour");
    EXPECT_NEAR(bob->GetFloatCurves().front().curve.EvaluateClamp(1.0f), 2.0f, 1e-5);

    Light* sun = ComponentOf<Light>(FindRoot("level0", "Sun"));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetType(), kLightDirectional);
    EXPECT_EQ(sun->GetIntensity(), 0.5f);
    EXPECT_EQ(sun->GetColor().g, 0.5f);

    // A flare is an asset like any; elements of a given array start from zeros, not the defaults.
    LensFlare* lensFlare = ComponentOf<LensFlare>(FindRoot("level0", "Sun"));
    ASSERT_NE(lensFlare, nullptr);
    EXPECT_EQ(lensFlare->GetBrightness(), 0.75f);
    Flare* flare = lensFlare->GetFlare();
    ASSERT_NE(flare, nullptr);
    EXPECT_STREQ(flare->GetName(), "Sun");
    // The flare and the red material name the same picture, so both must refer to one texture and
    // not to a copy each.
    EXPECT_EQ(flare->GetTextureID(), dots->GetInstanceID());
    EXPECT_EQ(flare->GetTextureLayout(), 1);
    EXPECT_FALSE(flare->GetUseFog());
    ASSERT_EQ(flare->GetElements().size(), 2u);
    // The second element is the one checked field by field, because its values differ from zero
    // and from the first element's.
    const FlareElement& far = flare->GetElements()[1];
    EXPECT_EQ(far.m_ImageIndex, 3u);
    EXPECT_EQ(far.m_Position, 1.5f);
    EXPECT_EQ(far.m_Size, 2.5f);
    EXPECT_EQ(far.m_Color.g, 0.25f);
    EXPECT_TRUE(far.m_Rotate);
    EXPECT_FALSE(far.m_Zoom);
    EXPECT_FALSE(flare->GetElements()[0].m_UseLightColor);
}

// The built-in file serves the engine's table under the names it asks for: every primitive mesh
// (the older names with their new shapes), the internal shaders, the spot lights' cookie and the
// default font, which renders with its own face into its texture through its material.
TEST(ContentBuilder, TheBuiltinFileServesTheDefaultFontTheCookieAndEveryPrimitiveName)
{
    ASSERT_FALSE(GoodBuild().folder.empty());
    BuiltinResources& builtins = GetBuiltinResources();
    // Pairs of an older name and the one whose shape it must have. Cube and Quad stand under one
    // name, so for them the comparison of shapes is with the same object and what counts is that
    // they exist.
    const std::pair<const char*, const char*> shapes[] = {{"Sphere.fbx", "New-Sphere.fbx"},
                                                          {"Cylinder.fbx", "New-Cylinder.fbx"},
                                                          {"Plane.fbx", "New-Plane.fbx"},
                                                          {"Capsule.fbx", "New-Capsule.fbx"},
                                                          {"Cube.fbx", "Cube.fbx"},
                                                          {"Quad.fbx", "Quad.fbx"}};
    for (const auto& [older, newer] : shapes)
    {
        Mesh* old = static_cast<Mesh*>(builtins.GetResource(Mesh::kClassID, older));
        Mesh* current = static_cast<Mesh*>(builtins.GetResource(Mesh::kClassID, newer));
        ASSERT_NE(old, nullptr) << older;
        ASSERT_NE(current, nullptr) << newer;
        // The older entry bears its own name, so it is an object of its own with the newer one's
        // shape, and not a second way to reach that one.
        EXPECT_STREQ(old->GetName(), older);
        EXPECT_GT(old->GetVertexCount(), 0) << older;
        EXPECT_EQ(old->GetVertexCount(), current->GetVertexCount()) << older;
        EXPECT_EQ(old->GetBounds().GetExtent(), current->GetBounds().GetExtent()) << older;
    }

    ScriptMapper* mapper = LoadObject<ScriptMapper>("mainData", kScriptMapperSlot + 1);
    ASSERT_NE(mapper, nullptr);
    // Pairs of the file name in the engine's table and the name within the shader's text. The two
    // need not resemble each other, as with "Font.shader" and "GUI/Text Shader".
    const std::pair<const char*, const char*> shaders[] = {{"Internal-Halo.shader", "Hidden/Internal-Halo"},
                                                           {"Font.shader", "GUI/Text Shader"},
                                                           {"Internal-BlitCopy.shader", "Hidden/BlitCopy"},
                                                           {"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
                                                           {"Shadow-ScreenBlurRotated.shader",
                                                            "Hidden/Shadow-ScreenBlurRotated"},
                                                           {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
                                                           {"Camera-DepthNormalTexture.shader",
                                                            "Hidden/Camera-DepthNormalTexture"},
                                                           {"Internal-PrePassLighting.shader",
                                                            "Hidden/Internal-PrePassLighting"},
                                                           {"Internal-PrePassCollectShadows.shader",
                                                            "Hidden/Internal-PrePassCollectShadows"},
                                                           {"Internal-CombineDepthNormals.shader",
                                                            "Hidden/Internal-CombineDepthNormals"}};
    for (const auto& [file, name] : shaders)
    {
        Shader* shader = static_cast<Shader*>(builtins.GetResource(Shader::kClassID, file));
        ASSERT_NE(shader, nullptr) << file;
        EXPECT_EQ(shader->GetScript().rfind(std::string("Shader \"") + name + "\"", 0), 0u) << file;
        // The same shader has to come from both look-ups, by file and by name.
        EXPECT_EQ(mapper->m_Shaders.Find(name), shader) << name;
    }

    // A soft disc, clamped: opaque in the middle, nothing at the border.
    Texture2D* cookie = static_cast<Texture2D*>(builtins.GetResource(Texture2D::kClassID, "Soft.psd"));
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(cookie->GetWrapMode(), kTexWrapClamp);
    const int size = cookie->GetDataWidth();
    // Large enough that a quarter, the middle and the border are different pixels.
    ASSERT_GT(size, 8);
    EXPECT_GT(cookie->GetPixel(0, size / 2, size / 2).a, 0.95f);
    EXPECT_EQ(cookie->GetPixel(0, 0, size / 2).a, 0.0f);
    EXPECT_EQ(cookie->GetPixel(0, size - 1, size - 1).a, 0.0f);
    // Midway between the border at 0 and the centre at size / 2. A value clearly between the two
    // ends shows that the disc fades and has no hard edge.
    const float halfway = cookie->GetPixel(0, size / 4, size / 2).a;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    // Render settings without a cookie of their own hand spot lights this one (the table knows it
    // by its file name; the texture is named "Soft").
    RenderSettings* settings = static_cast<RenderSettings*>(
        Object::CreateInstanceOfClass(RenderSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    settings->ResetToDefaults();
    // The settings were just reset and name no cookie, so what comes back is the built-in
    // fallback. They are created here by hand and not installed as the manager, so they are
    // deleted right after.
    EXPECT_EQ(settings->GetSpotCookie(), cookie);
    DeleteObject(settings);

    // Font, material and texture stand in the table under the same name, and the class asked for
    // tells them apart.
    Font* font = static_cast<Font*>(builtins.GetResource(Font::kClassID, "Arial.ttf"));
    Material* material = static_cast<Material*>(builtins.GetResource(Material::kClassID, "Arial.ttf"));
    Texture2D* texture = static_cast<Texture2D*>(builtins.GetResource(Texture2D::kClassID, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    ASSERT_FALSE(font->GetFontNames().empty());
    // The table's name is "Arial.ttf", but the face inside is DejaVu Sans; code that looks for the
    // font must go by the table's name.
    EXPECT_EQ(font->GetFontNames().front(), "DejaVu Sans");
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_GT(font->GetAscent(), 8.0f);
    EXPECT_LE(font->GetAscent(), 16.0f);
    EXPECT_EQ(font->GetTexture().GetInstanceID(), texture->GetInstanceID());
    EXPECT_EQ(font->GetMaterial().GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(material->GetShaderPPtr().GetInstanceID(), builtins.GetResource(Shader::kClassID, "Font.shader")->GetInstanceID());
    // The chain has to close: the font names the material and the texture, and the material names
    // that same texture. Glyphs drawn into any other texture would not show in the text.
    EXPECT_EQ(material->GetTexture(FastPropertyName("_MainTex")), texture);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    RenderedGlyph glyph;
    ASSERT_NE(font->RenderGlyph('A', 0, 0, glyph), nullptr);
    EXPECT_GT(glyph.width, 4);
    EXPECT_GT(glyph.rows, 4);

    // A text mesh without a font of its own lays its text out with the default font.
    GameObject& text = CreateGameObject("Text", {"MeshRenderer", "TextMesh"});
    TextMesh* textMesh = ComponentOf<TextMesh>(&text);
    ASSERT_NE(textMesh, nullptr);
    EXPECT_EQ(textMesh->GetFont(), font);
    textMesh->SetText("Strike");
    Mesh* laidOut = textMesh->GetMesh();
    // Counted before the game object is destroyed, since the mesh belongs to its text mesh. The
    // expectation comes after, so the object is gone whether or not it holds.
    const int vertices = laidOut != nullptr ? laidOut->GetVertexCount() : 0;
    DestroyGameObjectHierarchy(text);
    // Six letters of four vertices each.
    EXPECT_GE(vertices, 6 * 4);
}

TEST(ContentBuilder, TheResourcesTableFindsItsEntriesAndTheirDependencies)
{
    ASSERT_FALSE(GoodBuild().folder.empty());
    ResourceManager* resources = LoadObject<ResourceManager>("mainData", kResourceManagerSlot + 1);
    ASSERT_NE(resources, nullptr);
    // The case does not matter: the entry is stored as "pins/heavy". The result is a range, which
    // here must hold exactly one entry.
    const auto [first, last] = resources->FindEntries("PINS/Heavy");
    ASSERT_EQ(std::distance(first, last), 1);
    GameObject* heavy = dynamic_cast<GameObject*>(static_cast<Object*>(first->second));
    ASSERT_NE(heavy, nullptr);
    // Heavy changes the 1.5 of the prefab it is made from to 2.
    EXPECT_FLOAT_EQ(ComponentOf<Rigidbody>(heavy)->GetMass(), 2.0f);
    std::vector<std::string> keys;
    for (const auto& [key, object] : resources->GetAllEntries())
        keys.push_back(key);
    // Keys are the paths below Resources, in lower case and without the extension. dots.png lies
    // there too but is no entry, as it is just the source that Dots.asset imports.
    EXPECT_EQ(keys, std::vector<std::string>({"dots", "pins/ball", "pins/heavy"}));
    // The texture holds the PNG's pixels.
    const auto [dots, dotsEnd] = resources->FindEntries("Dots");
    ASSERT_EQ(std::distance(dots, dotsEnd), 1);
    Texture2D* texture = dynamic_cast<Texture2D*>(static_cast<Object*>(dots->second));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetDataWidth(), 2);
    const ColorRGBAf red = texture->GetPixel(0, 0, 0);
    const ColorRGBAf blue = texture->GetPixel(0, 1, 0);
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
    EXPECT_FLOAT_EQ(blue.b, 1.0f);
    // The PNG's alpha of 128, out of 255, must come through unchanged by the import.
    EXPECT_NEAR(blue.a, 128.0f / 255.0f, 1e-6f);
    // The folder is matched without regard to case but as a whole path element, so "pinsx" is not
    // in "pins".
    EXPECT_TRUE(IsPathInFolder("pins/heavy", "Pins"));
    EXPECT_FALSE(IsPathInFolder("pinsx/heavy", "pins"));
}

// A file of an uncompressed bundle (loaded), read and written again: the same bytes as in the
// stream. Its external files are the data folder's, or loaded files of the same bundle.
void ExpectBundleFileRewritesIdentically(const GoodBuildResult& build, const std::string& bundle, const std::string& file,
                                         const std::vector<std::string>& bundleFiles)
{
    SerializedFile* serialized = GetPersistentManager().GetSerializedFileFromPath(file);
    ASSERT_NE(serialized, nullptr) << file;
    // Lists a file's objects with their identifiers. A file the persistent manager does not know
    // gives an empty list and no failure; the assertion above has already covered the file under
    // test.
    auto objectsOf = [](const std::string& pathName) {
        std::vector<std::pair<SInt32, Object*>> objects;
        SerializedFile* other = GetPersistentManager().GetSerializedFileFromPath(pathName);
        std::vector<SInt32> identifiers;
        if (other != nullptr)
            other->GetAllFileIDs(identifiers);
        for (SInt32 identifier : identifiers)
            objects.push_back({identifier, LoadObject<Object>(pathName, identifier)});
        return objects;
    };
    SerializedFileWriter writer;
    for (const auto& [identifier, object] : objectsOf(file))
    {
        ASSERT_NE(object, nullptr) << file << " " << identifier;
        writer.AddObject(*object, identifier);
    }
    const auto& externals = serialized->GetExternalRefs();
    for (size_t i = 0; i < externals.size(); ++i)
    {
        const std::string pathName = externals[i].pathName;
        std::vector<std::pair<SInt32, Object*>> objects;
        // A file of the same bundle is not among the good build's loaded files, so its objects are
        // fetched here; the others come from the data folder's list, whose keys are lower case.
        if (std::find(bundleFiles.begin(), bundleFiles.end(), pathName) != bundleFiles.end())
            objects = objectsOf(pathName);
        else
        {
            auto other = build.loaded.find(ToLower(pathName));
            ASSERT_NE(other, build.loaded.end()) << pathName;
            objects = other->second;
        }
        writer.AddExternalFile(pathName);
        for (const auto& [identifier, object] : objects)
            writer.AddExternalObject(object->GetInstanceID(), pathName, identifier);
    }
    DynamicArray<UInt8> bytes(kMemSerializationTemp);
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    // The bundle wraps its files in a stream of its own, so the rewritten file is searched for
    // within it. That works only while the stream is not compressed, which is why the bundle
    // "balls" is not checked this way.
    EXPECT_NE(ReadFile(build.folder + "/Bundles/" + bundle + ".korva3d").find(std::string(bytes.begin(), bytes.end())),
              std::string::npos)
        << file;
}

// The bundles open in the engine from their bytes, as a download would hand them over, and give
// their assets by name with what they need; a bundle of a level holds the level's files.
TEST(ContentBuilder, BundlesOpenFromMemoryWithTheirAssets)
{
    const GoodBuildResult& build = GoodBuild();
    ASSERT_FALSE(build.folder.empty());
    // Opens a bundle from its bytes and returns it, or whatever the request holds once the wait is
    // over; the callers check for null. The request is released here, and the bundle goes on being
    // used after it.
    auto open = [&](const std::string& name) -> AssetBundle* {
        const std::string bytes = ReadFile(build.folder + "/Bundles/" + name + ".korva3d");
        AssetBundleCreateRequest* request =
            new AssetBundleCreateRequest(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
        if (request->Queued())
            GetPreloadManager().AddToQueue(request);
        // No player loop runs in a test, so the preload manager is updated by hand. The limit of
        // 20000 rounds of a millisecond, some twenty seconds, keeps a request that does not finish
        // from hanging the test.
        for (int i = 0; i < 20000 && !request->IsDone(); ++i)
        {
            GetPreloadManager().Update();
            Thread::Sleep(0.001);
        }
        AssetBundle* bundle = request->GetAssetBundle();
        request->Release();
        return bundle;
    };
    AssetBundle* pins = open("pins");
    ASSERT_NE(pins, nullptr);
    // Assets are found by their file's name without folder or extension, in any case: the project
    // lists "Prefabs/Pin.prefab".
    EXPECT_TRUE(pins->Contains("PIN"));
    EXPECT_TRUE(pins->Contains("lane"));
    Object* pin = pins->LoadAsset("Pin", GameObject::kClassID);
    ASSERT_NE(pin, nullptr);
    // The prefab is the first in the bundle's list of assets, and it must also be the main one.
    EXPECT_EQ(pins->GetMainAsset(), pin);
    // The bundle's own copy, not the level's.
    EXPECT_NE(pin, FindRoot("mainData", "Pin 1"));
    GameObject& pinObject = static_cast<GameObject&>(*pin);
    EXPECT_FLOAT_EQ(ComponentOf<Rigidbody>(&pinObject)->GetMass(), 1.5f);
    // The reference within the prefab has to lead to the child of the bundle's own copy, and not
    // to a pin of the level that is loaded at the same time.
    EXPECT_EQ(OtherOf(*ComponentOf<MonoBehaviour>(&pinObject)),
              pinObject.GetTransformPtr()->GetChild(0).GetGameObject().GetInstanceID());
    // The bundle's file, read and written again, is the same bytes as in the (uncompressed) stream.
    ExpectBundleFileRewritesIdentically(build, "pins", "CAB-pins", {});
    // Lane.asset is in the bundle as well as in the first level's shared assets, so it has to load
    // from here under its own name.
    Object* lane = pins->LoadAsset("lane", PhysicMaterial::kClassID);
    ASSERT_NE(lane, nullptr);
    EXPECT_FLOAT_EQ(static_cast<PhysicMaterial*>(lane)->GetDynamicFriction(), 0.04f);

    AssetBundle* balls = open("balls");
    ASSERT_NE(balls, nullptr);
    Object* ball = balls->LoadAsset("ball", Mesh::kClassID);
    ASSERT_NE(ball, nullptr);
    // This is the compressed bundle, so a mesh with vertices shows that its data was unpacked.
    EXPECT_GT(static_cast<Mesh*>(ball)->GetVertexCount(), 0);
    UnloadAssetBundleFile(pins, true);
    UnloadAssetBundleFile(balls, true);

    // A bundle of a level: the level's shared assets (the preload list of the level's own copies of
    // its assets, then the bundle object, which names no assets) and its objects, under the names
    // by which the engine loads a level from a bundle.
    AssetBundle* levels = open("levels");
    ASSERT_NE(levels, nullptr);
    // A level in a bundle is two files, named after its scene: the objects, and the assets they
    // share.
    const std::string shared = "BuildPlayer-Second.sharedAssets", objects = "BuildPlayer-Second";
    // The bundle object is the second in the shared file, after the preload list at identifier 1.
    EXPECT_EQ(LoadObject<AssetBundle>(shared, 2), levels);
    EXPECT_EQ(levels->GetMainAsset(), nullptr);
    EXPECT_FALSE(levels->Contains("red"));
    SerializedFile* sharedFile = GetPersistentManager().GetSerializedFileFromPath(shared);
    ASSERT_NE(sharedFile, nullptr);
    std::vector<SInt32> sharedIdentifiers;
    sharedFile->GetAllFileIDs(sharedIdentifiers);
    PreloadData* preload = LoadObject<PreloadData>(shared, 1);
    ASSERT_NE(preload, nullptr);
    // The two are the list and the bundle object, so the list must name the rest of the file with
    // nothing missing and nothing twice over in the count.
    EXPECT_EQ(preload->m_Assets.size() + 2, sharedIdentifiers.size()) << "every asset but the list and the bundle";
    GameObject* floor = FindRoot(objects, "Floor");
    ASSERT_NE(floor, nullptr);
    const PPtr<Object> red = ComponentOf<MeshRenderer>(floor)->GetMaterial(0);
    ASSERT_NE(static_cast<Object*>(red), nullptr);
    // The level is loaded twice in this process, from the data folder and from the bundle, and the
    // two floors must not share their material.
    EXPECT_NE(red.GetInstanceID(), ComponentOf<MeshRenderer>(FindRoot("level0", "Floor"))->GetMaterial(0).GetInstanceID())
        << "the bundle's own copy";
    // Differing from level0's copy is not enough: the material has to be one of the objects in the
    // bundle's shared file, and the next check finds it in the preload list as well.
    EXPECT_TRUE(std::any_of(sharedIdentifiers.begin(), sharedIdentifiers.end(),
                            [&](SInt32 identifier) { return LoadObject<Object>(shared, identifier) == static_cast<Object*>(red); }));
    EXPECT_TRUE(std::any_of(preload->m_Assets.begin(), preload->m_Assets.end(),
                            [&](const PPtr<Object>& asset) { return asset.GetInstanceID() == red.GetInstanceID(); }));
    EXPECT_NE(FindRoot(objects, "Sun"), nullptr);
    // The two files refer to each other, so each is named as the other's neighbour within the
    // bundle. Otherwise the helper would look for it among the data folder's files and fail.
    ExpectBundleFileRewritesIdentically(build, "levels", shared, {objects});
    ExpectBundleFileRewritesIdentically(build, "levels", objects, {shared});
    // Unloaded after the last check, since the pointers taken above come from this bundle.
    UnloadAssetBundleFile(levels, true);
}

// A reader written from the file format alone (Python's struct) sees the first level's objects
// with their components where the builder put them.
TEST(ContentBuilder, AReaderWrittenApartFromTheEngineSeesTheLevelsObjects)
{
    const GoodBuildResult& build = GoodBuild();
    ASSERT_FALSE(build.folder.empty());
    const ProcessRun run = RunProcess(std::string("python3 '") + KORVA_CONTENT_TEST_TOOLS + "/describe_data_file.py' '" +
                                      build.folder + "/mainData'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Transform 4, Rigidbody 54, MeshFilter 33, BoxCollider 65, CapsuleCollider 136, MonoBehaviour 114.
    const char* expected[] = {
        "\n14 147\n",  // the resources table at slot 13 + 1
        "gameobject Lane: 4 65\n",
        "gameobject Ball: 4 54 33\n",
        "gameobject Pin 1: 4 54 136 114\n",
        "gameobject Head: 4\n",
        "gameobject Thrower: 4 114\n",
        "external sharedassets0.assets\n",
        "external library/korva default resources\n",
    };
    // Behind a game object's name stand the class numbers of its components in their order.
    // Transform comes first even where the scene file lists none, as for Ball, whose entry has
    // just a Rigidbody and a MeshFilter.
    for (const char* line : expected)
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    // The line has to stand at the very start of the output, so the player settings must be the
    // file's first object.
    EXPECT_EQ(run.output.rfind("1 129\n", 0), 0u) << "the player settings at slot 0 + 1\n" << run.output;

    // The built-in file's objects at the local identifiers of the engine's table: meshes 43,
    // shaders 48, textures 28, the font 128 and its material 21.
    const ProcessRun builtins = RunProcess(std::string("python3 '") + KORVA_CONTENT_TEST_TOOLS + "/describe_data_file.py' '" +
                                           build.folder + "/korva default resources'");
    ASSERT_EQ(builtins.status, 0) << builtins.output;
    const char* entries[] = {"\n10200 43\n", "\n10203 43\n", "\n10204 43\n", "\n10205 43\n", "\n10207 43\n",
                             "\n10210 43\n", "\n105 48\n",   "\n10101 48\n", "\n10001 28\n", "\n10100 21\n",
                             "\n10102 128\n", "\n10103 28\n"};
    // A line break is put before the output so that an entry on its first line can match too. The
    // breaks around each entry keep "105 48" from matching inside a longer number.
    for (const char* line : entries)
        EXPECT_NE(("\n" + builtins.output).find(line), std::string::npos) << line << builtins.output;
}

// Terrain data imported from pictures (Pillow writes them): a heightmap of the wrong depth or
// size, a file that is no PNG, a detail layer of another size than the grid, layers without a
// grid and a size out of range are refused naming the file.
TEST(ContentBuilder, TerrainPicturesOfTheWrongKindAreRefusedNamingTheFile)
{
    struct Case
    {
        const char* what;
        const char* import;  // the TerrainData asset's import object
        const char* error;
    };
    // Two sizes are at work here. hill.png has 33 pixels a side, which is 16 · 2 + 1 and fits a
    // heightmap, while 40 fits no n. gray8.png is 16 a side, so it fails as heights for its depth
    // and as a detail layer of 32 for its size. The flat size has a 0, which is refused though the
    // heightmap itself is good.
    const Case cases[] = {
        {"8-bit heights", R"({ "heightmap": "gray8.png" })", "Terrain/gray8.png must be a 16-bit grayscale PNG"},
        {"heights not 16 × 2^n + 1", R"({ "heightmap": "wide.png" })",
         "Terrain/wide.png must be square with 16 × 2^n + 1 pixels a side (33, 65, 129 …), not 40 x 40"},
        {"no PNG", R"({ "heightmap": "Bad.asset" })", "Terrain/Bad.asset is not a PNG file"},
        {"detail layer of another size", R"({ "detailResolution": 32, "details": ["gray8.png"] })",
         "Terrain/gray8.png must be 32 pixels a side, as the detail resolution"},
        {"16-bit detail layer", R"({ "detailResolution": 32, "details": ["hill.png"] })",
         "Terrain/hill.png must be a 8-bit grayscale PNG"},
        {"layers without a grid", R"({ "details": ["gray8.png"] })", "detail layers need a \"detailResolution\""},
        {"flat size", R"({ "heightmap": "hill.png", "size": [0, 1, 1] })", "\"size\" is [x, y, z]"},
        {"unknown key", R"({ "heights": "hill.png" })", "import: unknown key \"heights\""},
    };
    for (const Case& c : cases)
    {
        TempFolder content;
        WriteGoodContent(content);
        // The asset doubles as the file that is no PNG in the third case, since it is JSON text.
        content.Write("Terrain/Bad.asset", std::string(R"({ "class": "TerrainData", "import": )") + c.import + " }");
        // Runs after the asset is written, because that makes the Terrain folder the pictures go
        // into. All three pictures are made for each case, whichever of them it names.
        const ProcessRun pictures = RunProcess(
            "/usr/bin/python3 -c \"import sys, numpy as np; from PIL import Image; d = sys.argv[1]; "
            "Image.fromarray(np.zeros((33, 33), np.uint16)).save(d + '/hill.png'); "
            "Image.fromarray(np.zeros((40, 40), np.uint16)).save(d + '/wide.png'); "
            "Image.fromarray(np.zeros((16, 16), np.uint8), mode='L').save(d + '/gray8.png')\" '" + content.Path() + "/Terrain'");
        ASSERT_EQ(pictures.status, 0) << pictures.output;
        // Refers to the terrain data from a collider, so that the asset is part of the level and
        // the builder imports it.
        content.Write("Levels/Second.scene", R"({ "objects": [ { "name": "Ground", "components": [
            { "class": "TerrainCollider", "fields": { "m_TerrainData": { "asset": "Terrain/Bad.asset" } } } ] } ] })");
        TempFolder output;
        const ProcessRun run = RunContentBuilder(content.Path(), output.Path() + "/Data");
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
    }
}
