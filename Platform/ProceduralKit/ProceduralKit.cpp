/*
 * Links binary graph packages into one blob, and renders that blob's outputs to RGBA8 images on
 * the CPU. On the linker side packages are pushed, shuffled outputs are composed from channels of
 * their outputs, sources are selected, and the link call serializes it all. On the engine side a
 * handle is built from the blob, inputs and outputs are pushed, and Start renders and reports each
 * finished output through a callback. Reader and Writer carry the format both sides share, so the
 * parsing and writing functions must change together. Failures come back as Error codes.
 */
#include "Platform/ProceduralKit/ProceduralKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace ProceduralKit
{
namespace
{
// Returned as plain ints. kErrorBusy refuses a call made while Start is running, and kErrorState
// says that the wanted output data is not waiting to be taken.
enum Error : int
{
    kOK = 0,
    kErrorArgument = 1,
    kErrorFormat = 2,
    kErrorVersion = 3,
    kErrorIndex = 4,
    kErrorMemory = 5,
    kErrorBusy = 6,
    kErrorState = 7,
};

// Counts read from outside are held against these limits before anything is resized, so a corrupt
// count cannot ask for a huge allocation. At the largest side a FloatImage already takes 4096 *
// 4096 * 16 bytes, which is 256 MiB.
constexpr unsigned kMaxGraphs = 64;
constexpr unsigned kMaxItems = 256;
constexpr unsigned kMaxSide = 4096;
constexpr unsigned kMaxPackages = 256;

// An argument of a generator. A uid of 0 means the constant is the value; otherwise the uid names
// an input, and the constant remains the fallback.
struct Operand
{
    uint32_t uid = 0;
    float constant[4] = {0, 0, 0, 0};
};

struct InputDef
{
    uint32_t uid = 0;
    uint8_t type = 0;
    std::string name;
    float defaultValue[4] = {0, 0, 0, 0};
};

// The generator picks the case in EvaluateOutput and also fixes how many operands there are.
struct OutputDef
{
    uint32_t uid = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t generator = 0;
    std::vector<Operand> operands;
};

struct Graph
{
    std::string name;
    std::vector<InputDef> inputs;
    std::vector<OutputDef> outputs;
};

struct Package
{
    std::vector<Graph> graphs;
};

// An output put together from other outputs: each of the description's four entries names the
// source output and channel that fill one of R, G, B and A.
struct ShuffledOutput
{
    uint32_t uid = 0;
    uint8_t format = 0;
    ChannelDescription description;
};

// The operand count is not stored in a package, so a different number here makes existing packages
// unreadable. -1 marks an unknown generator, which ParsePackage refuses.
int OperandCount(uint8_t generator)
{
    switch (generator)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 2;
    case 4: return 3;
    default: return -1;
    }
}

// Bounds-checked little-endian reading of outside bytes.
class Reader
{
public:
    // Null data counts as zero bytes, so the first real read fails instead of touching the
    // pointer.
    Reader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0) {}
    bool Bytes(void* out, size_t count)
    {
        // Subtracting cannot wrap because m_Position stays within m_Size, while m_Position + count
        // could. A failure sticks: later reads fail too, even where bytes remain.
        if (!m_OK || m_Size - m_Position < count)
            return m_OK = false;
        if (count != 0)
            std::memcpy(out, m_Data + m_Position, count);
        m_Position += count;
        return true;
    }
    // A failed read gives zero, so a caller may read several fields and ask OK() once, provided it
    // does so before it relies on any of them.
    template <class T>
    T Read()
    {
        T value{};
        Bytes(&value, sizeof(T));
        return value;
    }
    // A 16-bit length followed by the text. A length over the maximum fails before the string is
    // allocated; a text cut short fails in Bytes and returns zero characters.
    std::string String(size_t maximum)
    {
        const uint16_t length = Read<uint16_t>();
        if (length > maximum)
        {
            m_OK = false;
            return std::string();
        }
        std::string text(length, '\0');
        Bytes(text.data(), length);
        return text;
    }
    bool OK() const { return m_OK; }
    // Callers demand this after parsing, so that trailing bytes are refused as a format error.
    bool AtEnd() const { return m_Position == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_OK = true;
};

// The counterpart of Reader: values are appended as their raw memory, with no padding between
// them, and have to be read back in the same order with the same types.
class Writer
{
public:
    template <class T>
    void Write(T value)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
    }
    void Bytes(const void* data, size_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
    }
    void String(const std::string& text)
    {
        // Graph and input names come from ParsePackage, which limits them to 255 bytes, so the
        // 16-bit length holds them.
        Write<uint16_t>(uint16_t(text.size()));
        Bytes(text.data(), text.size());
    }
    // Not const, so that the link call can move the bytes out instead of copying them.
    std::vector<uint8_t>& Result() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// 6 and 7 belong to no type. 5 is accepted although GetInputComponentCount has no components for
// it.
bool IsKnownInputType(int type)
{
    return (type >= 0 && type <= 5) || (type >= 8 && type <= 10);
}

// Reads front to back and stops at the first violation, leaving the package half filled. Both
// callers throw it away then. Bytes left over are not an error here; the callers check AtEnd
// themselves.
bool ParsePackage(Reader& reader, Package& package)
{
    char magic[4];
    if (!reader.Bytes(magic, 4) || std::memcmp(magic, "KPKG", 4) != 0 || reader.Read<uint32_t>() != 1)
        return false;
    const uint32_t graphCount = reader.Read<uint32_t>();
    if (!reader.OK() || graphCount > kMaxGraphs)
        return false;
    package.graphs.resize(graphCount);
    for (Graph& graph : package.graphs)
    {
        graph.name = reader.String(255);
        const uint32_t inputCount = reader.Read<uint32_t>();
        const uint32_t outputCount = reader.Read<uint32_t>();
        // This has to precede the two resizes, because the counts come straight from the data.
        if (!reader.OK() || inputCount > kMaxItems || outputCount > kMaxItems)
            return false;
        graph.inputs.resize(inputCount);
        for (InputDef& input : graph.inputs)
        {
            input.uid = reader.Read<uint32_t>();
            input.type = reader.Read<uint8_t>();
            input.name = reader.String(255);
            reader.Bytes(input.defaultValue, sizeof(input.defaultValue));
            // 0 is refused as a uid because an Operand uses it to say that it reads no input.
            if (!reader.OK() || input.uid == 0 || !IsKnownInputType(input.type))
                return false;
        }
        graph.outputs.resize(outputCount);
        for (OutputDef& output : graph.outputs)
        {
            output.uid = reader.Read<uint32_t>();
            output.width = reader.Read<uint16_t>();
            output.height = reader.Read<uint16_t>();
            output.generator = reader.Read<uint8_t>();
            const int operandCount = OperandCount(output.generator);
            // OK() matters here since a failed read returns generator 0, which is a valid one.
            // Zero sides are refused because sampling divides by them.
            if (!reader.OK() || output.uid == 0 || operandCount < 0 || output.width == 0 || output.height == 0 ||
                output.width > kMaxSide || output.height > kMaxSide)
                return false;
            output.operands.resize(size_t(operandCount));
            for (Operand& operand : output.operands)
            {
                operand.uid = reader.Read<uint32_t>();
                reader.Bytes(operand.constant, sizeof(operand.constant));
            }
            if (!reader.OK())
                return false;
        }
    }
    return true;
}

// Must mirror ParsePackage field by field. No operand count is written, so each operand list must
// have the length OperandCount gives for its generator, as parsing ensures.
void WritePackage(Writer& writer, const Package& package)
{
    writer.Bytes("KPKG", 4);
    writer.Write<uint32_t>(1);
    writer.Write<uint32_t>(uint32_t(package.graphs.size()));
    for (const Graph& graph : package.graphs)
    {
        writer.String(graph.name);
        writer.Write<uint32_t>(uint32_t(graph.inputs.size()));
        writer.Write<uint32_t>(uint32_t(graph.outputs.size()));
        for (const InputDef& input : graph.inputs)
        {
            writer.Write<uint32_t>(input.uid);
            writer.Write<uint8_t>(input.type);
            writer.String(input.name);
            writer.Bytes(input.defaultValue, sizeof(input.defaultValue));
        }
        for (const OutputDef& output : graph.outputs)
        {
            writer.Write<uint32_t>(output.uid);
            writer.Write<uint16_t>(output.width);
            writer.Write<uint16_t>(output.height);
            writer.Write<uint8_t>(output.generator);
            for (const Operand& operand : output.operands)
            {
                writer.Write<uint32_t>(operand.uid);
                writer.Bytes(operand.constant, sizeof(operand.constant));
            }
        }
    }
}

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The first test is negated so that
// NaN, which fails any comparison, ends up as 0 instead of reaching the cast.
uint8_t ToByte(float value)
{
    if (!(value > 0.0f))
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
    return uint8_t(value * 255.0f + 0.5f);
}

// The same corner and seed always give the same number from 0 to 255, which is what lets
// neighbouring noise cells agree on their shared corners. The arithmetic is unsigned because
// overflow is intended and signed overflow would be undefined. Changing a constant changes the
// noise images.
uint32_t NoiseHash(int32_t ix, int32_t iy, int32_t seed)
{
    uint32_t h = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h = h ^ (h >> 16);
    return h & 0xFFu;
}
}

