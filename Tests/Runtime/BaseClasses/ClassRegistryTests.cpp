/*
 * Checks the class registry against a hand-written table of the engine's classes, then its
 * lookups, derivation test, callbacks and creation by ID. A global environment fills the registry
 * once before the first test, and the tests share it from then on, so one that changes a record
 * has to put it back. Classes registered for other tests may be present too, which is why the
 * lists of everything under Object pass through EngineClasses before they are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"

namespace
{
// The engine's classes as registered at start-up: ID, name, base class ID (-1: none), abstract.
struct ExpectedClass
{
    int classID;
    const char* name;
    int baseClassID;
    bool isAbstract;
};

// Rows stand in ascending ID, but a base may have a higher ID than its child: Shader 48 leads to
// TextAsset 49, NamedObject 130, EditorExtension 18 and Object 0. The gap at 7 serves below as an
// unknown ID. The tests also hold the number of rows, 135, and of abstract rows, 16, as literals,
// so a new row changes the first and an abstract one changes both.
const ExpectedClass kExpectedClasses[] = {
    {0, "Object", -1, true},
    {1, "GameObject", 18, false},
    {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},
    {4, "Transform", 2, false},
    {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true},
    {8, "Behaviour", 2, true},
    {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false},
    {12, "ParticleAnimator", 2, false},
    {13, "InputManager", 6, false},
    {15, "EllipsoidParticleEmitter", 88, false},
    {17, "Pipeline", 2, false},
    {18, "EditorExtension", 0, false},
    {20, "Camera", 8, false},
    {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},
    {25, "Renderer", 2, true},
    {26, "ParticleRenderer", 25, false},
    {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},
    {29, "SceneSettings", 3, false},
    {30, "GraphicsSettings", 6, false},
    {33, "MeshFilter", 2, false},
    {41, "OcclusionPortal", 2, false},
    {43, "Mesh", 130, false},
    {45, "Skybox", 8, false},
    {47, "QualitySettings", 6, false},
    {48, "Shader", 49, false},
    {49, "TextAsset", 130, false},
    {54, "Rigidbody", 2, false},
    {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},
    {57, "Joint", 2, true},
    {59, "HingeJoint", 57, false},
    {64, "MeshCollider", 56, false},
    {65, "BoxCollider", 56, false},
    {71, "AnimationManager", 6, false},
    {72, "ComputeShader", 130, false},
    {74, "AnimationClip", 207, false},
    {75, "ConstantForce", 8, false},
    {76, "WorldParticleCollider", 2, false},
    {78, "TagManager", 6, false},
    {81, "AudioListener", 180, false},
    {82, "AudioSource", 180, false},
    {83, "AudioClip", 130, false},
    {84, "RenderTexture", 27, false},
    {87, "MeshParticleEmitter", 88, false},
    {88, "ParticleEmitter", 2, true},
    {89, "Cubemap", 28, false},
    {90, "Avatar", 130, false},
    {91, "AnimatorController", 93, false},
    {92, "GUILayer", 8, false},
    {93, "RuntimeAnimatorController", 130, false},
    {94, "ScriptMapper", 6, false},
    {95, "Animator", 8, false},
    {96, "TrailRenderer", 25, false},
    {98, "DelayedCallManager", 6, false},
    {102, "TextMesh", 2, false},
    {104, "RenderSettings", 3, false},
    {108, "Light", 8, false},
    {109, "CGProgram", 49, false},
    {111, "Animation", 8, false},
    {114, "MonoBehaviour", 8, false},
    {115, "MonoScript", 49, false},
    {116, "MonoManager", 6, false},
    {117, "Texture3D", 27, false},
    {119, "Projector", 8, false},
    {120, "LineRenderer", 25, false},
    {121, "Flare", 130, false},
    {122, "Halo", 8, false},
    {123, "LensFlare", 8, false},
    {124, "FlareLayer", 8, false},
    {125, "HaloLayer", 8, false},
    {126, "NavMeshLayers", 6, false},
    {127, "HaloManager", 3, false},
    {128, "Font", 130, false},
    {129, "PlayerSettings", 6, false},
    {130, "NamedObject", 18, true},
    {131, "GUITexture", 133, false},
    {132, "GUIText", 133, false},
    {133, "GUIElement", 8, true},
    {134, "PhysicMaterial", 130, false},
    {135, "SphereCollider", 56, false},
    {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false},
    {138, "FixedJoint", 57, false},
    {140, "RaycastCollider", 56, false},
    {141, "BuildSettings", 6, false},
    {142, "AssetBundle", 130, false},
    {143, "CharacterController", 56, false},
    {144, "CharacterJoint", 57, false},
    {145, "SpringJoint", 57, false},
    {146, "WheelCollider", 56, false},
    {147, "ResourceManager", 6, false},
    {148, "NetworkView", 8, false},
    {149, "NetworkManager", 6, false},
    {150, "PreloadData", 130, false},
    {153, "ConfigurableJoint", 57, false},
    {154, "TerrainCollider", 56, false},
    {155, "MasterServerInterface", 6, false},
    {156, "TerrainData", 130, false},
    {157, "LightmapSettings", 3, false},
    {158, "WebCamTexture", 27, false},
    {160, "InteractiveCloth", 183, false},
    {161, "ClothRenderer", 25, false},
    {163, "SkinnedCloth", 183, false},
    {164, "AudioReverbFilter", 181, false},
    {165, "AudioHighPassFilter", 181, false},
    {166, "AudioChorusFilter", 181, false},
    {167, "AudioReverbZone", 8, false},
    {168, "AudioEchoFilter", 181, false},
    {169, "AudioLowPassFilter", 181, false},
    {170, "AudioDistortionFilter", 181, false},
    {180, "AudioBehaviour", 8, true},
    {181, "AudioFilter", 8, true},
    {182, "WindZone", 8, false},
    {183, "Cloth", 8, true},
    {184, "SubstanceArchive", 130, false},
    {185, "ProceduralMaterial", 21, false},
    {186, "ProceduralTexture", 27, false},
    {191, "OffMeshLink", 2, false},
    {192, "OcclusionArea", 2, false},
    {193, "Tree", 2, false},
    {194, "NavMesh", 130, false},
    {195, "NavMeshAgent", 8, false},
    {196, "NavMeshSettings", 3, false},
    {197, "LightProbes", 130, false},
    {198, "ParticleSystem", 2, false},
    {199, "ParticleSystemRenderer", 25, false},
    {205, "LODGroup", 2, false},
    {207, "Motion", 130, true},
    {208, "NavMeshObstacle", 8, false},
    {220, "LightProbeGroup", 8, false},
};


// Registers the engine's classes once for the whole test program, as the player's start-up does.
class ClassRegistryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The engine's classes have to be registered before InitializeAllClasses can work on them;
        // the test classes join afterwards through their own call.
        RegisterAllClasses();
        Object::InitializeAllClasses();
        RegisterTransferTestClasses();
    }
};

::testing::Environment* const gClassRegistryEnvironment = ::testing::AddGlobalTestEnvironment(new ClassRegistryEnvironment);

// The tests' own classes (serialization, scene) take these IDs; which of them are registered
// depends on which tests ran before.
constexpr int kFirstTestClassID = 210;
// Both ends belong to the tests, so the table's nearest classes, 208 and 220, are kept.
constexpr int kLastTestClassID = 219;

std::vector<int> EngineClasses(const std::vector<int>& classIDs)
{
    // Copying keeps the registry's order, so a check that the result is sorted still says
    // something about the order the registry gave.
    std::vector<int> engineClasses;
    std::copy_if(classIDs.begin(), classIDs.end(), std::back_inserter(engineClasses),
                 [](int classID) { return classID < kFirstTestClassID || classID > kLastTestClassID; });
    return engineClasses;
}
}

// The loop proves that each row is registered as written; the count after it proves that nothing
// else under Object is, apart from the test IDs.
TEST(ClassRegistry, EveryClassOfTheTableHasItsRecord)
{
    for (const ExpectedClass& expected : kExpectedClasses)
    {
        const ClassInfo* info = Object::ClassIDToClassInfo(expected.classID);
        // Fatal, because the lines below dereference info.
        ASSERT_NE(info, nullptr) << expected.name;
        EXPECT_EQ(info->className, expected.name);
        EXPECT_EQ(info->isAbstract, expected.isAbstract) << expected.name;
        // A missing base is turned into -1, which only the row for Object carries.
        EXPECT_EQ(info->base != nullptr ? info->base->classID : -1, expected.baseClassID) << expected.name;
        EXPECT_EQ(Object::StringToClassID(expected.name), expected.classID);
        EXPECT_EQ(Object::ClassIDToString(expected.classID), expected.name);
    }
    std::vector<int> all;
    Object::FindAllDerivedClasses(0, all, false);
    EXPECT_EQ(EngineClasses(all).size(), 135u);
}

TEST(ClassRegistry, FindAllDerivedClassesListsAscendingAndCanSkipAbstract)
{
    std::vector<int> all;
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(0, all, false);
    Object::FindAllDerivedClasses(0, concrete, true);
    all = EngineClasses(all);
    concrete = EngineClasses(concrete);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // Test IDs are gone from both lists, so the difference is the table's abstract rows, Object
    // among them: 135 less 119.
    EXPECT_EQ(all.size() - concrete.size(), 16u);
    // A class is in its own list unless it is abstract and those are skipped: 0 is missing here,
    // while the abstract 56 heads the collider list below, which keeps them.
    EXPECT_EQ(std::count(concrete.begin(), concrete.end(), 0), 0);

    std::vector<int> colliders;
    Object::FindAllDerivedClasses(56, colliders, false);
    EXPECT_EQ(colliders, (std::vector<int>{56, 64, 65, 135, 136, 140, 143, 146, 154}));
}

TEST(ClassRegistry, DerivedFromMatrixFollowsBaseChains)
{
    struct Case { int classID; int baseClassID; bool derived; };
    // Class 114 climbs through 8, 2, 18 and 0 but never meets 130, which is another branch under
    // 18. The relation runs one way, so 2 against 114 is false, and 4 hangs directly from 2, not
    // from 8. The last two IDs, -1 and 221, have no row and must give false even against the root.
    const Case cases[] = {
        {114, 8, true}, {114, 2, true}, {114, 18, true}, {114, 0, true}, {114, 130, false},
        {89, 27, true}, {89, 28, true}, {185, 21, true}, {116, 6, true}, {116, 9, true},
        {158, 27, true}, {2, 114, false}, {4, 8, false}, {0, 18, false}, {-1, 0, false}, {221, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Object::IsDerivedFromClassID(c.classID, c.baseClassID), c.derived) << c.classID << " " << c.baseClassID;
    // A class counts as derived from itself, abstract ones included.
    for (const ExpectedClass& expected : kExpectedClasses)
        EXPECT_TRUE(Object::IsDerivedFromClassID(expected.classID, expected.classID)) << expected.name;
}

// A failed lookup gives a plain value that the caller has to test for: -1 for an ID, null for a
// record, an empty string for a name. Names are matched by case.
TEST(ClassRegistry, NeutralResultsForUnknownClasses)
{
    EXPECT_EQ(Object::StringToClassID("transform"), -1);
    EXPECT_EQ(Object::StringToClassID("Transform"), 4);
    EXPECT_EQ(Object::CStringToClassID("NoSuchClass"), -1);
    EXPECT_EQ(Object::ClassIDToClassInfo(7), nullptr);
    EXPECT_EQ(Object::ClassIDToString(7), "");
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_EQ(Object::GetSuperClassID(28), 27);
    // The unknown 7 gives the same 0 as Object itself and as a class directly under Object, so
    // this result alone does not show that a class exists.
    EXPECT_EQ(Object::GetSuperClassID(7), 0);
}

TEST(ClassRegistry, DuplicateCallbackRegistrationIsReportedAndReplaces)
{
    const ClassCallbacks* before = GetClassCallbacks(78);
    ASSERT_NE(before, nullptr);
    // A copy, since the registration below changes what is held for class 78 and the old callbacks
    // are needed again at the end.
    const ClassCallbacks original = *before;
    // Static for the capture-less callback; reset so a repeated run counts from zero.
    static int initializeCalls;
    initializeCalls = 0;
    ClassCallback countingInitialize = [] { ++initializeCalls; };

    TestLogCapture log;
    RegisterClassCallbacks(78, original.registerClass, countingInitialize);
    EXPECT_EQ(log.Count("ClassID: 78 is already registered. ClassID's have to be unique"), 1);
    EXPECT_EQ(GetClassCallbacks(78)->initialize, countingInitialize);
    // A count of 1 shows that the replacement is the callback that runs, and that it runs once.
    RunClassInitializers();
    EXPECT_EQ(initializeCalls, 1);
    // All four callbacks go back, as the call above passed only two and later tests share the
    // registry. This comes after the log count, which a second duplicate report would raise to 2.
    RegisterClassCallbacks(78, original.registerClass, original.initialize, original.postInitialize, original.cleanup);
}

TEST(ClassRegistry, CreatesObjectsByClassID)
{
    TestLogCapture log;
    Object* extension = Object::CreateInstanceOfClass(18, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(extension, nullptr);
    EXPECT_NE(dynamic_cast<EditorExtension*>(extension), nullptr);
    EXPECT_EQ(extension->GetClassID(), 18);
    EXPECT_STREQ(extension->GetClassName(), "EditorExtension");
    // An object made at run time gets a negative instance ID and can be found by it straight away.
    EXPECT_LT(extension->GetInstanceID(), 0);
    EXPECT_EQ(Object::IDToPointer(extension->GetInstanceID()), extension);
    DeleteObject(extension);

    // Abstract classes and unknown IDs give null silently; a class without its factory yet reports.
    EXPECT_EQ(Object::CreateInstanceOfClass(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateInstanceOfClass(130, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateInstanceOfClass(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    // Has to come before Camera is tried, as that attempt is expected to log.
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(Object::CreateInstanceOfClass(20, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(log.Count("Camera"), 1);
}

TEST(ClassRegistry, NamedObjectKeepsItsNameWithTheObjectsLabel)
{
    Object* object = Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    // A name that was never set reads as an empty string, not as null.
    EXPECT_STREQ(object->GetName(), "");
    object->SetName("Lane Pin 7");
    EXPECT_STREQ(object->GetName(), "Lane Pin 7");
    // The shorter name must replace the longer one whole: writing only its four letters over "Lane
    // Pin 7" would leave "Base Pin 7".
    object->SetName("Base");
    EXPECT_STREQ(object->GetName(), "Base");
    DeleteObject(object);
}
