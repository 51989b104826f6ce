#pragma once
// Keys, curves and clips written out in the animation tests.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/Avatar.h"

inline Keyframe Key(float time, float value, float in = 0.0f, float out = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

inline AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

// A new clip of the name, awake as code makes one.
inline AnimationClip* NewClip(const char* name)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->ResetToDefaults();
    clip->SetName(name);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return clip;
}

// A new asset of the class and name, at its defaults.
template <class T>
T* NewAsset(const char* name)
{
    T* asset = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    asset->ResetToDefaults();
    asset->SetName(name);
    return asset;
}

// A generic avatar: node i named names[i] (node 0, the root, is unnamed) under parents[i], every
// node at the identity; rootMotionNode -1 for none.
inline Avatar* MakeGenericAvatar(const std::vector<std::string>& names, const std::vector<int>& parents, int rootMotionNode)
{
    const UInt32 count = UInt32(names.size());
    std::vector<kinetra::Node> nodes(count);
    std::vector<UInt32> ids(count, 0);
    std::map<UInt32, std::string> table;
    for (UInt32 i = 0; i < count; ++i)
    {
        nodes[i] = {parents[i], -1};
        if (i == 0)
            continue;
        ids[i] = kinetra::ValueIDFromName(names[i].c_str());
        table[ids[i]] = names[i];
    }
    std::vector<kinetra::math::xform> pose(count);
    kinetra::Skeleton skeleton;
    skeleton.m_Count = count;
    skeleton.m_Node.Set(nodes.data());
    skeleton.m_ID.Set(ids.data());
    kinetra::SkeletonPose defaultPose;
    defaultPose.m_Count = count;
    defaultPose.m_X.Set(pose.data());
    kinetra::AvatarConstant constant;
    constant.m_Skeleton.Set(&skeleton);
    constant.m_SkeletonPose.Set(&defaultPose);
    constant.m_RootMotionBoneIndex = rootMotionNode;
    Avatar* avatar = NewAsset<Avatar>("Rig");
    avatar->SetAsset(constant, table);
    return avatar;
}
