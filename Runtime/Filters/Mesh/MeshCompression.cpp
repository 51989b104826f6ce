/*
 * Quantises floats, integers, rotations and key times into bit streams and turns them back, and
 * does the same for the arrays of a mesh. Each store sizes and zeroes the byte buffer first and
 * then writes the values in sequence, and the matching load must read the same widths in the same
 * order, since the stream holds no markers. BuildCompressedMesh picks the bit widths from the
 * level and drops what can be recomputed, such as the third component of a normal or the last bone
 * weight. ExpandCompressedMesh checks the counts before it changes the mesh, then rebuilds those
 * dropped parts.
 */
#include "Runtime/Filters/Mesh/MeshCompression.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Sequential writer and reader of b-bit values in a packed stream.
class BitWriter
{
public:
    // The writer keeps a reference and neither grows nor clears the vector, so the caller sizes it
    // for all values and fills it with zeros beforehand.
    explicit BitWriter(std::vector<UInt8>& data) : m_Data(data) {}
    void Write(UInt32 value, int bits)
    {
        // Each pass fills what is left of the current byte. Writing 10 bits when 6 bits of a byte
        // are used puts the low 2 bits there and the other 8 in the next byte.
        int written = 0;
        while (written < bits)
        {
            const int take = std::min(8 - m_Bit, bits - written);
            const UInt32 part = (value >> written) & ((1u << take) - 1u);
            // The part is ORed in, which gives the right bits only because the buffer starts as
            // zeros.
            m_Data[m_Byte] |= UInt8(part << m_Bit);
            written += take;
            m_Bit += take;
            if (m_Bit == 8)
            {
                ++m_Byte;
                m_Bit = 0;
            }
        }
    }

private:
    std::vector<UInt8>& m_Data;
    size_t m_Byte = 0;
    int m_Bit = 0;
};

// Mirror of BitWriter that can start at any bit, so part of a stream can be read without decoding
// what comes before it.
class BitReader
{
public:
    BitReader(const std::vector<UInt8>& data, UInt64 firstBit) : m_Data(data), m_Byte(firstBit / 8), m_Bit(int(firstBit % 8)) {}
    UInt32 Read(int bits)
    {
        UInt32 value = 0;
        int read = 0;
        while (read < bits)
        {
            const int take = std::min(8 - m_Bit, bits - read);
            // Bits past the end of the data read as zero, so a short stream gives zeros and no
            // access outside the vector.
            const UInt32 byte = m_Byte < m_Data.size() ? m_Data[m_Byte] : 0u;
            value |= ((byte >> m_Bit) & ((1u << take) - 1u)) << read;
            read += take;
            m_Bit += take;
            if (m_Bit == 8)
            {
                ++m_Byte;
                m_Bit = 0;
            }
        }
        return value;
    }

private:
    const std::vector<UInt8>& m_Data;
    size_t m_Byte;
    int m_Bit;
};

// Largest quantised value as a float: 10 bits give 1023, 0 bits give 0. At 32 bits the float
// rounds up to 4294967296, one more than a UInt32 holds, which StoreFloats has to allow for.
float MaxValueOfBits(int bits)
{
    return float(bits >= 32 ? 4294967295.0 : double((UInt64(1) << bits) - 1));
}

// Rounds up to whole bytes: 3 items of 20 bits are 60 bits and take 8 bytes. The product is formed
// in 64 bits so that large counts do not wrap.
size_t ByteCount(UInt64 bits, UInt64 items)
{
    return size_t((bits * items + 7) / 8);
}
}

// The width is tested as well as the size because the loads cut it to 32 bits, and a larger stored
// width would then be read at the wrong positions.
bool PackedBitVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() == ByteCount(m_BitSize, m_NumItems);
}

