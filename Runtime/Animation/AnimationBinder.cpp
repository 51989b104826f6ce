#include "Runtime/Animation/AnimationBinder.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
AnimationBinder* gBinder = nullptr;

constexpr int kTransformClassID = 4;
constexpr int kMaterialClassID = 21;
constexpr int kRendererClassID = 25;
constexpr int kScriptClassID = 114;
constexpr int kSkinnedMeshRendererClassID = 137;
// Bits 4-31 of the bind word hold a blend-shape index.
constexpr UInt32 kMaxBlendShapeIndex = 0x10000000;
// The meta flag of byte-sized toggles (Behaviour's m_Enabled).
constexpr UInt32 kToggleMetaFlag = 0x100;

int FinishHash(UInt32 hash)
{
    return hash == 0 || hash == 1 ? 2 : int(hash);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The integer between the first '[' and the first ']' (a decimal prefix, as atoi reads it).
int BracketIndex(const std::string& text)
{
    const size_t open = text.find('[');
    return open == std::string::npos ? 0 : std::atoi(text.c_str() + open + 1);
}
}

int HashCurveBindingString(const std::string& text)
{
    UInt32 h = 0;
    for (char character : text)
    {
        h = (h << 4) + UInt32(int(static_cast<signed char>(character)));
        const UInt32 g = h & 0xF0000000u;
        h = h ^ g ^ (g >> 24);
    }
    return int(h);
}

int ComputeRotationBindingHash(const std::string& path) { return FinishHash(UInt32(HashCurveBindingString(path)) ^ 99729034u); }
int ComputePositionBindingHash(const std::string& path) { return FinishHash(UInt32(HashCurveBindingString(path)) ^ 98156138u); }
int ComputeScaleBindingHash(const std::string& path) { return FinishHash(UInt32(HashCurveBindingString(path)) ^ 19768241u); }
int ComputeFloatBindingHash(const std::string& path, int classID, const std::string& attribute)
{
    return FinishHash(UInt32(HashCurveBindingString(path)) ^ UInt32(classID) ^ UInt32(HashCurveBindingString(attribute)));
}

AnimationBinder* GetAnimationBinder()
{
    return gBinder;
}

void AnimationBinder::StaticInitialize()
{
    if (gBinder == nullptr)
        gBinder = new AnimationBinder();
}

void AnimationBinder::StaticDestroy()
{
    delete gBinder;
    gBinder = nullptr;
}

namespace
{
const bool gBinderCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(&AnimationBinder::StaticInitialize, &AnimationBinder::StaticDestroy), true);
}

AnimationBinder::~AnimationBinder()
{
    for (auto& [classID, tree] : m_TypeTrees)
        delete tree;
    m_TypeTrees.clear();
}

const TypeTree& AnimationBinder::TypeTreeForClass(int classID, Object& component)
{
    auto found = m_TypeTrees.find(classID);
    if (found != m_TypeTrees.end())
        return *found->second;
    TypeTree* tree = new TypeTree();
    GenerateTypeTree(component, *tree, 0);
    m_TypeTrees[classID] = tree;
    return *tree;
}

Object* AnimationBinder::FindTargetComponent(const CurveBindingKey& key, Transform& root, Transform*& transform)
{
    transform = key.path.empty() ? &root : root.FindRelativeTransform(key.path.c_str());
    if (transform == nullptr)
        return nullptr;
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    const int classID = key.classID == kMaterialClassID ? kRendererClassID : key.classID;
    if (classID == kScriptClassID)
    {
        MonoScript* script = dynamic_cast<MonoScript*>(InstanceIDToObject(key.script));
        MonoClass* scriptClass = script != nullptr ? script->GetClass() : nullptr;
        if (scriptClass == nullptr)
            return nullptr;
        // A component without an instance (an abstract or missing class) holds no fields to bind.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentClassIDAtIndex(i) != kScriptClassID)
                continue;
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(i));
            MonoObject* instance = behaviour.GetInstance();
            MonoClass* klass = instance != nullptr ? mono_object_get_class(instance) : nullptr;
            if (klass != nullptr && (klass == scriptClass || mono_class_is_subclass_of(klass, scriptClass, false)))
                return &behaviour;
        }
        return nullptr;
    }
    if (classID == kTransformClassID)
        return transform;
    return gameObject->QueryComponentByClassID(classID);
}

