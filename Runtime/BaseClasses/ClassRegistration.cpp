/*
 * Keeps the start-up table of class callbacks, a vector indexed by class ID, and runs its phases.
 * RegisterAllClasses only stores function pointers; class records come into being later, when the
 * register callbacks run. Classes with an implementation store their own RegisterClass, while the
 * others store a RegisterPendingClass instantiation that looks up its row in kPendingClasses. In
 * both cases an ID must be in the callback table before a derived class can pull it in as a base.
 * RunClassInitializers, RunClassPostInitializers and RunClassCleanups then walk the same table,
 * and the cleanup pass frees it.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Created by the first RegisterClassCallbacks and deleted by RunClassCleanups. The null initial
// value is set before any dynamic initialisation, so a registration made from another source
// file's static initialiser works in whichever order those run.
std::vector<ClassCallbacks>* gClassCallbacks = nullptr;

// Capacity of the fixed module array; RegisterModule reports and drops whatever comes after the
// eighth entry.
const int kMaxModules = 8;
ModuleRecord gModules[kMaxModules];
// Number of filled slots at the front of gModules. RunClassCleanups leaves it alone, so registered
// modules outlive the callback table.
int gModuleCount = 0;

ClassCallback gRegisterEngineInternalCalls = nullptr;

// Classes whose implementation comes with a later part of the engine: their record (ID, name,
// base, abstract) exists from start-up, without a factory until the class itself registers.
struct PendingClassRecord
{
    int classID;
    const char* name;
    // The base may have a higher ID than the class itself: EllipsoidParticleEmitter is 15 and its
    // base ParticleEmitter is 88. Registration therefore follows this field and not the numeric
    // order.
    int baseClassID;
    // Also decides the factory that the record receives, see RegisterPendingClassRecord.
    bool isAbstract;
};

// The search goes by classID, so the order of the rows has no effect on the result. Following
// baseClassID from row to row must never lead back to the starting class, because bases are
// registered recursively. Bases 18 and 130 have no row here; they are reached through the
// callbacks of EditorExtension and NamedObject.
const PendingClassRecord kPendingClasses[] = {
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

// Turns one table row into a class record, bases first. For 185 (ProceduralMaterial) the base 21
// is looked up; if it has no record yet, its callback comes back here with 21, which in turn asks
// for 130 and so reaches NamedObject::RegisterClass. Then 21 is recorded, and 185 last. An ID
// without a row registers nothing and gives no message.
void RegisterPendingClassRecord(int classID)
{
    for (const PendingClassRecord& record : kPendingClasses)
    {
        if (record.classID != classID)
            continue;
        // Must come before RegisterClassInfo so that the base's record exists by the time the
        // derived class names it.
        RegisterBaseClassIfMissing(record.baseClassID);
        // An abstract class gets ProduceAbstractObject as its factory at once. A concrete one gets
        // null, which marks it as known by ID, name and base but not yet possible to create.
        Object::RegisterClassInfo(record.classID, record.baseClassID, record.name, 0,
                                  record.isAbstract ? &ProduceAbstractObject : nullptr, record.isAbstract);
        return;
    }
}

// A ClassCallback takes no arguments, so the class ID travels as a template argument. Each ID
// yields a function of its own whose address can be stored in the table.
template <int ClassID>
void RegisterPendingClass()
{
    RegisterPendingClassRecord(ClassID);
}

// A module above the object model may claim its class IDs before RegisterAllClasses runs; its
// callbacks then stand and the pending record is not registered.
void RegisterPendingClassCallbacks(int classID, ClassCallback registerPending)
{
    // A non-null entry does not yet mean that the ID is claimed. If a module has registered only
    // 114, the table has 115 entries and those for 0 to 113 are blank; looking up 11 then finds an
    // entry with four null callbacks, and the pending record is still installed.
    if (const ClassCallbacks* claimed = GetClassCallbacks(classID))
    {
        // One callback of any kind is enough to count as a claim, even when registerClass itself
        // is null.
        if (claimed->registerClass != nullptr || claimed->initialize != nullptr ||
            claimed->postInitialize != nullptr || claimed->cleanup != nullptr)
            return;
    }
    RegisterClassCallbacks(classID, registerPending);
}

// These six IDs are not listed in RegisterAllClasses itself. They enter the table only when the
// navigation module runs from RegisterModuleClasses.
void RegisterNavigationModuleClasses()
{
    RegisterPendingClassCallbacks(126, &RegisterPendingClass<126>);  // NavMeshLayers
    RegisterPendingClassCallbacks(191, &RegisterPendingClass<191>);  // OffMeshLink
    RegisterPendingClassCallbacks(194, &RegisterPendingClass<194>);  // NavMesh
    RegisterPendingClassCallbacks(195, &RegisterPendingClass<195>);  // NavMeshAgent
    RegisterPendingClassCallbacks(196, &RegisterPendingClass<196>);  // NavMeshSettings
    RegisterPendingClassCallbacks(208, &RegisterPendingClass<208>);  // NavMeshObstacle
}

// Fills the second slot of the built-in module's record; RegisterModuleClasses calls only
// registerClasses.
void NoModuleOperation()
{
}

// The pointer to member selects which of the callbacks to run, so one loop serves the initialise,
// post-initialise and cleanup passes. Without a table it does nothing.
void RunCallbacksInClassIDOrder(ClassCallback ClassCallbacks::*which)
{
    if (gClassCallbacks == nullptr)
        return;
    // Walks by index and reads the size again on each step. A callback may itself call
    // RegisterClassCallbacks and make the vector reallocate, which would invalidate iterators;
    // entries added behind the current ID are still reached in the same pass.
    for (size_t classID = 0; classID < gClassCallbacks->size(); ++classID)
    {
        // Copied out before the call, so nothing refers into the vector while the callback runs.
        // Blank entries between registered IDs show up here as null.
        ClassCallback callback = (*gClassCallbacks)[classID].*which;
        if (callback != nullptr)
            callback();
    }
}
}

// Stores the callbacks without running any of them. Negative IDs are ignored without a message. An
// entry whose four callbacks are all null looks the same as one that was never registered.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initialize,
                            ClassCallback postInitialize, ClassCallback cleanup)
{
    if (classID < 0)
        return;
    if (gClassCallbacks == nullptr)
        gClassCallbacks = new std::vector<ClassCallbacks>();
    // Grows the table just far enough for the ID: registering 18 in a table of 10 entries resizes
    // it to 19 and leaves 10 to 17 blank. Growing can move the entries, so a pointer obtained
    // earlier from GetClassCallbacks must not be kept across a registration.
    if (gClassCallbacks->size() < static_cast<size_t>(classID) + 1)
        gClassCallbacks->resize(classID + 1, ClassCallbacks{});
    // Taken after the resize, since a reference from before it could point into released storage.
    ClassCallbacks& entry = (*gClassCallbacks)[classID];
    if (entry.registerClass != nullptr || entry.initialize != nullptr || entry.postInitialize != nullptr ||
        entry.cleanup != nullptr)
    {
        const std::string message = FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(message.c_str(), 0, "", __LINE__, kLogMemoryError, 0, 0);
    }
    // Runs after a reported duplicate as well. The whole entry is replaced and not merged: a
    // second registration that passes only registerClass also clears the earlier initialize,
    // postInitialize and cleanup.
    entry = ClassCallbacks{registerClass, initialize, postInitialize, cleanup};
}

bool HasClassCallbacksTable()
{
    return gClassCallbacks != nullptr;
}

// This is the highest ID the table has been grown for plus one, not the number of classes. With
// 220 as the highest registered ID the result is 221, blank entries included.
int GetClassCallbacksCount()
{
    return gClassCallbacks != nullptr ? static_cast<int>(gClassCallbacks->size()) : 0;
}

// IDs inside the table that nobody registered give a valid pointer to four null callbacks, so
// callers have to test the callback as well as the pointer. The pointer refers into the vector and
// ends with the next growth or with RunClassCleanups.
const ClassCallbacks* GetClassCallbacks(int classID)
{
    if (gClassCallbacks == nullptr || classID < 0 || static_cast<size_t>(classID) >= gClassCallbacks->size())
        return nullptr;
    return &(*gClassCallbacks)[classID];
}

// Lets a class be registered before its base has had its turn. The base's own callback can call
// back in here for the next base, so a whole chain is completed from the top down.
void RegisterBaseClassIfMissing(int baseClassID)
{
    // A negative ID means there is no base to register. An existing record ends the recursion and
    // keeps a base shared by many classes, such as 130, from being registered again for each of
    // them.
    if (baseClassID < 0 || Object::ClassIDToClassInfo(baseClassID) != nullptr)
        return;
    // Object is called directly because RegisterAllClasses puts no entry for it into the callback
    // table.
    if (baseClassID == Object::kClassID)
    {
        Object::RegisterClass();
        return;
    }
    const ClassCallbacks* callbacks = GetClassCallbacks(baseClassID);
    // When the base has no register callback nothing happens here and the caller carries on, so
    // base IDs need a table entry before the first class record is created.
    if (callbacks != nullptr && callbacks->registerClass != nullptr)
        callbacks->registerClass();
}

// The order of these lines does not decide the order of execution, because later passes go by
// class ID. Classes registered directly with RegisterClassCallbacks do not give way to an earlier
// claim: a module that took ID 4 beforehand would be reported and replaced, whereas a claim on a
// pending ID such as 20 stands.
void RegisterAllClasses()
{
    // GameObject and Behaviour are the two classes here with work beyond registration. As 1 is
    // lower than 8, GameObject::InitializeClass runs before CreateBehaviourManagers.
    RegisterClassCallbacks(1, &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass);
    RegisterClassCallbacks(2, &Component::RegisterClass);
    RegisterClassCallbacks(3, &LevelGameManager::RegisterClass);
    RegisterClassCallbacks(4, &Transform::RegisterClass);
    RegisterClassCallbacks(5, &TimeManager::RegisterClass);
    RegisterClassCallbacks(6, &GlobalGameManager::RegisterClass);
    // The behaviour managers hang on the Behaviour entry: its initialise callback creates them and
    // its cleanup callback destroys them.
    RegisterClassCallbacks(8, &Behaviour::RegisterClass, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers);
    RegisterClassCallbacks(9, &GameManager::RegisterClass);
    // Each pending line carries the ID twice, as table key and as template argument, and the two
    // must agree; otherwise the callback stored under one ID would create the record of another
    // class. The ID also needs a row in kPendingClasses.
    RegisterPendingClassCallbacks(11, &RegisterPendingClass<11>);  // AudioManager
    RegisterPendingClassCallbacks(12, &RegisterPendingClass<12>);  // ParticleAnimator
    RegisterPendingClassCallbacks(13, &RegisterPendingClass<13>);  // InputManager
    RegisterPendingClassCallbacks(15, &RegisterPendingClass<15>);  // EllipsoidParticleEmitter
    RegisterPendingClassCallbacks(17, &RegisterPendingClass<17>);  // Pipeline
    RegisterClassCallbacks(18, &EditorExtension::RegisterClass);
    RegisterPendingClassCallbacks(20, &RegisterPendingClass<20>);  // Camera
    RegisterPendingClassCallbacks(21, &RegisterPendingClass<21>);  // Material
    RegisterPendingClassCallbacks(23, &RegisterPendingClass<23>);  // MeshRenderer
    RegisterPendingClassCallbacks(25, &RegisterPendingClass<25>);  // Renderer
    RegisterPendingClassCallbacks(26, &RegisterPendingClass<26>);  // ParticleRenderer
    RegisterPendingClassCallbacks(27, &RegisterPendingClass<27>);  // Texture
    RegisterPendingClassCallbacks(28, &RegisterPendingClass<28>);  // Texture2D
    RegisterPendingClassCallbacks(29, &RegisterPendingClass<29>);  // SceneSettings
    RegisterPendingClassCallbacks(30, &RegisterPendingClass<30>);  // GraphicsSettings
    RegisterPendingClassCallbacks(33, &RegisterPendingClass<33>);  // MeshFilter
    RegisterPendingClassCallbacks(41, &RegisterPendingClass<41>);  // OcclusionPortal
    RegisterPendingClassCallbacks(43, &RegisterPendingClass<43>);  // Mesh
    RegisterPendingClassCallbacks(45, &RegisterPendingClass<45>);  // Skybox
    RegisterPendingClassCallbacks(47, &RegisterPendingClass<47>);  // QualitySettings
    RegisterPendingClassCallbacks(48, &RegisterPendingClass<48>);  // Shader
    RegisterPendingClassCallbacks(49, &RegisterPendingClass<49>);  // TextAsset
    RegisterPendingClassCallbacks(54, &RegisterPendingClass<54>);  // Rigidbody
    RegisterPendingClassCallbacks(55, &RegisterPendingClass<55>);  // PhysicsManager
    RegisterPendingClassCallbacks(56, &RegisterPendingClass<56>);  // Collider
    RegisterPendingClassCallbacks(57, &RegisterPendingClass<57>);  // Joint
    RegisterPendingClassCallbacks(59, &RegisterPendingClass<59>);  // HingeJoint
    RegisterPendingClassCallbacks(64, &RegisterPendingClass<64>);  // MeshCollider
    RegisterPendingClassCallbacks(65, &RegisterPendingClass<65>);  // BoxCollider
    RegisterPendingClassCallbacks(71, &RegisterPendingClass<71>);  // AnimationManager
    RegisterPendingClassCallbacks(72, &RegisterPendingClass<72>);  // ComputeShader
    RegisterPendingClassCallbacks(74, &RegisterPendingClass<74>);  // AnimationClip
    RegisterPendingClassCallbacks(75, &RegisterPendingClass<75>);  // ConstantForce
    RegisterPendingClassCallbacks(76, &RegisterPendingClass<76>);  // WorldParticleCollider
    RegisterClassCallbacks(78, &TagManager::RegisterClass);
    RegisterPendingClassCallbacks(81, &RegisterPendingClass<81>);  // AudioListener
    RegisterPendingClassCallbacks(82, &RegisterPendingClass<82>);  // AudioSource
    RegisterPendingClassCallbacks(83, &RegisterPendingClass<83>);  // AudioClip
    RegisterPendingClassCallbacks(84, &RegisterPendingClass<84>);  // RenderTexture
    RegisterPendingClassCallbacks(87, &RegisterPendingClass<87>);  // MeshParticleEmitter
    RegisterPendingClassCallbacks(88, &RegisterPendingClass<88>);  // ParticleEmitter
    RegisterPendingClassCallbacks(89, &RegisterPendingClass<89>);  // Cubemap
    RegisterPendingClassCallbacks(90, &RegisterPendingClass<90>);  // Avatar
    RegisterPendingClassCallbacks(91, &RegisterPendingClass<91>);  // AnimatorController
    RegisterPendingClassCallbacks(92, &RegisterPendingClass<92>);  // GUILayer
    RegisterPendingClassCallbacks(93, &RegisterPendingClass<93>);  // RuntimeAnimatorController
    RegisterPendingClassCallbacks(94, &RegisterPendingClass<94>);  // ScriptMapper
    RegisterPendingClassCallbacks(95, &RegisterPendingClass<95>);  // Animator
    RegisterPendingClassCallbacks(96, &RegisterPendingClass<96>);  // TrailRenderer
    RegisterClassCallbacks(98, &DelayedCallManager::RegisterClass);
    RegisterPendingClassCallbacks(102, &RegisterPendingClass<102>);  // TextMesh
    RegisterPendingClassCallbacks(104, &RegisterPendingClass<104>);  // RenderSettings
    RegisterPendingClassCallbacks(108, &RegisterPendingClass<108>);  // Light
    RegisterPendingClassCallbacks(109, &RegisterPendingClass<109>);  // CGProgram
    RegisterPendingClassCallbacks(111, &RegisterPendingClass<111>);  // Animation
    RegisterPendingClassCallbacks(114, &RegisterPendingClass<114>);  // MonoBehaviour
    RegisterPendingClassCallbacks(115, &RegisterPendingClass<115>);  // MonoScript
    RegisterPendingClassCallbacks(116, &RegisterPendingClass<116>);  // MonoManager
    RegisterPendingClassCallbacks(117, &RegisterPendingClass<117>);  // Texture3D
    RegisterPendingClassCallbacks(119, &RegisterPendingClass<119>);  // Projector
    RegisterPendingClassCallbacks(120, &RegisterPendingClass<120>);  // LineRenderer
    RegisterPendingClassCallbacks(121, &RegisterPendingClass<121>);  // Flare
    RegisterPendingClassCallbacks(122, &RegisterPendingClass<122>);  // Halo
    RegisterPendingClassCallbacks(123, &RegisterPendingClass<123>);  // LensFlare
    RegisterPendingClassCallbacks(124, &RegisterPendingClass<124>);  // FlareLayer
    RegisterPendingClassCallbacks(125, &RegisterPendingClass<125>);  // HaloLayer
    RegisterPendingClassCallbacks(127, &RegisterPendingClass<127>);  // HaloManager
    RegisterPendingClassCallbacks(128, &RegisterPendingClass<128>);  // Font
    RegisterPendingClassCallbacks(129, &RegisterPendingClass<129>);  // PlayerSettings
    RegisterClassCallbacks(130, &NamedObject::RegisterClass);
    RegisterPendingClassCallbacks(131, &RegisterPendingClass<131>);  // GUITexture
    RegisterPendingClassCallbacks(132, &RegisterPendingClass<132>);  // GUIText
    RegisterPendingClassCallbacks(133, &RegisterPendingClass<133>);  // GUIElement
    RegisterPendingClassCallbacks(134, &RegisterPendingClass<134>);  // PhysicMaterial
    RegisterPendingClassCallbacks(135, &RegisterPendingClass<135>);  // SphereCollider
    RegisterPendingClassCallbacks(136, &RegisterPendingClass<136>);  // CapsuleCollider
    RegisterPendingClassCallbacks(137, &RegisterPendingClass<137>);  // SkinnedMeshRenderer
    RegisterPendingClassCallbacks(138, &RegisterPendingClass<138>);  // FixedJoint
    RegisterPendingClassCallbacks(140, &RegisterPendingClass<140>);  // RaycastCollider
    RegisterPendingClassCallbacks(141, &RegisterPendingClass<141>);  // BuildSettings
    RegisterPendingClassCallbacks(142, &RegisterPendingClass<142>);  // AssetBundle
    RegisterPendingClassCallbacks(143, &RegisterPendingClass<143>);  // CharacterController
    RegisterPendingClassCallbacks(144, &RegisterPendingClass<144>);  // CharacterJoint
    RegisterPendingClassCallbacks(145, &RegisterPendingClass<145>);  // SpringJoint
    RegisterPendingClassCallbacks(146, &RegisterPendingClass<146>);  // WheelCollider
    RegisterPendingClassCallbacks(147, &RegisterPendingClass<147>);  // ResourceManager
    RegisterPendingClassCallbacks(148, &RegisterPendingClass<148>);  // NetworkView
    RegisterPendingClassCallbacks(149, &RegisterPendingClass<149>);  // NetworkManager
    RegisterPendingClassCallbacks(150, &RegisterPendingClass<150>);  // PreloadData
    RegisterPendingClassCallbacks(153, &RegisterPendingClass<153>);  // ConfigurableJoint
    RegisterPendingClassCallbacks(154, &RegisterPendingClass<154>);  // TerrainCollider
    RegisterPendingClassCallbacks(155, &RegisterPendingClass<155>);  // MasterServerInterface
    RegisterPendingClassCallbacks(156, &RegisterPendingClass<156>);  // TerrainData
    RegisterPendingClassCallbacks(157, &RegisterPendingClass<157>);  // LightmapSettings
    RegisterPendingClassCallbacks(158, &RegisterPendingClass<158>);  // WebCamTexture
    RegisterPendingClassCallbacks(160, &RegisterPendingClass<160>);  // InteractiveCloth
    RegisterPendingClassCallbacks(161, &RegisterPendingClass<161>);  // ClothRenderer
    RegisterPendingClassCallbacks(163, &RegisterPendingClass<163>);  // SkinnedCloth
    RegisterPendingClassCallbacks(164, &RegisterPendingClass<164>);  // AudioReverbFilter
    RegisterPendingClassCallbacks(165, &RegisterPendingClass<165>);  // AudioHighPassFilter
    RegisterPendingClassCallbacks(166, &RegisterPendingClass<166>);  // AudioChorusFilter
    RegisterPendingClassCallbacks(167, &RegisterPendingClass<167>);  // AudioReverbZone
    RegisterPendingClassCallbacks(168, &RegisterPendingClass<168>);  // AudioEchoFilter
    RegisterPendingClassCallbacks(169, &RegisterPendingClass<169>);  // AudioLowPassFilter
    RegisterPendingClassCallbacks(170, &RegisterPendingClass<170>);  // AudioDistortionFilter
    RegisterPendingClassCallbacks(180, &RegisterPendingClass<180>);  // AudioBehaviour
    RegisterPendingClassCallbacks(181, &RegisterPendingClass<181>);  // AudioFilter
    RegisterPendingClassCallbacks(182, &RegisterPendingClass<182>);  // WindZone
    RegisterPendingClassCallbacks(183, &RegisterPendingClass<183>);  // Cloth
    RegisterPendingClassCallbacks(184, &RegisterPendingClass<184>);  // SubstanceArchive
    RegisterPendingClassCallbacks(185, &RegisterPendingClass<185>);  // ProceduralMaterial
    RegisterPendingClassCallbacks(186, &RegisterPendingClass<186>);  // ProceduralTexture
    RegisterPendingClassCallbacks(192, &RegisterPendingClass<192>);  // OcclusionArea
    RegisterPendingClassCallbacks(193, &RegisterPendingClass<193>);  // Tree
    RegisterPendingClassCallbacks(197, &RegisterPendingClass<197>);  // LightProbes
    RegisterPendingClassCallbacks(198, &RegisterPendingClass<198>);  // ParticleSystem
    RegisterPendingClassCallbacks(199, &RegisterPendingClass<199>);  // ParticleSystemRenderer
    RegisterPendingClassCallbacks(205, &RegisterPendingClass<205>);  // LODGroup
    RegisterPendingClassCallbacks(207, &RegisterPendingClass<207>);  // Motion
    RegisterPendingClassCallbacks(220, &RegisterPendingClass<220>);  // LightProbeGroup
    // Modules come last, when the engine's own entries are in place. A module that uses
    // RegisterPendingClassCallbacks leaves those entries alone, while one that calls
    // RegisterClassCallbacks for a used ID replaces the entry with a report.
    RegisterModuleClasses();
}

// Modules have to be added before RegisterAllClasses reaches RegisterModuleClasses; adding one
// only stores it and does not run it.
void RegisterModule(const ModuleRecord& module)
{
    if (gModuleCount >= kMaxModules)
    {
        ErrorString("Too many modules registered");
        return;
    }
    // The record is copied, so the caller may pass a temporary, as RegisterBuiltinModules does.
    gModules[gModuleCount++] = module;
}

void RegisterBuiltinModules()
{
    RegisterModule(ModuleRecord{&RegisterNavigationModuleClasses, &NoModuleOperation});
}

void RegisterModuleClasses()
{
    // A single module registered beforehand is enough to skip the built-in ones. A caller that
    // wants both has to call RegisterBuiltinModules itself, or the navigation classes get no
    // entries from here.
    if (gModuleCount == 0)
        RegisterBuiltinModules();
    // The count is read on each step, so a module added by another module's callback runs in the
    // same pass. registerClasses is called without a null test and must be set.
    for (int i = 0; i < gModuleCount; ++i)
        gModules[i].registerClasses();
}

// Expects the class records to exist already, so it belongs after Object::InitializeAllClasses.
void RunClassInitializers()
{
    RunCallbacksInClassIDOrder(&ClassCallbacks::initialize);
}

// RegisterAllClasses passes no post-initialise callback for the engine's own classes; this pass
// serves entries that other code registers with one.
void RunClassPostInitializers()
{
    RunCallbacksInClassIDOrder(&ClassCallbacks::postInitialize);
}

// Cleanup also runs in ascending order and not in reverse: GameObject::CleanupClass comes before
// DestroyBehaviourManagers. A cleanup callback therefore cannot count on classes with lower IDs
// still being set up.
void RunClassCleanups()
{
    RunCallbacksInClassIDOrder(&ClassCallbacks::cleanup);
    // Only after the pass, which reads the table up to its last entry.
    delete gClassCallbacks;
    // Makes HasClassCallbacksTable return false and lets the next RegisterClassCallbacks start an
    // empty table. A second cleanup call finds null and does nothing.
    gClassCallbacks = nullptr;
}

// Does nothing while no function is installed, so SetRegisterEngineInternalCalls has to come first
// for the calls to be registered.
void RegisterAllInternalCalls()
{
    if (gRegisterEngineInternalCalls != nullptr)
        gRegisterEngineInternalCalls();
}

// Holds a single function: a later call replaces the earlier one, and null removes it.
void SetRegisterEngineInternalCalls(ClassCallback registerEngineInternalCalls)
{
    gRegisterEngineInternalCalls = registerEngineInternalCalls;
}