// The callbacks and allocator shared by the handles made from it. Without a malloc callback memory
// comes from operator new, and without a free callback it goes to operator delete, so set both or
// neither, and do not swap them while buffers are out.
struct Context
{
    void* userData = nullptr;
    OutputCompletedCallback outputCompleted = nullptr;
    CacheLevelCallback cacheLevel = nullptr;
    MallocCallback malloc = nullptr;
    FreeCallback free = nullptr;
    ImageInputCallback imageInput = nullptr;

    void* Allocate(size_t size) const
    {
        // The nothrow form makes a failed allocation return null, which Start turns into
        // kErrorMemory.
        return malloc != nullptr ? malloc(size, 16) : ::operator new(size, std::nothrow);
    }
    void Free(void* pointer) const
    {
        if (pointer == nullptr)
            return;
        if (free != nullptr)
            free(pointer);
        else
            ::operator delete(pointer);
    }
};

// A loaded blob with its current inputs and queued outputs. sources and inputs point into
// packages, so packages must not be resized or changed once init has filled them. inputs,
// inputValues and imageDescriptors run in parallel and share the index that callers use.
struct Handle
{
    Context* context = nullptr;
    std::vector<Package> packages;
    std::map<uint32_t, const OutputDef*> sources;
    std::vector<const InputDef*> inputs;           // the handle's inputs, in order
    std::map<uint32_t, size_t> inputIndexByUID;
    std::vector<std::array<float, 4>> inputValues;  // by input index
    // Pointers to the caller's own descriptors, null until one is pushed. They are not copies, so
    // they must stay alive as long as a Start may read them.
    std::vector<ImageDescriptor*> imageDescriptors;  // by input index, for image inputs
    // Values fixed at link time. An input listed here gets no index and cannot be pushed.
    std::map<uint32_t, std::array<float, 4>> constants;
    std::vector<ShuffledOutput> outputs;
    std::vector<uint32_t> pushedOutputs;
    std::map<uint32_t, OutputRecord> finished;  // outputs of the running start, until taken
    unsigned budget = 0;
    int hints = 0;
    // True while Start runs, so that a callback can neither start the handle again nor release it.
    bool computing = false;

