#pragma once
// Binding turns clip curves into direct write targets in a hierarchy: a transform's local
// rotation, position or scale, a float or bool field of a component or script, a blend-shape
// weight or a material property.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

class Object;
class Transform;
class Renderer;
class TypeTree;

// What one animated property is.
struct CurveBindingKey
{
    std::string path;       // child names below the root, '/'-separated; empty for the root
    int classID = 0;        // 4 transform, 21 material property, 114 script field
    std::string attribute;  // the property inside the component
    int script = 0;         // instance ID of the MonoScript for class 114
    int hash = 0;

    bool operator==(const CurveBindingKey& other) const
    {
        return hash == other.hash && classID == other.classID && script == other.script && path == other.path &&
               attribute == other.attribute;
    }
};

struct CurveBindingKeyHash
{
    size_t operator()(const CurveBindingKey& key) const { return size_t(UInt32(key.hash)); }
};

// Each key maps to the position of its binding in the bindings vector.
using CurveBindingKeySet = std::unordered_map<CurveBindingKey, int, CurveBindingKeyHash>;

enum BindKind
{
    kUnbound = 0,
    kBindFloat = 1,
    kBindLocalRotation = 2,
    kBindLocalPosition = 3,
    kBindLocalScale = 4,
    kBindBool = 5,
    kBindBlendShape = 6,
    kBindMaterialFloat = 7,
    kBindMaterialColor = 8,
    kBindMaterialScaleOffset = 10,
};

struct CurveBinding
{
    int targetInstanceID = 0;
    void* target = nullptr;      // the field (kinds 1-5), the renderer (6), a material slot (7, 8, 10)
    UInt32 bindWord = 0;         // bits 0-3 the kind; 6: bits 4-31 the blend shape; 7, 8, 10: bits 4-27 the property, 28-29 the component
    UInt32 stateMask = 0;        // bit j: blending state j has a curve for this binding
    Object* targetObject = nullptr;

    int GetKind() const { return int(bindWord & 0xF); }
};

struct MaterialSlotBinding
{
    int materialIndex = 0;
    Renderer* renderer = nullptr;
};

// Transform channels bound: position, rotation, scale.
enum AnimatedChannels
{
    kAnimatesPosition = 1,
    kAnimatesRotation = 2,
    kAnimatesScale = 8,
};

// The string hash of binding keys.
int HashCurveBindingString(const std::string& text);
int ComputeRotationBindingHash(const std::string& path);
int ComputePositionBindingHash(const std::string& path);
int ComputeScaleBindingHash(const std::string& path);
int ComputeFloatBindingHash(const std::string& path, int classID, const std::string& attribute);

class AnimationBinder
{
public:
    AnimationBinder() = default;
    ~AnimationBinder();
    AnimationBinder(const AnimationBinder&) = delete;
    AnimationBinder& operator=(const AnimationBinder&) = delete;

    static void StaticInitialize();
    static void StaticDestroy();

    // Binds every key; keys that cannot be bound are erased and the rest renumbered so that
    // index i addresses bindings[i]. materialSlots keeps its entries (found again by pair).
    void BindCurves(CurveBindingKeySet& keys, Transform& root, std::vector<CurveBinding>& bindings,
                    std::vector<MaterialSlotBinding>& materialSlots, std::vector<Transform*>& topTransforms,
                    int& channelMask);
    // One key; the binding's target of a material kind is the material index itself.
    bool BindCurve(const CurveBindingKey& key, Transform& root, CurveBinding& binding);
    bool ResolveTargetField(int classID, Object& component, const std::string& attribute, void*& target, UInt32& bindWord);

private:
    Object* FindTargetComponent(const CurveBindingKey& key, Transform& root, Transform*& transform);
    const TypeTree& TypeTreeForClass(int classID, Object& component);

    std::map<int, TypeTree*> m_TypeTrees;
};

// Null before start-up and after shutdown.
AnimationBinder* GetAnimationBinder();
