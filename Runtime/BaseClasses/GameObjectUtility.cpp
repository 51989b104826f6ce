/*
 * Answers which components a class needs beside it and which classes a game object may hold more
 * than once, and creates and attaches new components. The rules are written with class names; the
 * first question turns them into class IDs in one shared set of tables, which later questions only
 * read. Classes therefore have to be registered before that first question. Creating a component
 * does not consult the rules, so that is up to the caller.
 */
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
    // Class ID to the class IDs it requires, each list ascending and without duplicates.
    std::map<int, std::vector<int>> required;
    std::set<int> multiple;
    // The same by class ID (every registered class's is below the bound): every add and every
    // removal check asks for each component, and a tree search each was most of a small check.
    const std::vector<int>* requiredByID[Object::kMaxClassIDs] = {};
    bool multipleByID[Object::kMaxClassIDs] = {};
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

// The comma expression turns the registration into an initializer, so both callbacks are
// registered during static initialization.
const bool gRequirementTablesRegistered =
    (RegisterInitializeAndCleanupCallbacks(&CreateRequirementTables, &DestroyRequirementTables), true);

// One requirement per row: a class that needs two others has two rows, as TextMesh does for
// Transform and MeshRenderer.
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

// These names count for exactly the named class; unlike the requirements, they are not spread to
// derived classes.
const char* const kMultipleInstanceClasses[] = {"HingeJoint", "FixedJoint",  "CharacterJoint", "ConfigurableJoint",
                                                "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView"};

// Fills the tables once. A name the class registry does not know at that moment is skipped, and it
// is not looked up again while these tables live.
ComponentRequirementTables& BuildRequirementTables()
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
            // Sorted insertion keeps the list ascending and free of duplicates. With {4} in the
            // list, another rule asking for 4 finds it and inserts nothing, while one asking for 2
            // goes in front, giving {2, 4}.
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
    // The trees' nodes hold still: the pointers stay valid while the tables live.
    for (const auto& [classID, list] : tables.required)
    {
        // The unsigned cast turns a negative ID into a huge one, so a single comparison rejects
        // both ends. IDs outside the array are still answered from the trees.
        if (static_cast<unsigned>(classID) < Object::kMaxClassIDs)
            tables.requiredByID[classID] = &list;
    }
    for (int classID : tables.multiple)
    {
        if (static_cast<unsigned>(classID) < Object::kMaxClassIDs)
            tables.multipleByID[classID] = true;
    }
    return tables;
}

// Built at the first question; asked for every component of every add and removal check.
inline const ComponentRequirementTables& GetRequirementTables()
{
    if (gRequirementTables != nullptr && gRequirementTables->built)
        return *gRequirementTables;
    return BuildRequirementTables();
}
}

Component* AddComponentUnchecked(GameObject& gameObject, int classID, std::string* error)
{
    Object* object = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // The registry can produce objects that are no components; such an object is deleted here,
    // before the cast below could treat it as one.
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
    // Defaults come before attaching, because AddComponentInternal awakes the component and would
    // otherwise awake it with unset values.
    component->ResetToDefaults();
    // An "OnDidAddComponent" handler may destroy either; then neither is touched again.
    const ObjectDestructionWatch componentWatch(component);
    const ObjectDestructionWatch gameObjectWatch(&gameObject);
    gameObject.AddComponentInternal(component);
    // This null leaves error untouched, unlike the one above: the component was produced, but it
    // or its game object was destroyed while being attached.
    if (componentWatch.Destroyed() || gameObjectWatch.Destroyed())
        return nullptr;
    // Has to follow the attaching, which is what gives the component its owner.
    component->ResetFromOwner();
    return component;
}

// The reference points into the shared tables, or to a static empty list when the class has no
// rule. Don't keep it past the cleanup callback, which frees the tables.
const std::vector<int>& GetRequiredComponents(int classID)
{
    static const std::vector<int> kNone;
    const ComponentRequirementTables& tables = GetRequirementTables();
    if (static_cast<unsigned>(classID) < Object::kMaxClassIDs)
    {
        const std::vector<int>* list = tables.requiredByID[classID];
        return list != nullptr ? *list : kNone;
    }
    auto found = tables.required.find(classID);
    return found != tables.required.end() ? found->second : kNone;
}

bool CanAddMultiple(int classID)
{
    const ComponentRequirementTables& tables = GetRequirementTables();
    if (static_cast<unsigned>(classID) < Object::kMaxClassIDs)
        return tables.multipleByID[classID];
    return tables.multiple.count(classID) != 0;
}