    // Resolves in order: uid 0 gives the operand's constant, then a linked constant, then the
    // input's current value. An unknown uid falls back to the operand's constant. False is
    // returned only for an image input, and even then out holds the operand's constant for use if
    // no image arrives.
    bool OperandValue(const Operand& operand, float out[4]) const
    {
        std::memcpy(out, operand.constant, sizeof(operand.constant));
        if (operand.uid == 0)
            return true;
        if (auto constant = constants.find(operand.uid); constant != constants.end())
        {
            std::memcpy(out, constant->second.data(), sizeof(float) * 4);
            return true;
        }
        if (auto index = inputIndexByUID.find(operand.uid); index != inputIndexByUID.end())
        {
            if (inputs[index->second]->type == kInputImage)
                return false;
            std::memcpy(out, inputValues[index->second].data(), sizeof(float) * 4);
        }
        return true;
    }
};

namespace
{
// One source output computed in floats, RGBA per texel, bottom row first.
struct FloatImage
{
    int width = 0;
    int height = 0;
    std::vector<float> texels;
};

// The RGBA8 pixels an image operand reads, requested through the context's callback.
struct InputImage
{
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
};

// Asks the host for an image of the output's size. The wishes go into a copy, while the answer is
// read from the pushed descriptor itself. Another size is accepted, since sampling rescales, but
// another format is not. Only the pixel pointer is kept, so the buffer has to last until the
// output is evaluated.
bool RequestImage(Handle& handle, size_t inputIndex, int width, int height, InputImage& out)
{
    ImageDescriptor* descriptor = handle.imageDescriptors[inputIndex];
    if (descriptor == nullptr || handle.context->imageInput == nullptr)
        return false;
    ImageDescriptor request = *descriptor;
    request.requestedWidth = uint32_t(width);
    request.requestedHeight = uint32_t(height);
    request.requestedFormat = uint8_t(kFormatRGBA8);
    request.requestedMipmapCount = 1;
    handle.context->imageInput(&handle, 0, unsigned(inputIndex), descriptor, &request);
    if (descriptor->buffer == nullptr || descriptor->width == 0 || descriptor->height == 0 ||
        descriptor->format != kFormatRGBA8)
        return false;
    out.width = descriptor->width;
    out.height = descriptor->height;
    out.pixels = static_cast<const uint8_t*>(descriptor->buffer);
    return true;
}

// Renders one source output. Operands are resolved once up front, then each texel runs through the
// generator's case; results are not clamped here, which ToByte does at the very end.
void EvaluateOutput(Handle& handle, const OutputDef& output, FloatImage& image)
{
    const int width = output.width;
    const int height = output.height;
    image.width = width;
    image.height = height;
    image.texels.assign(size_t(width) * size_t(height) * 4, 0.0f);
    // Three slots match the largest number OperandCount returns; a generator with more operands
    // needs all three arrays widened.
    float value[3][4] = {};
    InputImage images[3];
    bool isImage[3] = {false, false, false};
    for (size_t i = 0; i < output.operands.size(); ++i)
    {
        if (handle.OperandValue(output.operands[i], value[i]))
            continue;
        // An image operand: read the image, or use its constant when none can be had.
        const size_t index = handle.inputIndexByUID[output.operands[i].uid];
        // When the request fails, isImage stays false and sampling uses the constant that
        // OperandValue already left in value[i].
        isImage[i] = RequestImage(handle, index, width, height, images[i]);
    }
    auto sample = [&](int operand, int x, int y, float out[4]) {
        if (!isImage[operand])
        {
            std::memcpy(out, value[operand], sizeof(float) * 4);
            return;
        }
        const InputImage& source = images[operand];
        // Nearest texel, with a 64-bit product so it cannot overflow. For a source 256 wide and an
        // output 1024 wide, x = 1023 reads 1023 * 256 / 1024 = 255, the last column, so the index
        // stays in range.
        const int sx = int(int64_t(x) * source.width / width);
        const int sy = int(int64_t(y) * source.height / height);
        // Image inputs arrive top row first.
        const uint8_t* texel = source.pixels + (size_t(source.height - 1 - sy) * size_t(source.width) + size_t(sx)) * 4;
        for (int c = 0; c < 4; ++c)
            out[c] = float(texel[c]) / 255.0f;
    };
    // Cell size in texels, from operand 2 for the checkerboard and operand 1 for the noise; an
    // image there counts as its constant. Limiting the float first keeps the conversion to int
    // defined, and the minimum of 1 prevents a division by zero: 7.9 gives 7, and 0 gives 1.
    const int cell = output.generator == 2 || output.generator == 3
                         ? std::max(1, int(std::max(-2.0e9f, std::min(2.0e9f, value[output.generator == 2 ? 2 : 1][0]))))
                         : 1;
    const int32_t seed = output.generator == 3 ? int32_t(std::max(-2.0e9f, std::min(2.0e9f, value[0][0]))) : 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            float* texel = &image.texels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            float a[4], b[4], f[4];
            switch (output.generator)
            {
            case 0:
                sample(0, x, y, texel);
                break;
            // A ramp from operand 0 in the first column to operand 1 in the last. Dividing by
            // width - 1 makes the last column reach t = 1, and a single column would divide by
            // zero, so it takes t = 0.
            case 1:
            {
                sample(0, x, y, a);
                sample(1, x, y, b);
                const float t = width > 1 ? float(x) / float(width - 1) : 0.0f;
                for (int c = 0; c < 4; ++c)
                    texel[c] = a[c] + (b[c] - a[c]) * t;
                break;
            }
            // A checkerboard: the parity of the two cell numbers picks the operand. With cell 8,
            // texel (8, 0) has 1 + 0, which is odd, and takes operand 1, while (8, 8) has 2 and
            // takes operand 0.
            case 2:
                sample(((x / cell + y / cell) & 1) != 0 ? 1 : 0, x, y, texel);
                break;
            // Value noise: the hashes at the cell's four corners are blended by the position
            // within the cell. Adjacent cells hash the same shared corners, so no seams appear.
            // The result is grey with alpha 1.
            case 3:
            {
                const int ix = x / cell;
                const int iy = y / cell;
                const float fx = float(x % cell) / float(cell);
                const float fy = float(y % cell) / float(cell);
                const float v00 = float(NoiseHash(ix, iy, seed)) / 255.0f;
                const float v10 = float(NoiseHash(ix + 1, iy, seed)) / 255.0f;
                const float v01 = float(NoiseHash(ix, iy + 1, seed)) / 255.0f;
                const float v11 = float(NoiseHash(ix + 1, iy + 1, seed)) / 255.0f;
                const float bottom = v00 + (v10 - v00) * fx;
                const float top = v01 + (v11 - v01) * fx;
                const float v = bottom + (top - bottom) * fy;
                texel[0] = texel[1] = texel[2] = v;
                texel[3] = 1.0f;
                break;
            }
            // Blends operand 0 towards operand 1 by the first channel of operand 2. The weight is
            // not limited, so values outside 0 to 1 extrapolate.
            case 4:
                sample(0, x, y, a);
                sample(1, x, y, b);
                sample(2, x, y, f);
                for (int c = 0; c < 4; ++c)
                    texel[c] = a[c] + (b[c] - a[c]) * f[0];
                break;
            // ParsePackage refuses other generators, so this is not reached from a parsed package;
            // the texel would keep its initial zeros.
            default:
                break;
            }
        }
    }
}

