// Feeds arbitrary bytes to the binary read of the float, Vector3 and rotation curves, then
// evaluates and edits what was read.
#include <cstdint>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
template <class Curve>
void ReadAndUse(const DynamicArray<UInt8>& bytes)
{
    Curve curve;
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    curve.Transfer(transfer);
    transfer.GetCachedReader().End();
    const std::pair<float, float> range = curve.GetRange();
    for (float t : {-10.0f, 0.0f, 0.5f, 3.0f, range.first, range.second})
    {
        curve.EvaluateClamp(t);
        curve.FindIndex(t);
        curve.WrapTime(t);
    }
    if (curve.GetKeyCount() > 0)
        curve.SmoothTangents(0, 0.5f);
    Curve copy;
    Curve::CopyRange(curve, copy, 0.0f, 1.0f);
    copy.AddLoopFrame(1.5f);
    if constexpr (std::is_same_v<Curve, AnimationCurve>)
    {
        for (float t : {-10.0f, 0.25f, 7.0f, range.second})
        {
            curve.Evaluate(t);
            curve.EvaluateUncached(t);
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    if (size == 0)
        return 0;
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(data + 1, data + size);
    switch (data[0] % 3)
    {
        case 0: ReadAndUse<AnimationCurve>(bytes); break;
        case 1: ReadAndUse<AnimationCurveVec3>(bytes); break;
        default: ReadAndUse<AnimationCurveQuat>(bytes); break;
    }
    return 0;
}
