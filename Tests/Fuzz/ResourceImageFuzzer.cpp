// Fuzzed bytes as a resource image file on disk: each case writes the input to a file, opens it
// as a memory image and as a streamed one, and reads records that keep their arrays in the image
// (the float, Vector3 and rotation curves' keys; the test object's float samples) at offsets and
// counts chosen around the image's size, in and out of range, aligned and not. What is read is
// used (curves evaluated and edited, samples summed); a record out of range is reported.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPath;
DynamicArray<UInt8> gObjectPrefix(kMemDefault);  // the test object's stream up to its samples

bool Initialize()
{
    InitializeEngineRuntime();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    RegisterTransferTestClasses();
    std::string path = TemporaryPattern("korva-fuzz-resource-image");
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
    {
        fprintf(stderr, "resource image fuzzer: no temporary file\n");
        abort();
    }
    close(descriptor);
    gPath = path;
    atexit([] { unlink(gPath.c_str()); });

    Object* object = Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    WriteObjectToVector(*object, gObjectPrefix, 0);
    DeleteObject(object);
    gObjectPrefix.resize(gObjectPrefix.size() - 4);  // the empty samples' count
    return true;
}

void Append(DynamicArray<UInt8>& bytes, UInt32 word)
{
    const UInt8* raw = reinterpret_cast<const UInt8*>(&word);
    bytes.insert(bytes.end(), raw, raw + 4);
}

template <class Curve>
void ReadCurve(ResourceImage& image, UInt32 count, UInt32 offset)
{
    DynamicArray<UInt8> stream(kMemDefault);
    Append(stream, count);
    Append(stream, offset);
    Append(stream, 2);  // pre- and post-infinity: loop, ping-pong
    Append(stream, 4);
    Curve curve;
    MemoryCacheReader reader(stream);
    BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
    transfer.SetResourceImage(kResourceImage, &image);
    transfer.GetCachedReader().Init(reader, 0, stream.size());
    curve.Transfer(transfer);
    transfer.GetCachedReader().End();
    const std::pair<float, float> range = curve.GetRange();
    for (float t : {-10.0f, 0.0f, 0.5f, 3.0f, range.first, range.second, range.second + 7.5f})
    {
        curve.EvaluateClamp(t);
        curve.FindIndex(t);
        curve.WrapTime(t);
        if constexpr (std::is_same_v<Curve, AnimationCurve>)
            curve.Evaluate(t);
    }
    if (curve.GetKeyCount() > 1)
        curve.SmoothTangents(1, 0.5f);
    Curve copy;
    Curve::CopyRange(curve, copy, 0.0f, 1.0f);
    copy.AddLoopFrame(1.5f);
}

void ReadSamples(ResourceImage& image, UInt32 count, UInt32 offset)
{
    DynamicArray<UInt8> stream(gObjectPrefix);
    Append(stream, count);
    Append(stream, offset);
    TransferTestObject* object = static_cast<TransferTestObject*>(
        Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader reader(stream);
        BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
        transfer.SetResourceImage(kResourceImage, &image);
        transfer.GetCachedReader().Init(reader, 0, stream.size());
        object->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
        if (image.IsStreamed() && UInt64(count) * 4 <= UINT32_MAX && transfer.GetStreamingInfo().path != image.GetPathName())
        {
            fprintf(stderr, "resource image fuzzer: the streamed samples of a size that fits name another file\n");
            abort();
        }
    }
    volatile float sum = 0.0f;
    for (float sample : object->m_Samples)
        sum = sum + sample;
    if (object->m_Samples.size() != 0 && object->m_Samples.size() != count)
    {
        fprintf(stderr, "resource image fuzzer: %zu samples read of %u\n", object->m_Samples.size(), count);
        abort();
    }
    DeleteObject(object);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = Initialize();
    (void)initialized;
    if (!WriteBytesToFile(data, size, gPath))
    {
        fprintf(stderr, "resource image fuzzer: cannot write %s\n", gPath.c_str());
        abort();
    }
    ResourceImage memoryImage(gPath, false);
    ResourceImage streamedImage(gPath, true);
    if (memoryImage.GetSize() != size)
    {
        fprintf(stderr, "resource image fuzzer: the image holds %zu bytes of %zu\n", memoryImage.GetSize(), size);
        abort();
    }

    // Offsets at the start, unaligned, in the middle, near and past the end, and named by the
    // image's first word; counts of one, of what fits, one more than fits, and huge.
    UInt32 named = 0;
    if (size >= 4)
        memcpy(&named, data, 4);
    const UInt32 offsets[] = {0u, 1u, 8u, UInt32(size / 2), UInt32(size >= 4 ? size - 4 : 0), UInt32(size), named, 0xFFFFFFF0u};
    for (UInt32 offset : offsets)
    {
        const UInt32 left = offset <= size ? UInt32(size - offset) : 0u;
        const UInt32 counts[] = {1u, left / UInt32(sizeof(Keyframe)), left / UInt32(sizeof(Keyframe)) + 1u, 0x10000000u};
        for (UInt32 count : counts)
            ReadCurve<AnimationCurve>(memoryImage, count, offset);
        ReadCurve<AnimationCurveVec3>(memoryImage, left / UInt32(sizeof(AnimationCurveVec3::Keyframe)), offset);
        ReadCurve<AnimationCurveQuat>(memoryImage, left / UInt32(sizeof(AnimationCurveQuat::Keyframe)), offset);
        for (UInt32 count : {1u, left / 4u, left / 4u + 1u, 0x40000000u})
        {
            ReadSamples(memoryImage, count, offset);
            ReadSamples(streamedImage, count, offset);
        }
    }
    return 0;
}
