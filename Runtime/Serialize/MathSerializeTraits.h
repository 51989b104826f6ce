#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The math value types transfer themselves field by field; they never hold references.
template <>
struct SerializeTraits<Vector3f>
{
    static const char* GetTypeString() { return Vector3f::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 12;
};

template <>
struct SerializeTraits<Quaternionf>
{
    static const char* GetTypeString() { return Quaternionf::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 16;
};