// Level 0 and a box-filtered level 1, as the record's mipmap count of 1 promises.
size_t ChainBytes(int width, int height)
{
    // Level 1 follows level 0 directly, and a side never drops below 1: 4x4 needs 64 + 16 = 80
    // bytes, 1x1 needs 4 + 4 = 8. Start relies on this for both the allocation and the place where
    // level 1 begins.
    return size_t(width) * size_t(height) * 4 + size_t(std::max(width / 2, 1)) * size_t(std::max(height / 2, 1)) * 4;
}

// Averages 2x2 blocks per channel. An odd side loses its last row or column: a width of 5 gives 2
// texels, read from columns 0 to 3.
void DownsampleLevel(const uint8_t* source, int width, int height, uint8_t* destination)
{
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                int count = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        // The limit matters only for a side of 1, where the same texel is then
                        // read twice instead of one beyond the edge.
                        const int sx = std::min(x * 2 + dx, width - 1);
                        const int sy = std::min(y * 2 + dy, height - 1);
                        sum += source[(size_t(sy) * size_t(width) + size_t(sx)) * 4 + size_t(c)];
                        ++count;
                    }
                // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 12 / 4
                // = 3.
                destination[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + count / 2) / count);
            }
}
}

// 0 for a type without components, which makes the copy loop in PushInput do nothing.
int GetInputComponentCount(int type)
{
    switch (type)
    {
    case 0: case 4: return 1;
    case 1: case 8: return 2;
    case 2: case 9: return 3;
    case 3: case 10: return 4;
    default: return 0;
    }
}

// These types are pushed as int32_t values and the others as floats. PushInput picks its cast by
// this, so a wrong answer would reinterpret the caller's bits.
bool IsIntegerInputType(int type)
{
    return type == 4 || (type >= 8 && type <= 10);
}

// Once out is known to be valid it is nulled before the version check, so a caller sees null after
// any later failure.
int CreateContext(Context** out, void* userData, unsigned version, unsigned)
{
    if (out == nullptr)
        return kErrorArgument;
    *out = nullptr;
    if (version != kContextVersion)
        return kErrorVersion;
    *out = new (std::nothrow) Context;
    if (*out == nullptr)
        return kErrorMemory;
    (*out)->userData = userData;
    return kOK;
}

// The pointer arrives untyped and is cast by the index alone, so the caller must pass a function
// of exactly the matching type. Null takes a callback away again. kCallbackInputChanged is
// accepted but not stored.
int SetContextCallback(Context* context, int index, void* function)
{
    if (context == nullptr)
        return kErrorArgument;
    switch (index)
    {
    case kCallbackOutputCompleted: context->outputCompleted = reinterpret_cast<OutputCompletedCallback>(function); break;
    case kCallbackCacheLevel: context->cacheLevel = reinterpret_cast<CacheLevelCallback>(function); break;
    case kCallbackMalloc: context->malloc = reinterpret_cast<MallocCallback>(function); break;
    case kCallbackFree: context->free = reinterpret_cast<FreeCallback>(function); break;
    case kCallbackImageInput: context->imageInput = reinterpret_cast<ImageInputCallback>(function); break;
    case kCallbackInputChanged: break;
    default: return kErrorIndex;
    }
    return kOK;
}

// Handles keep a plain pointer to their context and use it for allocation and callbacks, so
// release them first. Null is allowed.
int ReleaseContext(Context* context)
{
    delete context;
    return kOK;
}

void* GetContextUserData(const Context* context)
{
    return context != nullptr ? context->userData : nullptr;
}

