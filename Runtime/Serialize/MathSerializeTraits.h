/*
 * Gives the math types their serialization traits through one shared base, which forwards the type
 * name and the transfer to the value type itself. Each specialization supplies only its type and
 * byte count. The specializations must be visible before code first uses the traits of these
 * types.
 */
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The math value types transfer themselves field by field; they never hold references.
template <class T, size_t StreamSize>
struct MathValueSerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Stated by hand, for example 12 for Vector3f, and not checked here against the type's
    // Transfer; a change to the transferred fields needs a matching change to the number below.
    static constexpr size_t kMinimumStreamSize = StreamSize;
};

template <> struct SerializeTraits<Vector2f> : MathValueSerializeTraits<Vector2f, 8> {};
template <> struct SerializeTraits<Vector3f> : MathValueSerializeTraits<Vector3f, 12> {};
template <> struct SerializeTraits<Vector4f> : MathValueSerializeTraits<Vector4f, 16> {};
template <> struct SerializeTraits<Quaternionf> : MathValueSerializeTraits<Quaternionf, 16> {};
template <> struct SerializeTraits<Matrix4x4f> : MathValueSerializeTraits<Matrix4x4f, 64> {};
template <> struct SerializeTraits<ColorRGBAf> : MathValueSerializeTraits<ColorRGBAf, 16> {};
template <> struct SerializeTraits<Rectf> : MathValueSerializeTraits<Rectf, 16> {};