bool AnimationBinder::ResolveTargetField(int classID, Object& component, const std::string& attribute, void*& target, UInt32& bindWord)
{
    if (classID == kSkinnedMeshRendererClassID && attribute.find('[') != std::string::npos &&
        attribute.find(']') != std::string::npos && StartsWith(attribute, "blendShapeWeights["))
    {
        SkinnedMeshRenderer& renderer = static_cast<SkinnedMeshRenderer&>(component);
        const int index = BracketIndex(attribute);
        const int count = renderer.GetBlendShapeWeightCount();
        if (index < count && UInt32(index) < kMaxBlendShapeIndex)
        {
            bindWord = (UInt32(index) << 4) | kBindBlendShape;
            target = &renderer;
            return true;
        }
        if (index < count)
            ErrorString(FormatString("BlendShape curve index (%d) on AnimationClip is higher than total supported BlendShape count (%d) on renderer '%s'",
                                     index, int(kMaxBlendShapeIndex), renderer.GetName()));
        else
            ErrorString(FormatString("BlendShape curve index (%d) on AnimationClip is higher than total BlendShape count (%d) on renderer '%s'",
                                     index, count, renderer.GetName()));
    }
    else if (classID == kMaterialClassID)
    {
        int materialIndex = 0;
        std::string property = attribute;
        if (!attribute.empty() && attribute[0] == '[')
        {
            const size_t dot = attribute.find('.');
            if (dot == std::string::npos)
                return false;
            materialIndex = std::atoi(attribute.c_str() + 1);
            property = attribute.substr(dot + 1);
        }
        int kind = kBindMaterialFloat;
        int componentIndex = 0;
        std::string name = property;
        const size_t dot = property.find('.');
        if (dot != std::string::npos)
        {
            name = property.substr(0, dot);
            const char selector = dot + 1 < property.size() ? property[dot + 1] : '\0';
            const char last = attribute.back();
            const bool selectorIsLast = dot + 2 == property.size();
            kind = kBindMaterialColor;
            if (selector == 'r' && selectorIsLast)
                componentIndex = 0;
            else if (selector == 'x')
                componentIndex = 0;
            else if (selector == 'g' || selector == 'y')
                componentIndex = 1;
            else if (selector == 'b' || selector == 'z')
                componentIndex = 2;
            else if (selector == 'a' || selector == 'w')
                componentIndex = 3;
            else if (selector == 'o')
            {
                kind = kBindMaterialScaleOffset;
                componentIndex = last == 'x' ? 2 : 3;
            }
            else if (selector == 's')
            {
                kind = kBindMaterialScaleOffset;
                componentIndex = last == 'x' ? 0 : 1;
            }
            else
                return false;
        }
        FastPropertyName propertyName;
        propertyName.Init(name.c_str());
        bindWord = UInt32(kind) | ((UInt32(propertyName.index) & 0xFFFFFF) << 4) | (UInt32(componentIndex) << 28);
        target = reinterpret_cast<void*>(intptr_t(materialIndex));
        return true;
    }
    else if (classID == kTransformClassID)
    {
        Transform& transform = static_cast<Transform&>(component);
        if (attribute == "m_LocalPosition")
        {
            bindWord = kBindLocalPosition;
            target = const_cast<Vector3f*>(&transform.GetLocalPosition());
            return true;
        }
        if (attribute == "m_LocalScale")
        {
            bindWord = kBindLocalScale;
            target = const_cast<Vector3f*>(&transform.GetLocalScale());
            return true;
        }
        if (attribute == "m_LocalRotation")
        {
            bindWord = kBindLocalRotation;
            target = const_cast<Quaternionf*>(&transform.GetLocalRotation());
            return true;
        }
    }

    // A script's fields are those it serializes; its tree is its own, as fields differ per script.
    TypeTree scriptTree;
    const TypeTree* tree = nullptr;
    MonoObject* instance = nullptr;
    if (classID == kScriptClassID)
    {
        instance = static_cast<MonoBehaviour&>(component).GetInstance();
        if (instance == nullptr)
            return false;
        GenerateTypeTree(component, scriptTree, 0);
        tree = &scriptTree;
    }
    else
        tree = &TypeTreeForClass(classID, component);
    const TypeTree* node = FindTypeTreeNode(*tree, attribute.c_str());
    if (node == nullptr)
        return false;
    bool inInstance = false;
    if (instance != nullptr && node->m_DirectPtr != nullptr)
    {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(node->m_DirectPtr) - reinterpret_cast<uintptr_t>(instance);
        inInstance = offset < uintptr_t(mono_class_instance_size(mono_object_get_class(instance)));
    }
    if (node->m_ByteOffset == -1 && !inInstance)
        return false;
    if (node->m_Type == "float")
        bindWord = kBindFloat;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kToggleMetaFlag) != 0))
        bindWord = kBindBool;
    else
        return false;
    target = node->m_ByteOffset != -1 ? reinterpret_cast<char*>(&component) + node->m_ByteOffset : node->m_DirectPtr;
    return true;
}

