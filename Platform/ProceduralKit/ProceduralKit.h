#pragma once
// The procedural-texture kit: packages of small procedural graphs, a linker that selects and
// reformats their outputs into one linked package, and handles that compute the outputs of a
// linked package on the calling thread. Nothing of the engine is included here.
//
// Package bytes (little-endian), written by tools/ProceduralPackageWriter:
//   "KPKG", u32 version 1, u32 graph count (at most 64)
//   per graph: u16 name length, name bytes (at most 255), u32 input count, u32 output count
//   per input (at most 256 per graph): u32 UID (not 0), u8 type, u16 name length, name bytes,
//       four f32 default components
//       types: 0..3 float with 1..4 components, 4 int, 8..10 int with 2..4 components, 5 image
//   per output (at most 256 per graph): u32 UID (not 0), u16 width, u16 height (1..4096 each),
//       u8 generator, then the generator's operands
//   operand: u32 input UID (0: the constant), four f32 constant components; an operand that
//       names an input reads that input's current value (integer inputs as floats)
//   generators (RGBA in 0..1, x to the right and y upwards from the bottom-left texel):
//     0 solid    (colour):            every texel the colour
//     1 gradient (a, b):              a + (b - a) * x / (width - 1) (a for width 1)
//     2 checker  (a, b, cell):        cell = max(1, int(cell[0])); b where (x/cell + y/cell) is odd
//     3 noise    (seed, cell):        value noise, grey, alpha 1: lattice values
//                                     Hash(ix, iy, int(seed[0])) / 255 on corners every cell
//                                     texels (cell as for the checker), interpolated bilinearly
//                                     with fx = (x mod cell) / cell, fy likewise
//     4 blend    (a, b, factor):      a + (b - a) * factor[0]; an operand that names an image
//                                     input samples that image nearest at
//                                     (x * imageWidth / width, y * imageHeight / height)
//   Hash(ix, iy, seed) = low 8 bits of h, with 32-bit unsigned arithmetic:
//     h = ix * 374761393 + iy * 668265263 + seed * 2246822519; h = (h ^ (h >> 13)) * 1274126177;
//     h = h ^ (h >> 16)
//   A component becomes a byte as min(max(v, 0), 1) * 255 + 0.5, truncated.
//
// Linked bytes: "KLNK", u32 version 1, u32 package count, per package u32 size and its bytes
//   (with the UIDs the linker renamed already changed), u32 constant count, per constant u32
//   input UID and four i32, u32 shuffled-output count, per shuffled output u32 UID, u8 format,
//   four channel entries (i32 source output UID, i32 channel, f32 level a, f32 level b), i32
//   level flag. A handle's inputs are the packages' inputs in order, less the constants; its
//   outputs are the shuffled outputs in order. A channel with the flag set becomes
//   a + (b - a) * v.
//
// Every operation returns 0 on success and a non-zero error code otherwise.
#include <cstddef>
#include <cstdint>