// Reads the blob in the order the link call writes it: packages, constants, shuffled outputs. The
// handle is published only after the whole blob has passed; until then the unique_ptr frees
// whatever was built on any error return.
int substanceHandleInit(Handle** out, Context* context, const void* linkedData, size_t byteCount, unsigned)
{
    if (out == nullptr || context == nullptr || linkedData == nullptr)
        return kErrorArgument;
    *out = nullptr;
    Reader reader(linkedData, byteCount);
    char magic[4];
    if (!reader.Bytes(magic, 4) || std::memcmp(magic, "KLNK", 4) != 0 || reader.Read<uint32_t>() != 1)
        return kErrorFormat;
    auto handle = std::make_unique<Handle>();
    handle->context = context;
    const uint32_t packageCount = reader.Read<uint32_t>();
    if (!reader.OK() || packageCount > kMaxPackages)
        return kErrorFormat;
    // Sized once, before pointers into the packages are taken further down; growing it later would
    // leave them dangling.
    handle->packages.resize(packageCount);
    for (Package& package : handle->packages)
    {
        const uint32_t size = reader.Read<uint32_t>();
        std::vector<uint8_t> bytes;
        // Compared with the whole blob before the buffer is allocated. Whether that many bytes are
        // really left is then found out by the read itself.
        if (!reader.OK() || size > byteCount)
            return kErrorFormat;
        bytes.resize(size);
        reader.Bytes(bytes.data(), size);
        // A reader of its own confines the package to its declared size, and AtEnd makes it use up
        // all of it.
        Reader packageReader(bytes.data(), bytes.size());
        if (!reader.OK() || !ParsePackage(packageReader, package) || !packageReader.AtEnd())
            return kErrorFormat;
    }
    const uint32_t constantCount = reader.Read<uint32_t>();
    if (!reader.OK() || constantCount > kMaxItems * kMaxGraphs)
        return kErrorFormat;
    for (uint32_t i = 0; i < constantCount && reader.OK(); ++i)
    {
        const uint32_t uid = reader.Read<uint32_t>();
        int32_t values[4];
        reader.Bytes(values, sizeof(values));
        // Stored as floats like other operand values, so integers beyond 2^24 may be rounded.
        handle->constants[uid] = {float(values[0]), float(values[1]), float(values[2]), float(values[3])};
    }
    // Runs after the constants are read, because an input with a constant is left out of the list
    // and the later ones move up. If a uid occurs twice, the first input wins, and emplace
    // likewise keeps the first output.
    for (const Package& package : handle->packages)
        for (const Graph& graph : package.graphs)
        {
            for (const InputDef& input : graph.inputs)
                if (handle->constants.count(input.uid) == 0 && handle->inputIndexByUID.count(input.uid) == 0)
                {
                    handle->inputIndexByUID[input.uid] = handle->inputs.size();
                    handle->inputs.push_back(&input);
                    handle->inputValues.push_back(
                        {input.defaultValue[0], input.defaultValue[1], input.defaultValue[2], input.defaultValue[3]});
                    handle->imageDescriptors.push_back(nullptr);
                }
            for (const OutputDef& output : graph.outputs)
                handle->sources.emplace(output.uid, &output);
        }
    const uint32_t outputCount = reader.Read<uint32_t>();
    if (!reader.OK() || outputCount > kMaxItems * kMaxGraphs)
        return kErrorFormat;
    handle->outputs.resize(outputCount);
    for (ShuffledOutput& output : handle->outputs)
    {
        output.uid = reader.Read<uint32_t>();
        output.format = reader.Read<uint8_t>();
        // Entries are copied as raw struct memory, so the blob depends on ChannelEntry having the
        // same layout where it was linked.
        for (ChannelEntry& entry : output.description.entries)
            reader.Bytes(&entry, sizeof(entry));
        output.description.levelsSet = reader.Read<int32_t>();
        if (!reader.OK() || output.format != kFormatRGBA8)
            return kErrorFormat;
        // Start and GetOutputDescription look up sources with operator[] and dereference the
        // result; this check is what keeps them from inserting and following a null pointer. The
        // channel range keeps reads within a texel's four floats.
        for (const ChannelEntry& entry : output.description.entries)
            if (handle->sources.count(uint32_t(entry.sourceUID)) == 0 || entry.channel < 0 || entry.channel > 3)
                return kErrorFormat;
    }
    if (!reader.AtEnd())
        return kErrorFormat;
    *out = handle.release();
    return kOK;
}

int ReleaseHandle(Handle* handle)
{
    if (handle == nullptr)
        return kErrorArgument;
    // A completion callback runs inside Start, which goes on using the handle afterwards, so
    // releasing it from there is refused.
    if (handle->computing)
        return kErrorBusy;
    for (auto& [uid, record] : handle->finished)
        handle->context->Free(record.buffer);
    delete handle;
    return kOK;
}

int GetInputDescription(Handle* handle, unsigned inputIndex, InputDescription* out)
{
    if (handle == nullptr || out == nullptr)
        return kErrorArgument;
    if (inputIndex >= handle->inputs.size())
        return kErrorIndex;
    const InputDef& input = *handle->inputs[inputIndex];
    out->uid = input.uid;
    out->type = input.type;
    std::memcpy(out->defaultValue, input.defaultValue, sizeof(out->defaultValue));
    return kOK;
}

// The size is that of the source behind the first entry, the same rule Start uses for the rendered
// image.
int GetOutputDescription(Handle* handle, unsigned outputIndex, OutputDescription* out)
{
    if (handle == nullptr || out == nullptr)
        return kErrorArgument;
    if (outputIndex >= handle->outputs.size())
        return kErrorIndex;
    const ShuffledOutput& output = handle->outputs[outputIndex];
    const OutputDef& source = *handle->sources[uint32_t(output.description.entries[0].sourceUID)];
    out->uid = output.uid;
    out->format = output.format;
    out->width = source.width;
    out->height = source.height;
    return kOK;
}