bool AnimationBinder::BindCurve(const CurveBindingKey& key, Transform& root, CurveBinding& binding)
{
    Transform* transform = nullptr;
    Object* component = FindTargetComponent(key, root, transform);
    if (component == nullptr)
        return false;
    void* target = nullptr;
    UInt32 bindWord = 0;
    if (!ResolveTargetField(key.classID, *component, key.attribute, target, bindWord))
        return false;
    binding.targetInstanceID = component->GetInstanceID();
    binding.target = target;
    binding.bindWord = bindWord;
    binding.targetObject = component;
    return true;
}

void AnimationBinder::BindCurves(CurveBindingKeySet& keys, Transform& root, std::vector<CurveBinding>& bindings,
                                 std::vector<MaterialSlotBinding>& materialSlots, std::vector<Transform*>& topTransforms,
                                 int& channelMask)
{
    bindings.assign(keys.size(), CurveBinding());
    topTransforms.clear();
    channelMask = 0;
    std::set<const Transform*> animated;

    for (auto entry = keys.begin(); entry != keys.end();)
    {
        const CurveBindingKey& key = entry->first;
        CurveBinding& binding = bindings[size_t(entry->second)];
        binding = CurveBinding();
        Transform* transform = nullptr;
        Object* component = FindTargetComponent(key, root, transform);
        void* target = nullptr;
        UInt32 bindWord = 0;
        if (component == nullptr || !ResolveTargetField(key.classID, *component, key.attribute, target, bindWord))
        {
            entry = keys.erase(entry);
            continue;
        }
        if (key.classID == kTransformClassID)
        {
            animated.insert(transform);
            if (StartsWith(key.attribute, "m_LocalRotation"))
                channelMask |= kAnimatesRotation;
            if (StartsWith(key.attribute, "m_LocalPosition"))
                channelMask |= kAnimatesPosition;
            if (StartsWith(key.attribute, "m_LocalScale"))
                channelMask |= kAnimatesScale;
        }
        binding.target = target;
        binding.bindWord = bindWord;
        binding.targetObject = component;
        binding.targetInstanceID = component->GetInstanceID();
        const int kind = binding.GetKind();
        if (kind == kBindMaterialFloat || kind == kBindMaterialColor || kind == kBindMaterialScaleOffset)
        {
            const int materialIndex = int(reinterpret_cast<intptr_t>(target));
            Renderer* renderer = static_cast<Renderer*>(component);
            size_t slot = 0;
            while (slot < materialSlots.size() &&
                   (materialSlots[slot].materialIndex != materialIndex || materialSlots[slot].renderer != renderer))
                ++slot;
            if (slot == materialSlots.size())
                materialSlots.push_back(MaterialSlotBinding{materialIndex, renderer});
            binding.target = reinterpret_cast<void*>(intptr_t(slot));
        }
        ++entry;
    }

    if (keys.size() != bindings.size())
    {
        if (keys.empty())
            bindings.clear();
        else
        {
            std::vector<int> remap(bindings.size(), -1);
            std::vector<CurveBinding> compacted;
            compacted.reserve(keys.size());
            for (size_t i = 0; i < bindings.size(); ++i)
            {
                if (bindings[i].bindWord == 0)
                    continue;
                remap[i] = int(compacted.size());
                compacted.push_back(bindings[i]);
            }
            for (auto& entry : keys)
                entry.second = remap[size_t(entry.second)];
            bindings.swap(compacted);
        }
    }

    // The top-most animated transforms, depth first without recursion.
    std::vector<Transform*> pending{&root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (animated.count(transform) != 0)
        {
            topTransforms.push_back(transform);
            continue;
        }
        for (int child = transform->GetChildCount(); child-- > 0;)
            pending.push_back(&transform->GetChild(child));
    }
}
