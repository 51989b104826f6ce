// Feeds arbitrary bytes to the binary read pass of a class with a field of every transferred
// kind, in memory and as a serialized-file read with a resource image.
#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
ResourceImage* gImage = nullptr;

bool Initialize()
{
    InitializeEngineRuntime();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    RegisterTransferTestClasses();

    std::string path = TemporaryPattern("korva-fuzz-image");
    const int descriptor = mkstemp(path.data());
    if (descriptor >= 0)
        close(descriptor);
    UInt8 image[64];
    for (int i = 0; i < 64; ++i)
        image[i] = static_cast<UInt8>(i * 7);
    WriteBytesToFile(image, sizeof(image), path);
    gImage = new ResourceImage(path, false);
    unlink(path.c_str());
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = Initialize();
    (void)initialized;
    if (size == 0)
        return 0;

    // The first byte picks the pass: in-memory read, or a file read with the resource image.
    const bool fileRead = (data[0] & 1) != 0;
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(data + 1, data + size);

    Object* object = Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (!fileRead)
    {
        ReadObjectFromVector(*object, bytes, 0);
    }
    else
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
        transfer.SetResourceImage(kResourceImage, gImage);
        transfer.GetCachedReader().Init(reader, 0, bytes.size());
        object->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
    }
    DeleteObject(object);
    return 0;
}