// Sets an input's value, which then stays for later Starts until it is pushed again. Index and
// type are checked for hints as well, but a hint is only counted and its value may be null.
int PushInput(Handle* handle, unsigned flags, unsigned inputIndex, int type, const void* value, unsigned)
{
    if (handle == nullptr)
        return kErrorArgument;
    if (inputIndex >= handle->inputs.size())
        return kErrorIndex;
    if (handle->inputs[inputIndex]->type != type)
        return kErrorArgument;
    if ((flags & kPushHint) != 0)
    {
        ++handle->hints;
        return kOK;
    }
    if (value == nullptr)
        return kErrorArgument;
    if (type == kInputImage)
    {
        // Keeps the caller's pointer and drops const, since the image callback is handed this same
        // descriptor to fill.
        handle->imageDescriptors[inputIndex] = static_cast<ImageDescriptor*>(const_cast<void*>(value));
        return kOK;
    }
    // Only the type's own components are overwritten; the rest of the four keep their defaults.
    const int count = GetInputComponentCount(type);
    std::array<float, 4>& target = handle->inputValues[inputIndex];
    for (int c = 0; c < count; ++c)
    {
        if (IsIntegerInputType(type))
            target[size_t(c)] = float(static_cast<const int32_t*>(value)[c]);
        else
            target[size_t(c)] = static_cast<const float*>(value)[c];
    }
    return kOK;
}

// Queues outputs for the next Start. All uids are checked before any is queued, so one unknown uid
// leaves the queue unchanged. A uid that is already waiting is not added twice.
int PushOutputs(Handle* handle, unsigned flags, const unsigned* outputUIDs, unsigned count, unsigned)
{
    if (handle == nullptr || (outputUIDs == nullptr && count != 0))
        return kErrorArgument;
    for (unsigned i = 0; i < count; ++i)
    {
        const bool known = std::any_of(handle->outputs.begin(), handle->outputs.end(),
                                       [&](const ShuffledOutput& output) { return output.uid == outputUIDs[i]; });
        if (!known)
            return kErrorIndex;
    }
    if ((flags & kPushHint) != 0)
    {
        handle->hints += int(count);
        return kOK;
    }
    for (unsigned i = 0; i < count; ++i)
        if (std::find(handle->pushedOutputs.begin(), handle->pushedOutputs.end(), outputUIDs[i]) ==
            handle->pushedOutputs.end())
            handle->pushedOutputs.push_back(outputUIDs[i]);
    return kOK;
}

int SetMemoryBudget(Handle* handle, unsigned, const void* budgetRecord, void*, unsigned)
{
    if (handle == nullptr || budgetRecord == nullptr)
        return kErrorArgument;
    // The budget is the four bytes at offset 68, so the record must be at least 72 bytes long.
    // Copying them avoids any demand on its alignment.
    std::memcpy(&handle->budget, static_cast<const uint8_t*>(budgetRecord) + 68, 4);
    return kOK;
}

int GetMemoryBudget(const Handle* handle, unsigned* bytes)
{
    if (handle == nullptr || bytes == nullptr)
        return kErrorArgument;
    *bytes = handle->budget;
    return kOK;
}

int GetHintCount(const Handle* handle)
{
    return handle != nullptr ? handle->hints : 0;
}

// Renders the queued outputs synchronously, in the handle's output order and not the order they
// were pushed in. Each is composed, given its second level and reported before the next begins.
int Start(Handle* handle, unsigned)
{
    if (handle == nullptr)
        return kErrorArgument;
    if (handle->computing)
        return kErrorBusy;
    handle->computing = true;
    // The queue is taken over first, so outputs pushed from a callback wait for the next Start
    // instead of changing this one. The clear follows because a moved-from vector has no specified
    // content.
    const std::vector<uint32_t> pushed = std::move(handle->pushedOutputs);
    handle->pushedOutputs.clear();
    size_t needed = 0;
    for (uint32_t uid : pushed)
        for (const ShuffledOutput& output : handle->outputs)
            if (output.uid == uid)
            {
                const OutputDef& source = *handle->sources[uint32_t(output.description.entries[0].sourceUID)];
                needed += ChainBytes(source.width, source.height);
            }
    // A budget of 0 means no limit. Going over it only tells the host; rendering goes on either
    // way. The sum covers the result buffers, not the float images held meanwhile.
    if (handle->budget != 0 && needed > handle->budget && handle->context->cacheLevel != nullptr)
        handle->context->cacheLevel(handle);

    int result = kOK;
    // Each source is rendered at most once per Start, however many channels or outputs read it.
    // The images stay until the end, so memory grows with the number of distinct sources.
    std::map<uint32_t, FloatImage> computed;
    for (size_t index = 0; index < handle->outputs.size(); ++index)
    {
        const ShuffledOutput& output = handle->outputs[index];
        if (std::find(pushed.begin(), pushed.end(), output.uid) == pushed.end())
            continue;
        for (const ChannelEntry& entry : output.description.entries)
        {
            const uint32_t source = uint32_t(entry.sourceUID);
            if (computed.count(source) == 0)
                EvaluateOutput(*handle, *handle->sources[source], computed[source]);
        }
        // The first entry's source sets the size. The reference stays valid during composition
        // because std::map does not move its elements.
        const FloatImage& first = computed[uint32_t(output.description.entries[0].sourceUID)];
        const int width = first.width;
        const int height = first.height;
        auto* pixels = static_cast<uint8_t*>(handle->context->Allocate(ChainBytes(width, height)));
        // Only this output is skipped; the others are still rendered, and the error is returned at
        // the end.
        if (pixels == nullptr)
        {
            result = kErrorMemory;
            continue;
        }
        for (int c = 0; c < 4; ++c)
        {
            const ChannelEntry& entry = output.description.entries[c];
            const FloatImage& source = computed[uint32_t(entry.sourceUID)];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // Sources of other sizes are read nearest.
                    const int sx = int(int64_t(x) * source.width / width);
                    // A source 128 high in a result 512 high is read at 511 * 128 / 512 = 127 for
                    // the top row, so the index stays inside.
                    const int sy = int(int64_t(y) * source.height / height);
                    float v = source.texels[(size_t(sy) * size_t(source.width) + size_t(sx)) * 4 + size_t(entry.channel)];
                    // Maps 0 to 1 onto levelA to levelB. With levels 1 and 0 the channel is
                    // inverted: 0.25 becomes 1 - 0.25 = 0.75.
                    if (output.description.levelsSet != 0)
                        v = entry.levelA + (entry.levelB - entry.levelA) * v;
                    pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] = ToByte(v);
                }
        }
        DownsampleLevel(pixels, width, height, pixels + size_t(width) * size_t(height) * 4);
        OutputRecord record;
        record.buffer = pixels;
        record.width = uint16_t(width);
        record.height = uint16_t(height);
        record.format = kFormatRGBA8;
        record.mipmapCount = 1;
        // The record has to be in place before the callback, since that is where GetOutputData can
        // fetch it. Once the callback returns, what is left is freed, so taking it later is not
        // possible.
        handle->finished[output.uid] = record;
        if (handle->context->outputCompleted != nullptr)
            handle->context->outputCompleted(handle, unsigned(index));
        // Data the callback did not take is the kit's to free.
        if (auto left = handle->finished.find(output.uid); left != handle->finished.end())
        {
            handle->context->Free(left->second.buffer);
            handle->finished.erase(left);
        }
    }
    handle->computing = false;
    return result;
}