// Finds the smallest and largest value in one pass, then maps each value linearly from that range
// to 0 .. 2^bits - 1, rounding down. With start -1, range 2 and 10 bits, the value 0 becomes 511
// (from 511.5) and loads as about -0.001.
void PackedBitVector::StoreFloats(const float* values, int componentCount, int strideBytes, int itemCount, int bitSize,
                                  bool adjust)
{
    float smallest = std::numeric_limits<float>::infinity();
    float largest = -std::numeric_limits<float>::infinity();
    const UInt8* base = reinterpret_cast<const UInt8*>(values);
    // The stride is in bytes and may be that of an interleaved vertex, so values are fetched with
    // memcpy from byte addresses.
    auto valueAt = [&](int item, int component) {
        float value;
        std::memcpy(&value, base + size_t(item) * strideBytes + size_t(component) * 4, 4);
        return value;
    };
    for (int item = 0; item < itemCount; ++item)
        for (int c = 0; c < componentCount; ++c)
        {
            // The running value has to stay the first argument: a comparison with NaN is false, so
            // min and max then keep the first argument and NaN values do not affect the range.
            smallest = std::min(smallest, valueAt(item, c));
            largest = std::max(largest, valueAt(item, c));
        }
    m_Range = largest - smallest;
    m_Start = smallest;
    m_NumItems = UInt32(componentCount * itemCount);
    int bits = bitSize;
    if (adjust && m_Range > 0.0f && std::isfinite(m_Range))
    {
        // Widening with the range keeps the step size about the same: 16 bits become 18 for a
        // range of 4 and 14 for a range of 0.25.
        bits = bitSize + int(std::ceil(std::log2(m_Range)));
        // A range far below one step of the requested bits would leave no bits at all.
        bits = std::max(bits, 1);
    }
    bits = std::clamp(bits, 0, 32);
    m_BitSize = UInt8(bits);
    m_Data.assign(ByteCount(UInt64(bits), m_NumItems), 0);
    if (bits == 0)
        return;
    // When all values are equal the range is 0 and the scale infinite, so each unit value below is
    // 0 times infinity, a NaN, and is stored as 0.
    const float scale = 1.0f / m_Range;
    const float maximum = MaxValueOfBits(bits);
    BitWriter writer(m_Data);
    for (int item = 0; item < itemCount; ++item)
        for (int c = 0; c < componentCount; ++c)
        {
            float unit = (valueAt(item, c) - m_Start) * scale;
            if (std::isnan(unit))
                unit = 0.0f;
            // Rounding in the subtraction and the scaling can push a value slightly outside 0 ..
            // 1, and infinite input can do so as well.
            unit = std::clamp(unit, 0.0f, 1.0f);
            const float scaled = unit * maximum;
            // At 32 bits a unit value of 1 scales to 4294967296, which does not fit the integer,
            // so it is replaced by the largest UInt32 before the conversion.
            const UInt32 q = scaled >= 4294967295.0f ? 0xFFFFFFFFu : UInt32(scaled);
            writer.Write(q, bits);
        }
}

void PackedBitVector::LoadFloats(float* destination, int componentCount, int strideBytes, int first, int itemCount) const
{
    if (itemCount < 0)
        itemCount = componentCount != 0 ? int(m_NumItems) / componentCount : 0;
    const int bits = std::min<int>(m_BitSize, 32);
    // The start is counted in single values, not in items: with 2 components, item 5 starts at
    // value 10.
    BitReader reader(m_Data, UInt64(first) * UInt64(bits));
    const float divisor = (1.0f / m_Range) * MaxValueOfBits(bits);
    UInt8* base = reinterpret_cast<UInt8*>(destination);
    for (int item = 0; item < itemCount; ++item)
        for (int c = 0; c < componentCount; ++c)
        {
            const UInt32 q = reader.Read(bits);
            float value = float(q) / divisor + m_Start;
            // A range of 0 makes the divisor infinite or NaN, so the common value is taken
            // straight from m_Start.
            if (m_Range == 0.0f)
                value = m_Start;
            std::memcpy(base + size_t(item) * strideBytes + size_t(c) * 4, &value, 4);
        }
}

// Uses the smallest width that holds the largest value, so one large value widens all of them. A
// largest value of 300 needs 9 bits. If all values are zero, the width is 0 and only the item
// count is kept.
template <class T>
void PackedBitVector::StoreIntegersImpl(const T* values, int count)
{
    m_NumItems = UInt32(std::max(count, 0));
    UInt32 largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max<UInt32>(largest, values[i]);
    int bits = 0;
    while (bits < 32 && (largest >> bits) != 0)
        ++bits;
    m_BitSize = UInt8(bits);
    m_Data.assign(ByteCount(UInt64(bits), m_NumItems), 0);
    BitWriter writer(m_Data);
    for (int i = 0; i < count && bits != 0; ++i)
        writer.Write(values[i], bits);
}

