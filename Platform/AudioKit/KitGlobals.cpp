// The kit's error texts, its process-wide output choice and its memory hooks.
#include <cstdlib>
#include <mutex>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitMemory.h"

namespace audiokit
{
namespace
{
struct ErrorText
{
    int code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {kErrBadCommand, "The object does not offer this operation. "},
    {kErrChannelAlloc, "No voice is free to play the sound. "},
    {kErrDSPConnection, "The DSP unit is not connected where the operation needs it. "},
    {kErrDSPFormat, "The DSP unit cannot process this format. "},
    {kErrDSPNotFound, "The DSP unit was not found. "},
    {kErrFileBad, "The file could not be read as audio. "},
    {kErrFileCouldNotSeek, "The source cannot seek to that position. "},
    {kErrFileEOF, "End of file unexpectedly reached while trying to read essential data (truncated data?). "},
    {kErrFileNotFound, "The file was not found. "},
    {kErrFormat, "Unsupported file or audio format. "},
    {kErrInitialized, "The operation is not allowed once the system is initialised. "},
    {kErrInternal, "The audio kit failed internally. "},
    {kErrInvalidFloat, "A value was not a finite number. "},
    {kErrInvalidHandle, "An invalid object handle was used. "},
    {kErrInvalidParam, "An invalid parameter was passed to this function. "},
    {kErrInvalidSpeaker, "The speaker mode is not one the kit knows. "},
    {kErrMemory, "Not enough memory or resources. "},
    {kErrNeeds3D, "The operation needs a 3D sound. "},
    {kErrNotReady, "Operation could not be performed because specified sound/DSP connection is not ready. "},
    {kErrOutputInit, "The output device could not be opened. "},
    {kErrRecord, "The recording device could not be used. "},
    {kErrReverbInstance, "The reverb instance does not exist. "},
    {kErrTagNotFound, "The tag was not found. "},
    {kErrUninitialized, "The system is not initialised. "},
    {kErrUnsupported, "A command issued was not supported by this object.  Possibly a plugin without certain callbacks specified. "},
    {kErrVersion, "The version does not match. "},
    {kErrMusicNoCallback, "The music callback is required, but it has not been set. "},
};

// Guards gConfiguration and nothing else; the memory hooks below are read and written without it.
std::mutex gConfigurationLock;
OutputConfiguration gConfiguration;
// Null hooks mean the C runtime's malloc and free. A block carries no mark of its allocator, so
// the hooks must be set before the first KitAllocate and stay until the last KitFree, or a block
// reaches the wrong release function.
MemoryAllocCallback gAllocate = nullptr;
MemoryReallocCallback gReallocate = nullptr;
MemoryFreeCallback gFree = nullptr;
}  // namespace

// Tries kOK, then the table, then a range. A code from 1 to 95 that the table lacks gets the
// general kit text; a negative code or 96 that it lacks gets "Unknown error." The result is a
// string literal, so it is never null and must not be freed.
const char* GetErrorText(int result)
{
    if (result == kOK)
        return "No errors.";
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == result)
            return entry.text;
    if (result > 0 && result <= 95)
        return "An error occurred in the audio kit. ";
    return "Unknown error.";
}

// Modes without a case, such as 2 or 99, count as stereo, so the result is never zero and can size
// a frame. Mode 5, for example, gives 6 channels.
int SpeakerModeChannels(int speakerMode)
{
    switch (speakerMode)
    {
        case 1: return 1;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        case 6: return 8;
        default: return 2;
    }
}

void SetOutputConfiguration(const OutputConfiguration& configuration)
{
    std::lock_guard<std::mutex> lock(gConfigurationLock);
    gConfiguration = configuration;
}

// Returns a copy made under the lock, so a caller never sees half of a concurrent change and may
// keep the result.
OutputConfiguration GetOutputConfiguration()
{
    std::lock_guard<std::mutex> lock(gConfigurationLock);
    return gConfiguration;
}

// Allocate and release come as a pair or not at all, as memory from one allocator cannot go to the
// other's release. The test runs before anything is stored, so a refused call keeps the earlier
// hooks; passing nulls returns to malloc and free.
Result SetMemoryHooks(MemoryAllocCallback allocate, MemoryReallocCallback reallocate, MemoryFreeCallback release)
{
    if ((allocate == nullptr) != (release == nullptr))
        return kErrInvalidParam;
    gAllocate = allocate;
    gReallocate = reallocate;
    gFree = release;
    return kOK;
}

Result SetDebugLevel(unsigned)
{
    // This build has no debug logging.
    return kErrUnsupported;
}

void* KitAllocate(size_t bytes)
{
    // The hook takes its size as unsigned. Without this test a request for 4 GiB + 16 bytes would
    // be cut to 16 and the caller would write past the block. KitAllocator turns the null into
    // std::bad_alloc.
    if (bytes > 0xFFFFFFFFu)
        return nullptr;
    return gAllocate != nullptr ? gAllocate(unsigned(bytes), 0) : std::malloc(bytes);
}

void KitFree(void* pointer)
{
    // Keeps null from reaching a host hook, which need not accept it as std::free does.
    if (pointer == nullptr)
        return;
    if (gFree != nullptr)
        gFree(pointer, 0);
    else
        std::free(pointer);
}
}  // namespace audiokit