// Empties the queue only; pushed input values, the budget and the hint count stay.
int Flush(Handle* handle)
{
    if (handle == nullptr)
        return kErrorArgument;
    handle->pushedOutputs.clear();
    return kOK;
}

// Hands one finished output to the caller, by uid only. Erasing the record passes the buffer on,
// so Start no longer frees it and the caller has to, in the way that matches the context's
// allocator. A second call for the same uid gives kErrorState.
int GetOutputData(Handle* handle, unsigned flags, unsigned uid, unsigned count, OutputRecord* out)
{
    if (handle == nullptr || out == nullptr || count != 1 || flags != kOutputsByUID)
        return kErrorArgument;
    auto found = handle->finished.find(uid);
    if (found == handle->finished.end())
        return kErrorState;
    *out = found->second;
    handle->finished.erase(found);
    return kOK;
}

struct LinkerContext
{
    LinkerUIDChangedCallback uidChanged = nullptr;
    void* userData = nullptr;
};

int SetLinkerUserData(LinkerContext* context, void* userData)
{
    if (context == nullptr)
        return kErrorArgument;
    context->userData = userData;
    return kOK;
}

void* GetLinkerUserData(const LinkerContext* context)
{
    return context != nullptr ? context->userData : nullptr;
}

// Collects what will be linked. Input and output uids are separate sets, so an input and an output
// may share a number. outputUIDs also holds the uids of shuffled outputs, which keeps later
// packages from clashing with them.
struct LinkerHandle
{
    LinkerContext* context = nullptr;
    std::vector<Package> packages;
    std::set<uint32_t> inputUIDs;
    std::set<uint32_t> outputUIDs;
    std::map<uint32_t, std::array<int32_t, 4>> constants;
    std::vector<ShuffledOutput> shuffled;
    std::set<uint32_t> selected;
    // Owns the bytes that the link call hands out.
    std::vector<uint8_t> linked;

    uint32_t FreeUID(const std::set<uint32_t>& taken) const
    {
        // One above the largest uid taken: {3, 7} gives 8. If the largest is 0xFFFFFFFF the sum
        // wraps to 0, which is skipped, and the search goes on upwards from 1.
        uint32_t uid = taken.empty() ? 1 : *taken.rbegin() + 1;
        while (uid == 0 || taken.count(uid) != 0)
            ++uid;
        return uid;
    }
};

int CreateLinkerContext(LinkerContext** out, unsigned version, unsigned)
{
    if (out == nullptr)
        return kErrorArgument;
    *out = nullptr;
    if (version != kLinkerVersion)
        return kErrorVersion;
    *out = new (std::nothrow) LinkerContext;
    return *out != nullptr ? kOK : kErrorMemory;
}

int SetLinkerCallback(LinkerContext* context, int index, void* function)
{
    if (context == nullptr)
        return kErrorArgument;
    if (index != kLinkerCallbackUIDChanged)
        return kErrorIndex;
    context->uidChanged = reinterpret_cast<LinkerUIDChangedCallback>(function);
    return kOK;
}

int ReleaseLinkerContext(LinkerContext* context)
{
    delete context;
    return kOK;
}

// The handle keeps the context pointer and reads its callback on later pushes, so the context must
// outlive those.
int CreateLinkerHandle(LinkerHandle** out, LinkerContext* context)
{
    if (out == nullptr || context == nullptr)
        return kErrorArgument;
    *out = new (std::nothrow) LinkerHandle;
    if (*out == nullptr)
        return kErrorMemory;
    (*out)->context = context;
    return kOK;
}

int ReleaseLinkerHandle(LinkerHandle* handle)
{
    delete handle;
    return kOK;
}

