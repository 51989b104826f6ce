// Builds the sample bundle's main data file: the global managers the player reads at start-up
// and the first level (a camera, a small hierarchy of game objects and one with a script).
//
//   korva-bundlebuilder <output mainData> <engine assembly file name> ...
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "tools/BundleBuilder/SampleBundle.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Makes an instance of the class registered under T::kClassID and runs ResetToDefaults on it, so a
// caller sets just the values that differ from the defaults. A null from the factory is passed on
// as null. The cast relies on T being the type that belongs to that class ID.
template <class T>
T* CreateObject()
{
    Object* object = Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->ResetToDefaults();
    return static_cast<T*>(object);
}

// The Transform is added right away and so is the first component. main relies on it when it
// parents the ball to the lane, and components added later, such as the camera, follow it.
GameObject* CreateGameObject(const char* name, unsigned tag)
{
    GameObject* gameObject = CreateObject<GameObject>();
    gameObject->SetName(name);
    gameObject->SetTag(tag);
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    return gameObject;
}

// Every component of the game object goes into the file after it.
void AddGameObject(SerializedFileWriter& writer, GameObject& gameObject, SInt32& nextIdentifier)
{
    // The number is used and then advanced, and nextIdentifier is a reference, so the next game
    // object continues where this one stopped. An object with two components that starts at 101
    // takes 101 to 103 and leaves 104.
    writer.AddObject(gameObject, nextIdentifier++);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        writer.AddObject(gameObject.GetComponentAtIndex(i), nextIdentifier++);
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s <output mainData> <assembly file name>...\n", argv[0]);
        return 2;
    }
    InitializeEngineRuntime();
    InitializeEngine();

    SerializedFileWriter writer;
    // A manager's identifier is its slot plus one, so slot 0 becomes object 1 and no manager takes
    // 0. The level's objects are numbered from 100 and stay clear of them.
    auto addManager = [&writer](Object* manager, int slot) { writer.AddObject(*manager, slot + 1); };

    PlayerSettings* playerSettings = CreateObject<PlayerSettings>();
    playerSettings->companyName = SampleBundle::kCompanyName;
    playerSettings->productName = SampleBundle::kProductName;
    playerSettings->iPhoneBundleIdentifier = SampleBundle::kBundleIdentifier;
    addManager(playerSettings, kPlayerSettingsSlot);
    addManager(CreateObject<InputManager>(), kInputManagerSlot);
    addManager(CreateObject<TagManager>(), kTagManagerSlot);
    MonoManager* monoManager = CreateObject<MonoManager>();
    // The usage check above guarantees at least one name here, and the names keep the order of the
    // command line.
    monoManager->SetAssemblyNames(std::vector<std::string>(argv + 2, argv + argc));
    addManager(monoManager, kMonoManagerSlot);
    addManager(CreateObject<GraphicsSettings>(), kGraphicsSettingsSlot);
    addManager(CreateObject<TimeManager>(), kTimeManagerSlot);
    addManager(CreateObject<DelayedCallManager>(), kDelayedCallManagerSlot);
    addManager(CreateObject<PhysicsManager>(), kPhysicsManagerSlot);
    BuildSettings* buildSettings = CreateObject<BuildSettings>();
    buildSettings->levels = {SampleBundle::kFirstLevelPath};
    buildSettings->m_Version = "4.2.1f4";
    addManager(buildSettings, kBuildSettingsSlot);
    addManager(CreateObject<QualitySettings>(), kQualitySettingsSlot);

    // The first level.
    SInt32 nextIdentifier = SampleBundle::kFirstLevelObjectIdentifier;
    GameObject* cameraObject = CreateGameObject(SampleBundle::kCameraName, kMainCameraTag);
    Camera* camera = static_cast<Camera*>(AddComponentUnchecked(*cameraObject, Camera::kClassID, nullptr));
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(SampleBundle::kClearColor[0], SampleBundle::kClearColor[1],
                                          SampleBundle::kClearColor[2], SampleBundle::kClearColor[3]));
    GameObject* lane = CreateGameObject(SampleBundle::kLaneName, kUntagged);
    GameObject* ball = CreateGameObject(SampleBundle::kBallName, kUntagged);
    // Linked before anything is written, so that both transforms carry the relation into the file.
    ball->GetTransformPtr()->SetParent(lane->GetTransformPtr(), 0);
    // The script asset names its class; the player resolves it once the assemblies are loaded.
    MonoScript* script = CreateObject<MonoScript>();
    script->Init(SampleBundle::kScriptClassName, "", SampleBundle::kScriptsAssembly);
    script->SetName(SampleBundle::kScriptClassName);
    GameObject* scriptObject = CreateGameObject(SampleBundle::kScriptObjectName, kUntagged);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(AddComponentUnchecked(*scriptObject, MonoBehaviour::kClassID, nullptr));
    // Here the script has no class to bind, so only the reference is kept; the warning about it
    // is expected.
    behaviour->SetScript(script->GetInstanceID());
    // The script takes identifier 100 and the camera object follows with 101. It is no component
    // of a game object, so AddGameObject would not pick it up and it has to be added by hand.
    writer.AddObject(*script, nextIdentifier++);
    for (GameObject* gameObject : {cameraObject, lane, ball, scriptObject})
    {
        // Activated once its components are in place and before the writer gets it.
        gameObject->Activate();
        AddGameObject(writer, *gameObject, nextIdentifier);
    }

    // The exit code tells the causes apart: 2 for wrong arguments, 1 for a file that could not be
    // written, 0 for success.
    if (!writer.WriteToFile(argv[1]))
    {
        fprintf(stderr, "%s: could not write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