// The destination needs room for m_NumItems values. A width of 0 reads no bits and gives zeros,
// and the 16-bit form drops the upper bits of larger values.
template <class T>
void PackedBitVector::LoadIntegersImpl(T* destination) const
{
    const int bits = std::min<int>(m_BitSize, 32);
    BitReader reader(m_Data, 0);
    for (UInt32 i = 0; i < m_NumItems; ++i)
        destination[i] = T(reader.Read(bits));
}

void PackedBitVector::StoreIntegers(const UInt32* values, int count) { StoreIntegersImpl(values, count); }
void PackedBitVector::StoreIntegers(const UInt16* values, int count) { StoreIntegersImpl(values, count); }
void PackedBitVector::LoadIntegers(UInt32* destination) const { LoadIntegersImpl(destination); }
void PackedBitVector::LoadIntegers(UInt16* destination) const { LoadIntegersImpl(destination); }

// Leaves out the component with the largest magnitude, which the loader recomputes from unit
// length, so the input must be normalised. The fields take 3 + 9 + 10 + 10 = 32 bits, hence 4
// bytes each. The width is fixed and m_BitSize is not set here.
void PackedBitVector::StoreRotations(const Quaternionf* rotations, int count)
{
    m_NumItems = UInt32(std::max(count, 0));
    m_Data.assign(4 * size_t(m_NumItems), 0);
    BitWriter writer(m_Data);
    for (int i = 0; i < count; ++i)
    {
        // The format holds no NaN: a NaN component is stored as 0 (the midpoint of its field).
        float components[4] = {rotations[i].x, rotations[i].y, rotations[i].z, rotations[i].w};
        for (float& component : components)
            if (std::isnan(component))
                component = 0.0f;
        // The strict comparison makes the lowest index win a tie.
        int chosen = 0;
        for (int c = 1; c < 4; ++c)
            if (std::fabs(components[c]) > std::fabs(components[chosen]))
                chosen = c;
        // The low two bits are the index of the omitted component and the third is its sign: a
        // largest w of -1 gives 3 + 4 = 7.
        writer.Write(UInt32(chosen + (components[chosen] < 0.0f ? 4 : 0)), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == chosen)
                continue;
            // The component that follows the omitted one, wrapping from w to x, gets the 9-bit
            // field. LoadRotations uses the same rule, so the two have to change together.
            const int bits = c == (chosen + 1) % 4 ? 9 : 10;
            const float unit = std::clamp((components[c] + 1.0f) * 0.5f, 0.0f, 1.0f);
            writer.Write(UInt32(unit * float((1u << bits) - 1u)), bits);
        }
    }
}

// Reads the three stored components in x, y, z, w order, skipping the omitted one, and solves for
// that one from the sum of squares.
void PackedBitVector::LoadRotations(Quaternionf* destination) const
{
    BitReader reader(m_Data, 0);
    for (UInt32 i = 0; i < m_NumItems; ++i)
    {
        const UInt32 field = reader.Read(3);
        const int chosen = int(field % 4);
        float components[4] = {0, 0, 0, 0};
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == chosen)
                continue;
            const int bits = c == (chosen + 1) % 4 ? 9 : 10;
            const UInt32 q = reader.Read(bits);
            components[c] = float(double(q) / (double((1u << bits) - 1u) * 0.5) - 1.0);
            sum += components[c] * components[c];
        }
        // Quantisation can bring the sum of squares slightly above 1, so the difference is held at
        // 0 to keep the root from giving NaN. The root is never negative, so the sign comes from
        // the stored bit.
        components[chosen] = std::sqrt(std::max(1.0f - sum, 0.0f));
        if (field & 4)
            components[chosen] = -components[chosen];
        destination[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}

// Times 0, 0.5 and 1.25 become 0, 50 and 125 hundredths and are stored as 0, 50 and 75, which
// takes 7 bits each where the plain values would also need to cover the full length of a longer
// curve.
void PackKeyTimes(const float* times, int count, PackedBitVector& packed)
{
    // Starting from 0, the base goes below zero only for negative times, so that no finite time
    // gives a negative number of hundredths. Infinite and NaN times are left out of it.
    float base = 0.0f;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(times[i]))
            base = std::min(base, times[i]);
    std::vector<UInt32> differences(size_t(std::max(count, 0)));
    UInt32 previous = 0;
    for (int i = 0; i < count; ++i)
    {
        // Hundredths from the base in 32 bits: a NaN time is stored at the base, one past the
        // range at its end.
        const UInt32 hundredths = SaturatingCast<UInt32>((times[i] - base) * 100.0f);
        // Unsigned subtraction wraps when a time is earlier than the one before it: 100 then 50
        // stores 2^32 - 50. The sum in UnpackKeyTimes wraps back to 50, but such a difference
        // makes every item 32 bits wide.
        differences[i] = hundredths - previous;
        previous = hundredths;
    }
    packed.StoreIntegers(differences.data(), count);
}