// Adds a package. It is parsed into a local first, so a refused one leaves the handle and its uid
// sets as they were.
int substanceLinkerHandlePushAssemblyMemory(LinkerHandle* handle, const void* bytes, size_t byteCount)
{
    if (handle == nullptr || bytes == nullptr)
        return kErrorArgument;
    Package package;
    Reader reader(bytes, byteCount);
    if (!ParsePackage(reader, package) || !reader.AtEnd() || handle->packages.size() >= kMaxPackages)
        return kErrorFormat;
    // UIDs that another pushed package already uses are renamed, and the operands that read
    // them follow.
    std::map<uint32_t, uint32_t> renamedInputs;
    for (Graph& graph : package.graphs)
    {
        for (InputDef& input : graph.inputs)
        {
            if (handle->inputUIDs.count(input.uid) != 0)
            {
                const uint32_t uid = handle->FreeUID(handle->inputUIDs);
                // The host learns the old and new uid here, which is how it can keep addressing
                // the input. If a package with input 5 is pushed twice and 5 is the largest uid,
                // the second copy gets 6.
                if (handle->context->uidChanged != nullptr)
                    handle->context->uidChanged(handle->context, kLinkerUIDInput, input.uid, uid);
                renamedInputs[input.uid] = uid;
                input.uid = uid;
            }
            handle->inputUIDs.insert(input.uid);
        }
        for (OutputDef& output : graph.outputs)
        {
            if (handle->outputUIDs.count(output.uid) != 0)
            {
                const uint32_t uid = handle->FreeUID(handle->outputUIDs);
                if (handle->context->uidChanged != nullptr)
                    handle->context->uidChanged(handle->context, kLinkerUIDOutput, output.uid, uid);
                output.uid = uid;
            }
            handle->outputUIDs.insert(output.uid);
        }
    }
    // A pass of its own after all graphs, because an operand may read an input of a later graph.
    // Renamed outputs need no such pass, as operands refer to inputs only.
    for (Graph& graph : package.graphs)
        for (OutputDef& output : graph.outputs)
            for (Operand& operand : output.operands)
                if (auto renamed = renamedInputs.find(operand.uid); renamed != renamedInputs.end())
                    operand.uid = renamed->second;
    handle->packages.push_back(std::move(package));
    return kOK;
}

// Registers a new output built from channels of known ones and returns its uid. It reaches the
// linked blob only if one of its sources is selected.
int ShuffleOutput(LinkerHandle* handle, unsigned* newUID, int format, unsigned, unsigned,
                  const ChannelDescription* description)
{
    if (handle == nullptr || newUID == nullptr || description == nullptr)
        return kErrorArgument;
    if (format != kFormatRGBA8)
        return kErrorFormat;
    for (const ChannelEntry& entry : description->entries)
        if (handle->outputUIDs.count(uint32_t(entry.sourceUID)) == 0 || entry.channel < 0 || entry.channel > 3)
            return kErrorArgument;
    ShuffledOutput output;
    output.uid = handle->FreeUID(handle->outputUIDs);
    output.format = uint8_t(format);
    output.description = *description;
    handle->outputUIDs.insert(output.uid);
    handle->shuffled.push_back(output);
    *newUID = output.uid;
    return kOK;
}

// Fixes an input for the linked blob, replacing any earlier constant for it. A handle made from
// that blob no longer lists the input.
int SetLinkerConstant(LinkerHandle* handle, unsigned inputUID, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kErrorArgument;
    if (handle->inputUIDs.count(inputUID) == 0)
        return kErrorIndex;
    handle->constants[inputUID] = {values[0], values[1], values[2], values[3]};
    return kOK;
}

// Selects by the uid of a source output, since the link call compares the selection with the
// entries' sources. Clearing ignores outputUID, and selecting twice changes nothing.
int substanceLinkerHandleSelectOutputs(LinkerHandle* handle, unsigned mode, unsigned outputUID)
{
    if (handle == nullptr)
        return kErrorArgument;
    if (mode == kSelectClear)
    {
        handle->selected.clear();
        return kOK;
    }
    if (mode != kSelectSelect || handle->outputUIDs.count(outputUID) == 0)
        return kErrorArgument;
    handle->selected.insert(outputUID);
    return kOK;
}

// Writes the blob in the layout that substanceHandleInit reads. Nothing in the collected state is
// used up, so more can be pushed and linked again.
int substanceLinkerHandleLink(LinkerHandle* handle, const void** data, size_t* byteCount)
{
    if (handle == nullptr || data == nullptr || byteCount == nullptr)
        return kErrorArgument;
    Writer writer;
    writer.Bytes("KLNK", 4);
    writer.Write<uint32_t>(1);
    writer.Write<uint32_t>(uint32_t(handle->packages.size()));
    for (const Package& package : handle->packages)
    {
        // Each package goes to a writer of its own first, because its byte size must stand in
        // front of it.
        Writer packageWriter;
        WritePackage(packageWriter, package);
        writer.Write<uint32_t>(uint32_t(packageWriter.Result().size()));
        writer.Bytes(packageWriter.Result().data(), packageWriter.Result().size());
    }
    writer.Write<uint32_t>(uint32_t(handle->constants.size()));
    for (const auto& [uid, values] : handle->constants)
    {
        writer.Write<uint32_t>(uid);
        writer.Bytes(values.data(), sizeof(int32_t) * 4);
    }
    // A shuffled output is kept if at least one of its four entries reads a selected source; the
    // break keeps it from being listed once per match. With nothing selected the blob has no
    // outputs.
    std::vector<const ShuffledOutput*> kept;
    for (const ShuffledOutput& output : handle->shuffled)
        for (const ChannelEntry& entry : output.description.entries)
            if (handle->selected.count(uint32_t(entry.sourceUID)) != 0)
            {
                kept.push_back(&output);
                break;
            }
    writer.Write<uint32_t>(uint32_t(kept.size()));
    for (const ShuffledOutput* output : kept)
    {
        writer.Write<uint32_t>(output->uid);
        writer.Write<uint8_t>(output->format);
        for (const ChannelEntry& entry : output->description.entries)
            writer.Bytes(&entry, sizeof(entry));
        writer.Write<int32_t>(output->description.levelsSet);
    }
    // The caller gets a view, not a copy: data and size hold until the next link on this handle or
    // until it is released.
    handle->linked = std::move(writer.Result());
    *data = handle->linked.data();
    *byteCount = handle->linked.size();
    return kOK;
}
}