namespace ProceduralKit
{
struct Context;
struct Handle;
struct LinkerContext;
struct LinkerHandle;

constexpr unsigned kContextVersion = 0x10002;
constexpr unsigned kLinkerVersion = 0x10001;

// Input types and the one pixel format outputs are computed in.
enum InputType : int
{
    kInputFloat1 = 0,
    kInputFloat2 = 1,
    kInputFloat3 = 2,
    kInputFloat4 = 3,
    kInputInt1 = 4,
    kInputImage = 5,
    kInputInt2 = 8,
    kInputInt3 = 9,
    kInputInt4 = 10,
};
constexpr int kFormatRGBA8 = 0;
// Components of an input type (0 for images and unknown types).
int GetInputComponentCount(int type);
bool IsIntegerInputType(int type);

// Context callbacks by index.
enum CallbackIndex : int
{
    kCallbackOutputCompleted = 2,  // void (Handle*, unsigned outputIndex)
    kCallbackCacheLevel = 3,       // void (Handle*) when the budget is below what a start needs
    kCallbackMalloc = 5,           // void* (size_t size, size_t alignment)
    kCallbackFree = 6,             // void (void*)
    kCallbackImageInput = 9,       // void (Handle*, unsigned flags, unsigned inputIndex, void* descriptor, void* request)
    kCallbackInputChanged = 10,    // accepted, never called
};
using OutputCompletedCallback = void (*)(Handle* handle, unsigned outputIndex);
using CacheLevelCallback = void (*)(Handle* handle);
using MallocCallback = void* (*)(size_t size, size_t alignment);
using FreeCallback = void (*)(void* pointer);
using ImageInputCallback = void (*)(Handle* handle, unsigned flags, unsigned inputIndex, void* descriptor,
                                    void* request);

// The record an output's data is handed over in. The buffer was allocated through the context's
// malloc callback and now belongs to the caller. mipmapCount 1: one level follows.
struct OutputRecord
{
    void* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format = 0;
    uint8_t channelOrder = 0;
    uint8_t mipmapCount = 0;
    uint8_t reserved = 0;
};

// An image input's descriptor, as the kit keeps a pointer to it: the kit fills the request
// fields into a copy and calls the image-input callback with it; the callback sets the first
// fields of the descriptor. The kit then reads an RGBA8 image of the descriptor's size (the one
// format it asks for), top row first.
struct ImageDescriptor
{
    void* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format = 0;
    uint8_t zero = 0;
    uint8_t mipmapCount = 0;
    uint8_t reserved = 0;
    uint32_t requestedWidth = 0;
    uint32_t requestedHeight = 0;
    uint8_t requestedFormat = 0;
    uint8_t requestedMipmapCount = 0;
    uint16_t reserved2 = 0;
};

struct InputDescription
{
    unsigned uid = 0;
    int type = 0;
    float defaultValue[4] = {0, 0, 0, 0};
};
struct OutputDescription
{
    unsigned uid = 0;
    int format = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// Context.
int CreateContext(Context** out, void* userData, unsigned version, unsigned reserved);
int SetContextCallback(Context* context, int index, void* function);
int ReleaseContext(Context* context);
void* GetContextUserData(const Context* context);

// Handles over linked bytes (kept, not copied: they must outlive the handle).
int substanceHandleInit(Handle** out, Context* context, const void* linkedData, size_t byteCount, unsigned reserved);
int ReleaseHandle(Handle* handle);
int GetInputDescription(Handle* handle, unsigned inputIndex, InputDescription* out);
int GetOutputDescription(Handle* handle, unsigned outputIndex, OutputDescription* out);
constexpr unsigned kPushHint = 0x800;
constexpr unsigned kOutputsByUID = 2;
// value: float[4] or int32[4] by type (components beyond the type are not read), for images a
// pointer to the input's ImageDescriptor, which the kit keeps; null with kPushHint.
int PushInput(Handle* handle, unsigned flags, unsigned inputIndex, int type, const void* value, unsigned reserved);
int PushOutputs(Handle* handle, unsigned flags, const unsigned* outputUIDs, unsigned count, unsigned reserved);
// 88-byte budget record: bytes 68..71 the budget in bytes (0 no limit).
int SetMemoryBudget(Handle* handle, unsigned flags, const void* budgetRecord, void* previous, unsigned reserved);
// Renders the pushed outputs in the calling thread, calling back for image inputs and for each
// finished output, then forgets the pushed outputs.
int Start(Handle* handle, unsigned flags);
int Flush(Handle* handle);
// flags 2: the output of the given UID; its data moves into the record (count must be 1).
int GetOutputData(Handle* handle, unsigned flags, unsigned uid, unsigned count, OutputRecord* out);
// What the handle keeps of the last pushed values, for tests and hints.
int GetMemoryBudget(const Handle* handle, unsigned* bytes);
int GetHintCount(const Handle* handle);

// Linker.
enum LinkerUIDKind : int
{
    kLinkerUIDOutput = 0,
    kLinkerUIDInput = 1,
};
constexpr int kLinkerCallbackUIDChanged = 4;
using LinkerUIDChangedCallback = void (*)(LinkerContext* context, int kind, unsigned oldUID, unsigned newUID);
// Channel description of a shuffled output: four entries, then the level flag.
struct ChannelEntry
{
    int32_t sourceUID = 0;
    int32_t channel = 0;
    float levelA = 0;
    float levelB = 1;
};
struct ChannelDescription
{
    ChannelEntry entries[4];
    int32_t levelsSet = 0;
};
int CreateLinkerContext(LinkerContext** out, unsigned version, unsigned reserved);
int SetLinkerCallback(LinkerContext* context, int index, void* function);
// Handed back through GetLinkerUserData, so that each linking run keeps its own state.
int SetLinkerUserData(LinkerContext* context, void* userData);
void* GetLinkerUserData(const LinkerContext* context);
int ReleaseLinkerContext(LinkerContext* context);
int CreateLinkerHandle(LinkerHandle** out, LinkerContext* context);
int ReleaseLinkerHandle(LinkerHandle* handle);
// Adds a package's graphs; UIDs already taken in this handle are renamed (callback 4).
int substanceLinkerHandlePushAssemblyMemory(LinkerHandle* handle, const void* bytes, size_t byteCount);
// format: kFormatRGBA8 only; mode and reserved are accepted as the engine passes them.
int ShuffleOutput(LinkerHandle* handle, unsigned* newUID, int format, unsigned reserved, unsigned mode,
                  const ChannelDescription* description);
int SetLinkerConstant(LinkerHandle* handle, unsigned inputUID, const int32_t values[4]);
constexpr unsigned kSelectClear = 2;
constexpr unsigned kSelectSelect = 1;
// kSelectClear with 0: nothing selected; kSelectSelect with a source output UID: the shuffled
// outputs built from it are linked.
int substanceLinkerHandleSelectOutputs(LinkerHandle* handle, unsigned mode, unsigned outputUID);
// The linked bytes stay valid until the handle is released.
int substanceLinkerHandleLink(LinkerHandle* handle, const void** data, size_t* byteCount);
}
