#include "Runtime/BaseClasses/GameObjectUtility.h"

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct ComponentRequirementTables
{
    bool built = false;
    std::map<int, std::vector<int>> required;
    std::set<int> multiple;
};

ComponentRequirementTables* gRequirementTables = nullptr;

void CreateRequirementTables()
{
    if (gRequirementTables == nullptr)
        gRequirementTables = NewObjectWithLabel<ComponentRequirementTables>(kMemManager);
}

void DestroyRequirementTables()
{
    DeleteObjectWithLabel(gRequirementTables, kMemManager);
    gRequirementTables = nullptr;
}

const bool gRequirementTablesRegistered =
    (RegisterInitializeAndCleanupCallbacks(&CreateRequirementTables, &DestroyRequirementTables), true);

struct RequirementRule
{
    const char* className;
    const char* required;
};

const RequirementRule kRequirementRules[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"TextMesh", "MeshRenderer"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

const char* const kMultipleInstanceClasses[] = {"HingeJoint", "FixedJoint",  "CharacterJoint", "ConfigurableJoint",
                                                "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView"};

ComponentRequirementTables& GetRequirementTables()
{
    CreateRequirementTables();
    ComponentRequirementTables& tables = *gRequirementTables;
    if (tables.built)
        return tables;
    tables.built = true;
    for (const RequirementRule& rule : kRequirementRules)
    {
        const int classID = Object::StringToClassID(rule.className);
        const int required = Object::StringToClassID(rule.required);
        if (classID < 0 || required < 0)
            continue;
        std::vector<int> derived;
        Object::FindAllDerivedClasses(classID, derived, false);
        for (int derivedID : derived)
        {
            std::vector<int>& list = tables.required[derivedID];
            auto position = std::lower_bound(list.begin(), list.end(), required);
            if (position == list.end() || *position != required)
                list.insert(position, required);
        }
    }
    for (const char* name : kMultipleInstanceClasses)
    {
        const int classID = Object::StringToClassID(name);
        if (classID >= 0)
            tables.multiple.insert(classID);
    }
    return tables;
}
}

Component* AddComponentUnchecked(GameObject& gameObject, int classID, std::string* error)
{
    Object* object = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID))
    {
        if (object != nullptr)
            DeleteObject(object);
        if (error != nullptr)
            *error = FormatString("Can't add component because the component '%s' can't be produced.",
                                  Object::ClassIDToString(classID).c_str());
        return nullptr;
    }
    Component* component = static_cast<Component*>(object);
    component->ResetToDefaults();
    // An "OnDidAddComponent" handler may destroy either; then neither is touched again.
    const ObjectDestructionWatch componentWatch(component);
    const ObjectDestructionWatch gameObjectWatch(&gameObject);
    gameObject.AddComponentInternal(component);
    if (componentWatch.Destroyed() || gameObjectWatch.Destroyed())
        return nullptr;
    component->ResetFromOwner();
    return component;
}

const std::vector<int>& GetRequiredComponents(int classID)
{
    static const std::vector<int> kNone;
    const ComponentRequirementTables& tables = GetRequirementTables();
    auto found = tables.required.find(classID);
    return found != tables.required.end() ? found->second : kNone;
}

bool CanAddMultiple(int classID)
{
    return GetRequirementTables().multiple.count(classID) != 0;
}