// Rebuilds each time as a running sum of the differences. The sum has to stay a UInt32 so that
// wrapped differences cancel out.
void UnpackKeyTimes(const PackedBitVector& packed, std::vector<float>& times)
{
    std::vector<UInt32> differences(packed.GetNumItems());
    packed.LoadIntegers(differences.data());
    times.resize(differences.size());
    UInt32 sum = 0;
    for (size_t i = 0; i < differences.size(); ++i)
    {
        sum += differences[i];
        times[i] = float(double(sum) * 0.01);
    }
}

namespace
{
// Bits for each float component at one compression level. The normals width also serves the
// tangents, and the UV width is only a starting value, as StoreFloats adjusts it to the range.
struct LevelBits
{
    int positions, uvs, normals;
};

LevelBits BitsOfLevel(int level)
{
    switch (level)
    {
    case 1: return {20, 16, 8};
    case 2: return {16, 10, 8};
    case 3: return {10, 8, 6};
    default: return {0, 0, 0};
    }
}
}

// Absent UVs, normals, tangents, colours and skin leave their vectors as they were passed in, so
// the record should be empty at the call. The mesh itself is only read.
void BuildCompressedMesh(CompressedMesh& compressed, const Mesh& mesh, int level)
{
    const VertexData& data = mesh.GetVertexData();
    const int n = data.GetVertexCount();
    const LevelBits bits = BitsOfLevel(level);

    StrideIterator<float> positions = data.MakeStrideIterator<float>(kShaderChannelVertex);
    if (!positions.IsNull())
        compressed.m_Vertices.StoreFloats(&*positions, 3, positions.GetStride(), n, bits.positions, false);
    else
        compressed.m_Vertices.StoreFloats(nullptr, 3, 12, 0, bits.positions, false);

    const std::vector<UInt8>& indexBuffer = mesh.GetIndexBuffer();
    // Index bytes are handled as 16-bit values. StoreIntegers then narrows them to the highest
    // index used: a mesh whose highest index is 99 needs 7 bits per index.
    std::vector<UInt16> indices(indexBuffer.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
    compressed.m_Triangles.StoreIntegers(indices.data(), int(indices.size()));

    StrideIterator<float> uv0 = data.MakeStrideIterator<float>(kShaderChannelTexCoord0);
    StrideIterator<float> uv1 = data.MakeStrideIterator<float>(kShaderChannelTexCoord1);
    if (!uv0.IsNull() && !uv1.IsNull())
    {
        // All UV0 pairs come first, then all UV1 pairs, in one vector with one shared range. With
        // 3 vertices UV1 starts at value 6. The total of 4 values per vertex instead of 2 tells
        // the expander that both sets are present.
        std::vector<float> uvs(4 * size_t(n));
        for (int i = 0; i < n; ++i)
        {
            const float* a = reinterpret_cast<const float*>(uv0.GetPointer() + size_t(i) * uv0.GetStride());
            const float* b = reinterpret_cast<const float*>(uv1.GetPointer() + size_t(i) * uv1.GetStride());
            uvs[2 * size_t(i)] = a[0];
            uvs[2 * size_t(i) + 1] = a[1];
            uvs[2 * size_t(n) + 2 * size_t(i)] = b[0];
            uvs[2 * size_t(n) + 2 * size_t(i) + 1] = b[1];
        }
        compressed.m_UV.StoreFloats(uvs.data(), 2, 8, 2 * n, bits.uvs, true);
    }
    else if (!uv0.IsNull())
        compressed.m_UV.StoreFloats(&*uv0, 2, uv0.GetStride(), n, bits.uvs, true);
    else if (!uv1.IsNull())
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will "
                    "be dropped.");

    // Keeps x and y and only the sign of z, as its size follows from unit length. A z of exactly 0
    // counts as not positive. With withW the sign of w is added, so the sign bits alternate z, w
    // for each vertex.
    auto storeDirections = [&](int channel, PackedBitVector& pairs, PackedBitVector& signs, bool withW) {
        StrideIterator<float> it = data.MakeStrideIterator<float>(channel);
        if (it.IsNull())
            return;
        std::vector<float> xy(2 * size_t(n));
        std::vector<UInt32> signBits;
        for (int i = 0; i < n; ++i)
        {
            const float* v = reinterpret_cast<const float*>(it.GetPointer() + size_t(i) * it.GetStride());
            xy[2 * size_t(i)] = v[0];
            xy[2 * size_t(i) + 1] = v[1];
            signBits.push_back(v[2] > 0.0f ? 1u : 0u);
            if (withW)
                signBits.push_back(v[3] > 0.0f ? 1u : 0u);
        }
        pairs.StoreFloats(xy.data(), 2, 8, n, bits.normals, false);
        signs.StoreIntegers(signBits.data(), int(signBits.size()));
    };
    storeDirections(kShaderChannelNormal, compressed.m_Normals, compressed.m_NormalSigns, false);
    storeDirections(kShaderChannelTangent, compressed.m_Tangents, compressed.m_TangentSigns, true);

    StrideIterator<UInt32> colors = data.MakeStrideIterator<UInt32>(kShaderChannelColor);
    if (!colors.IsNull())
    {
        std::vector<UInt32> words(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            words[i] = colors[i];
        compressed.m_Colors.StoreIntegers(words.data(), n);
    }

    const std::vector<BoneInfluence>& skin = mesh.GetBoneWeights();
    if (!skin.empty())
    {
        // Weights are stored in 31sts, and a vertex has between one and three of them. No count is
        // stored: the reader sees the end of a vertex when its sum reaches 31 or after the third
        // weight.
        std::vector<UInt32> weights, bones;
        for (const BoneInfluence& influence : skin)
        {
            // Finds the last slot with a nonzero weight, or slot 0 if there is none, so that
            // trailing zeros are not written.
            int last = 3;
            while (last >= 1 && influence.weight[last] == 0.0f)
                --last;
            UInt32 sum = 0;
            for (int k = 0;; ++k)
            {
                // Rounds down, so the sum often falls short of 31. The code after the loop makes
                // up for the difference.
                const UInt32 q = UInt32(influence.weight[k] * 31.0f);
                weights.push_back(q);
                bones.push_back(UInt32(influence.boneIndex[k]));
                sum += q;
                if (!(k + 1 <= last && k + 1 <= 2 && sum < 31))
                    break;
            }
            // A fourth weight is not stored, only its bone, as the reader gives it the remainder.
            // Four weights of 0.25 are stored as 7, 7, 7 and the fourth loads as 10/31. With three
            // or fewer, the remainder goes to the last weight written: 0.5, 0.3, 0.2 gives 15, 9,
            // 6 and then 15, 9, 7. Without this the reader would take weights of the next vertex.
            if (last == 3 && sum <= 30)
                bones.push_back(UInt32(influence.boneIndex[3]));
            else if (last <= 2 && sum <= 30)
                weights.back() += 31 - sum;
        }
        compressed.m_Weights.StoreIntegers(weights.data(), int(weights.size()));
        compressed.m_BoneIndices.StoreIntegers(bones.data(), int(bones.size()));
    }
}

// All checks come before the first change to the mesh. After them the order matters too: the
// vertex data is resized with the full channel mask first, and only then are iterators made and
// the arrays unpacked into it.
bool ExpandCompressedMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    const UInt32 valueCount = compressed.m_Vertices.GetNumItems();
    const UInt32 n = valueCount / 3;
    const PackedBitVector* all[] = {&compressed.m_Vertices, &compressed.m_UV, &compressed.m_BindPoses,
                                    &compressed.m_Normals, &compressed.m_Tangents, &compressed.m_Weights,
                                    &compressed.m_NormalSigns, &compressed.m_TangentSigns, &compressed.m_BoneIndices,
                                    &compressed.m_Triangles, &compressed.m_Colors};
    bool valid = valueCount % 3 == 0 && n <= UInt32(Mesh::kMaxVertexCount);
    for (const PackedBitVector* vector : all)
        valid = valid && vector->IsConsistent();
    // An empty vector means that the channel is absent and passes. One that is present must match
    // the vertex count, since the loops below index by vertex without further checks.
    auto countIs = [](const PackedBitVector& vector, UInt64 expected) { return vector.IsEmpty() || vector.GetNumItems() == expected; };
    valid = valid && countIs(compressed.m_Normals, 2 * UInt64(n)) && countIs(compressed.m_Tangents, 2 * UInt64(n)) &&
            countIs(compressed.m_Colors, n) && compressed.m_BindPoses.GetNumItems() % 16 == 0 &&
            (compressed.m_UV.IsEmpty() || compressed.m_UV.GetNumItems() == 2 * UInt64(n) ||
             compressed.m_UV.GetNumItems() == 4 * UInt64(n)) &&
            (compressed.m_Normals.IsEmpty() || compressed.m_NormalSigns.GetNumItems() == n) &&
            (compressed.m_Tangents.IsEmpty() || compressed.m_TangentSigns.GetNumItems() == 2 * UInt64(n));

    std::vector<UInt16> indices(valid ? compressed.m_Triangles.GetNumItems() : 0);
    if (valid)
    {
        compressed.m_Triangles.LoadIntegers(indices.data());
        // The 16-bit values are checked before the truncation hides an out-of-range index.
        std::vector<UInt32> wide(compressed.m_Triangles.GetNumItems());
        // Read a second time at full width, because an index such as 65537 would appear as 1 in
        // the 16-bit copy and pass the comparison.
        compressed.m_Triangles.LoadIntegers(wide.data());
        for (UInt32 index : wide)
            valid = valid && index < n;
    }
    std::vector<UInt32> weights, bones;
    if (valid && !compressed.m_Weights.IsEmpty())
    {
        weights.resize(compressed.m_Weights.GetNumItems());
        bones.resize(compressed.m_BoneIndices.GetNumItems());
        compressed.m_Weights.LoadIntegers(weights.data());
        compressed.m_BoneIndices.LoadIntegers(bones.data());
    }
    if (!valid)
    {
        ErrorString("Compressed mesh data is inconsistent: the mesh has no vertices");
        mesh.m_IndexBuffer.clear();
        VertexData empty;
        mesh.m_VertexData.Swap(empty);
        return false;
    }

    mesh.m_IndexBuffer.resize(indices.size() * 2);
    if (!indices.empty())
        std::memcpy(mesh.m_IndexBuffer.data(), indices.data(), indices.size() * 2);

    uint32_t mask = 0;
    if (!compressed.m_Vertices.IsEmpty())
        mask |= kShaderChannelsVertex;
    if (!compressed.m_Normals.IsEmpty())
        mask |= kShaderChannelsNormal;
    if (!compressed.m_UV.IsEmpty())
        mask |= kShaderChannelsTexCoord0;
    // With no vertices, an empty UV vector would also satisfy 0 == 0, so the test on n keeps the
    // second UV channel from being added.
    if (n != 0 && compressed.m_UV.GetNumItems() == 4 * n)
        mask |= kShaderChannelsTexCoord1;
    if (!compressed.m_Tangents.IsEmpty())
        mask |= kShaderChannelsTangent;
    if (!compressed.m_Colors.IsEmpty())
        mask |= kShaderChannelsColor;
    if (!weights.empty())
        mesh.m_Skin.assign(n, BoneInfluence{});
    // The arrays below are unpacked as floats: the vertices take the float channel formats.
    mesh.m_VertexData.Resize(int(n), mask, mesh.GetStreamsLayout(), kVertexChannelsDefault);
    VertexData& data = mesh.m_VertexData;

    auto unpack = [&](const PackedBitVector& vector, int channel, int components, int first) {
        StrideIterator<float> it = data.MakeStrideIterator<float>(channel);
        if (!it.IsNull())
            vector.LoadFloats(&*it, components, it.GetStride(), first, int(n));
    };
    unpack(compressed.m_Vertices, kShaderChannelVertex, 3, 0);
    if (!compressed.m_UV.IsEmpty())
    {
        unpack(compressed.m_UV, kShaderChannelTexCoord0, 2, 0);
        // UV1 starts after the 2 * n values of UV0, the layout BuildCompressedMesh writes.
        if (mask & kShaderChannelsTexCoord1)
            unpack(compressed.m_UV, kShaderChannelTexCoord1, 2, int(2 * n));
    }
    if (!compressed.m_BindPoses.IsEmpty())
    {
        mesh.m_Bindpose.resize(compressed.m_BindPoses.GetNumItems() / 16);
        // Each bind pose is 16 consecutive floats, 64 bytes apart, and -1 reads them all.
        compressed.m_BindPoses.LoadFloats(reinterpret_cast<float*>(mesh.m_Bindpose.data()), 16, 64, 0, -1);
    }
    auto expandDirections = [&](const PackedBitVector& pairs, const PackedBitVector& signs, int channel, bool withW) {
        if (pairs.GetNumItems() < 2)
            return;
        std::vector<float> xy(pairs.GetNumItems());
        pairs.LoadFloats(xy.data(), 2, 8, 0, -1);
        std::vector<UInt32> signBits(signs.GetNumItems());
        signs.LoadIntegers(signBits.data());
        StrideIterator<float> it = data.MakeStrideIterator<float>(channel);
        // Tangents have two sign bits per vertex, z then w, and normals one.
        const int step = withW ? 2 : 1;
        for (UInt32 i = 0; i < n; ++i)
        {
            float x = xy[2 * i], y = xy[2 * i + 1];
            // Squared z from unit length. Rounding of x and y can make it negative: 0.75 and 0.75
            // give -0.125. The pair is then scaled back to length 1, about 0.707 each, and z
            // becomes 0.
            const float zz = 1.0f - x * x - y * y;
            float z;
            if (zz >= 0.0f)
                z = std::sqrt(zz);
            else
            {
                const float length = std::sqrt(x * x + y * y);
                x /= length;
                y /= length;
                z = 0.0f;
            }
            if (signBits[step * i] == 0)
                z = -z;
            float* out = reinterpret_cast<float*>(it.GetPointer() + size_t(i) * it.GetStride());
            out[0] = x;
            out[1] = y;
            out[2] = z;
            if (withW)
                out[3] = signBits[step * i + 1] != 0 ? 1.0f : -1.0f;
        }
    };
    expandDirections(compressed.m_Normals, compressed.m_NormalSigns, kShaderChannelNormal, false);
    expandDirections(compressed.m_Tangents, compressed.m_TangentSigns, kShaderChannelTangent, true);
    if (!compressed.m_Colors.IsEmpty())
    {
        std::vector<UInt32> words(n);
        compressed.m_Colors.LoadIntegers(words.data());
        StrideIterator<UInt32> colors = data.MakeStrideIterator<UInt32>(kShaderChannelColor);
        for (UInt32 i = 0; i < n; ++i)
            colors[i] = words[i];
    }
    if (!weights.empty())
    {
        // Replays the writer's rules with separate positions in the weight and bone lists, as a
        // vertex with four influences has three weights but four bones. The sum and slot start
        // again at 0 for each vertex.
        UInt32 vertex = 0, sum = 0;
        int slot = 0;
        size_t bone = 0;
        // A bone list that is too short gives bone 0 and no read past its end.
        auto boneAt = [&](size_t k) { return k < bones.size() ? SInt32(bones[k]) : 0; };
        for (size_t w = 0; w < weights.size() && vertex < n; ++w)
        {
            BoneInfluence& influence = mesh.m_Skin[vertex];
            const UInt32 q = weights[w];
            influence.weight[slot] = float(double(q) / 31.0);
            influence.boneIndex[slot] = boneAt(bone);
            sum += q;
            if (sum < 31)
            {
                // A third weight that still leaves the sum below 31 means a fourth influence: it
                // gets the remainder and the next bone, so the bone position moves by two.
                if (slot == 2)
                {
                    influence.weight[3] = float(double(31 - sum) / 31.0);
                    influence.boneIndex[3] = boneAt(bone + 1);
                    bone += 2;
                    ++vertex;
                    slot = 0;
                    sum = 0;
                }
                else
                {
                    ++slot;
                    ++bone;
                }
            }
            else
            {
                // The sum has reached 31, so the vertex is complete and its unused slots are
                // cleared.
                for (int k = slot + 1; k < 4; ++k)
                {
                    influence.weight[k] = 0.0f;
                    influence.boneIndex[k] = 0;
                }
                ++bone;
                ++vertex;
                slot = 0;
                sum = 0;
            }
        }
    }
    return true;
}
