/*
 * Tests the cached byte streams, from single blocks up to whole objects read through a transfer.
 * Readers lend blocks of a file or of memory, and the streams on top join them into continuous
 * ranges. Most data is a counting pattern in which a byte's value follows from its position, so a
 * read from the wrong place shows up in the comparison. Failures are checked twice, by what the
 * caller gets and by the captured log. The last tests cover arrays whose data lies in a separate
 * resource image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Serialize/CachedStreamReader.h"
#include "Runtime/Serialize/CachedStreamWriter.h"
#include "Runtime/Serialize/DynamicBlockVector.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Bytes 0, 1, 2, ... (mod 256).
DynamicArray<UInt8> CountingBytes(size_t count)
{
    // The pattern repeats after 256 bytes, so a read that is off by exactly a multiple of 256
    // would not be noticed.
    DynamicArray<UInt8> bytes(kMemDefault);
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<UInt8>(i));
    return bytes;
}

// The bytes that CountingBytes has from position first on: Expected(255, 2) is 255, 0.
std::vector<UInt8> Expected(size_t first, size_t count)
{
    std::vector<UInt8> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<UInt8>(first + i);
    return bytes;
}

// A file in a fresh temporary folder, removed with it.
class TemporaryFile
{
public:
    // The folder is made fresh for each object, so files of different tests never share a path.
    // mkdtemp fills in the name inside the string's buffer and returns that same buffer.
    explicit TemporaryFile(const DynamicArray<UInt8>& contents)
    {
        std::string folder = TemporaryPattern("korva-stream");
        m_Folder = mkdtemp(folder.data());
        m_Path = m_Folder + "/data.bin";
        WriteBytesToFile(contents.data(), static_cast<int>(contents.size()), m_Path);
    }
    ~TemporaryFile() { DeleteRecursive(m_Folder); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
};
}

TEST(CachedStreamReader, ReadsAcrossBlocksOfEveryReader)
{
    const DynamicArray<UInt8> data = CountingBytes(1000);
    TemporaryFile file(data);
    // Four blocks of 300 bytes cover the 1000, the last holding only 100. They point into the data
    // itself, which must therefore outlive the reader.
    UInt8* blocks[4] = {const_cast<UInt8*>(data.data()), const_cast<UInt8*>(data.data()) + 300,
                        const_cast<UInt8*>(data.data()) + 600, const_cast<UInt8*>(data.data()) + 900};
    MemoryCacheReader memory(data);
    MemoryCacherReadBlocks memoryBlocks(blocks, data.size(), 300);
    // Blocks of 64 bytes with room for two: reading all 1000 bytes passes through 16 blocks, so
    // earlier ones have to be replaced on the way.
    FileCacherRead onDisk(file.Path(), 64, 2);
    CacheReaderBase* readers[] = {&memory, &memoryBlocks, &onDisk};

    struct Case { size_t position; size_t size; };
    // The ranges are picked around block edges. 299 with 302 bytes takes the last byte of one
    // 300-byte block, a whole block and the first byte of the next (1 + 300 + 1). 63 with 130 does
    // the same over 64-byte blocks (1 + 128 + 1). 990 with 10 ends exactly at the length, which is
    // still in bounds.
    const Case cases[] = {{250, 10}, {0, 1000}, {255, 2}, {299, 302}, {63, 130}, {990, 10}};
    for (CacheReaderBase* reader : readers)
    {
        for (const Case& c : cases)
        {
            CachedStreamReader stream;
            stream.Init(*reader, 0, data.size());
            stream.SetPosition(c.position);
            std::vector<UInt8> read(c.size);
            stream.Read(read.data(), read.size());
            EXPECT_EQ(read, Expected(c.position, c.size)) << reader->GetPathName() << " " << c.position;
            EXPECT_EQ(stream.GetPosition(), c.position + c.size);
            EXPECT_FALSE(stream.IsOutOfBounds());
            stream.End();
        }
    }
}

TEST(CachedStreamReader, ReadPastTheRangeReportsOnceAndYieldsZeros)
{
    const DynamicArray<UInt8> data = CountingBytes(300);
    MemoryCacheReader reader(data);
    CachedStreamReader stream;
    // The range covers positions 100 to 204, the end excluded. Positions are counted from the
    // start of the data, not of the range.
    stream.Init(reader, 100, 104);
    stream.SetPosition(200);

    TestLogCapture log;
    UInt8 eight[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Four of the eight bytes, 200 to 203, are in range, but a read is all or nothing: the whole
    // buffer is zeroed and the position stays.
    stream.Read(eight, 8);
    EXPECT_EQ(std::vector<UInt8>(eight, eight + 8), std::vector<UInt8>(8, 0));
    EXPECT_EQ(stream.GetPosition(), 200u);
    EXPECT_EQ(log.Count("The file 'MemoryStream' is corrupted! Remove it and launch korva again!\n[Position out of bounds! 208 > 204]"), 1);

    UInt32 word = 7;
    // This read would end at 204 and so fit the range, yet it gives zero too: once out of bounds,
    // the stream stays so, and it logs nothing more.
    stream.Read32(word);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(log.Size(), 1u);
    EXPECT_TRUE(stream.IsOutOfBounds());

    // A new stream, because the first has already made its one report. Here the read starts before
    // the range, and the message gives its end, 96 + 4 = 100.
    CachedStreamReader early;
    early.Init(reader, 100, 104);
    early.SetPosition(96);
    early.Read32(word);
    EXPECT_EQ(log.Count("[Position out of bounds! 100 < 100]"), 1);
}

TEST(CachedStreamReader, ShortFileReadIsReportedAndNotUsed)
{
    const DynamicArray<UInt8> data = CountingBytes(512);
    TemporaryFile file(data);
    FileCacherRead reader(file.Path(), 64, 2);
    // The file shrinks after its length was taken: whole-block reads come up short.
    truncate(file.Path().c_str(), 100);

    CachedStreamReader stream;
    stream.Init(reader, 0, 512);
    std::vector<UInt8> block(64);
    // Block 0 lies wholly within the 100 bytes that are left, so it still reads correctly.
    stream.Read(block.data(), block.size());
    EXPECT_EQ(block, Expected(0, 64));

    TestLogCapture log;
    // Filled with a value other than zero, so the zeros below prove that the failed read cleared
    // the buffer. Block 1 still has 36 bytes on disk (100 - 64), but even those are not handed
    // out.
    std::vector<UInt8> rest(448, 0xAA);
    stream.Read(rest.data(), rest.size());
    EXPECT_EQ(rest, std::vector<UInt8>(448, 0));
    EXPECT_EQ(log.Count("is corrupted"), 1);
    EXPECT_TRUE(stream.IsOutOfBounds());
}

namespace
{
// Lends blocks of a memory reader and counts the locks it gives and takes back.
class CountingReader : public CacheReaderBase
{
public:
    CountingReader(const DynamicArray<UInt8>& data, size_t blockSize) : m_Data(data), m_BlockSize(blockSize) {}
    // Copies without a range check; position + size must stay within the data.
    bool DirectRead(void* destination, size_t position, size_t size) override
    {
        std::memcpy(destination, m_Data.data() + position, size);
        return true;
    }
    // The block is a view into the data, not a copy, and the last one may be shorter than the
    // rest. The block must start within the data, or the unsigned subtraction wraps around.
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override
    {
        ++locks;
        ++locked[block];
        *begin = const_cast<UInt8*>(m_Data.data()) + block * m_BlockSize;
        *end = *begin + std::min(m_BlockSize, m_Data.size() - block * m_BlockSize);
        return true;
    }
    void UnlockCacheBlock(int block) override { --locked[block]; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "counting"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    // The total of locks ever given; unlocking does not lower it.
    int locks = 0;
    // Locks now open on each block: 0 when balanced, below 0 after one unlock too many. Only
    // blocks 0 to 7 have a counter.
    int locked[8] = {};

private:
    const DynamicArray<UInt8>& m_Data;
    size_t m_BlockSize;
};

// Reads one range through a stream of its own. With a held block, End leaves the lock on the last
// block there for the next range; with null it gives the lock back.
std::vector<UInt8> ReadRange(CacheReaderBase& reader, size_t start, size_t size, HeldCacheBlock* held)
{
    CachedStreamReader stream;
    stream.Init(reader, start, size, held);
    std::vector<UInt8> bytes(size);
    stream.Read(bytes.data(), size);
    EXPECT_FALSE(stream.IsOutOfBounds());
    stream.End();
    return bytes;
}
}

// Ranges read one after another through a held block lock each block once, hand the lock on to
// the next range that starts in it, and leave exactly one lock (the held one) behind.
TEST(CachedStreamReader, AHeldBlockIsTakenOverByTheNextRangeThatStartsInIt)
{
    const DynamicArray<UInt8> data = CountingBytes(400);
    CountingReader reader(data, 100);
    HeldCacheBlock held;
    struct Case { size_t start; size_t size; int locksAfter; int heldBlock; };
    const Case cases[] = {
        {0, 30, 1, 0},     // locks block 0, keeps it
        {30, 40, 1, 0},    // takes it over
        {70, 50, 2, 1},    // starts in 0, ends in 1: 1 is kept, 0 let go
        {150, 10, 2, 1},
        {320, 20, 3, 3},   // another block: the held one is let go
        {10, 10, 4, 0},    // back to the start: locked again
    };
    // The order of the cases matters: each starts with the block the one before left held, and
    // locksAfter is a running total. For 70 with 50 bytes, block 0 is taken over without a new
    // lock and only block 1 adds one, from 1 to 2.
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReadRange(reader, c.start, c.size, &held), Expected(c.start, c.size)) << c.start;
        EXPECT_EQ(reader.locks, c.locksAfter) << c.start;
        for (int block = 0; block < 4; ++block)
            EXPECT_EQ(reader.locked[block], block == c.heldBlock ? 1 : 0) << c.start << " block " << block;
    }

    // A range read while another holds the block (an object read inside another's read) locks
    // its own; the outer one's block is then the one kept.
    CachedStreamReader outer;
    // The last case left block 0 held, and 20 lies in it.
    outer.Init(reader, 20, 30, &held);
    EXPECT_EQ(reader.locked[0], 1) << "taken over from the held block";
    // The held block has gone to the outer stream, so this range locks block 2 and leaves it held
    // when it ends.
    EXPECT_EQ(ReadRange(reader, 210, 10, &held), Expected(210, 10));
    EXPECT_EQ(reader.locked[2], 1);
    std::vector<UInt8> bytes(30);
    outer.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, Expected(20, 30));
    // Ending the outer stream puts its block 0 in the holder, which lets go of block 2.
    outer.End();
    EXPECT_EQ(reader.locked[0], 1);
    EXPECT_EQ(reader.locked[2], 0);

    held.Release();
    for (int block = 0; block < 4; ++block)
        EXPECT_EQ(reader.locked[block], 0) << block;

    // Without a held block every range locks and unlocks on its own.
    const int locksBefore = reader.locks;
    // Both ranges lie in block 0, yet it is locked twice; through a held block once would do.
    ReadRange(reader, 0, 10, nullptr);
    ReadRange(reader, 10, 10, nullptr);
    EXPECT_EQ(reader.locks, locksBefore + 2);
    EXPECT_EQ(reader.locked[0], 0);
}

TEST(FileCacherRead, EvictsTheLeastRecentlyLockedBlock)
{
    const DynamicArray<UInt8> data = CountingBytes(300);
    TemporaryFile file(data);
    FileCacherRead reader(file.Path(), 100, 2);
    EXPECT_EQ(reader.GetFileLength(), 300u);
    // Three blocks pass through a cache of two. Each is unlocked before the next is locked, so
    // block 0, the oldest, can be evicted when block 2 comes in.
    for (int block = 0; block < 3; ++block)
    {
        UInt8* begin = nullptr;
        UInt8* end = nullptr;
        ASSERT_TRUE(reader.LockCacheBlock(block, &begin, &end));
        EXPECT_EQ(end - begin, 100);
        EXPECT_EQ(begin[0], static_cast<UInt8>(block * 100));
        reader.UnlockCacheBlock(block);
    }
    EXPECT_EQ(reader.GetCachedBlockIndices(), (std::vector<int>{1, 2}));
}

TEST(FileCacherRead, MissingFileIsReportedAndEmpty)
{
    TestLogCapture log;
    FileCacherRead reader("/tmp/korva-no-such-folder/none.bin", 7168, 2);
    // The constructor itself reports the failure, and the reader can still be asked for its
    // length.
    EXPECT_EQ(log.Count("Could not open file /tmp/korva-no-such-folder/none.bin for read"), 1);
    EXPECT_EQ(reader.GetFileLength(), 0u);
}

TEST(CachedStreamWriter, WritesAcrossBlocksAndAligns)
{
    DynamicArray<UInt8> data(kMemDefault);
    MemoryCacheWriter writer(data);
    CachedStreamWriter stream;
    stream.InitWrite(writer);
    const UInt8 five[5] = {9, 8, 7, 6, 5};
    stream.Write(five, 5);
    // Pads with zeros to the next multiple of four, from 5 to 8.
    stream.Align();
    EXPECT_EQ(stream.GetPosition(), 8u);
    const DynamicArray<UInt8> counting = CountingBytes(600);
    stream.Write(counting.data(), counting.size());
    ASSERT_TRUE(stream.CompleteWriting());

    ASSERT_EQ(data.size(), 608u);
    EXPECT_EQ(std::vector<UInt8>(data.begin(), data.begin() + 8), (std::vector<UInt8>{9, 8, 7, 6, 5, 0, 0, 0}));
    EXPECT_EQ(std::vector<UInt8>(data.begin() + 8, data.end()), Expected(0, 600));
    // 8 + 600 bytes and no spare capacity once the writing is complete.
    EXPECT_EQ(data.capacity(), 608u);
}

TEST(DynamicBlockVector, ElementsStayInPlaceWhenItGrows)
{
    dynamic_block_vector<int> vector(1024, kMemSerialization);
    vector.push_back(0);
    const int* first = &vector[0];
    // A block holds 1024 elements, so the last push, of the 1025th, opens a second block. The
    // first block is not moved, and pointers into it stay valid.
    for (int i = 1; i < 1025; ++i)
        ASSERT_TRUE(vector.push_back(i));
    EXPECT_EQ(vector.size(), 1025u);
    EXPECT_EQ(vector.block_count(), 2u);
    EXPECT_EQ(&vector[0], first);
    EXPECT_EQ(vector[1024], 1024);
    vector.resize(3);
    EXPECT_EQ(vector.size(), 3u);
}

namespace
{
// The populated test object's stream up to its samples, whose data lies in a resource image:
// the stream holds the element count and the byte offset instead.
DynamicArray<UInt8> StreamWithSamplesInImage(UInt32 count, UInt32 offset)
{
    // The samples are empty and come last in the stream, so its final four bytes are their count.
    // Those are swapped for the new count, in elements, and the offset, in bytes. A field written
    // after the samples would break this.
    TransferTestObject* object = static_cast<TransferTestObject*>(
        Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*object, bytes, 0);
    DeleteObject(object);
    bytes.resize(bytes.size() - 4);  // the empty samples' count
    const UInt32 words[2] = {count, offset};
    const UInt8* raw = reinterpret_cast<const UInt8*>(words);
    bytes.insert(bytes.end(), raw, raw + 8);
    return bytes;
}

void ReadWithImage(TransferTestObject& object, const DynamicArray<UInt8>& bytes, ResourceImage* image)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
    // The image has to be set before the object is read, as the samples are looked up in it during
    // that read.
    transfer.SetResourceImage(kResourceImage, image);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    // The stream must be used up exactly, even when the image cannot supply the data.
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    if (image != nullptr && image->IsStreamed())
    {
        // For a streamed image the transfer notes where the data lies: offset 8 and 3 floats of 4
        // bytes, 12 in all. These numbers are fixed here, so pass a streamed image only with a
        // count of 3 and an offset of 8.
        EXPECT_EQ(transfer.GetStreamingInfo().path, image->GetPathName());
        EXPECT_EQ(transfer.GetStreamingInfo().offset, 8u);
        EXPECT_EQ(transfer.GetStreamingInfo().size, 12u);
    }
}
}

TEST(ResourceImage, ArrayDataIsReadByOffsetFromTheImage)
{
    RegisterTransferTestClasses();
    const float samples[5] = {-1.0f, 0.0f, 0.25f, 0.5f, 4.0f};
    DynamicArray<UInt8> imageBytes(kMemDefault);
    imageBytes.assign(reinterpret_cast<const UInt8*>(samples), reinterpret_cast<const UInt8*>(samples) + sizeof(samples));
    TemporaryFile imageFile(imageBytes);
    ResourceImage memoryImage(imageFile.Path(), false);
    ResourceImage streamedImage(imageFile.Path(), true);
    ASSERT_EQ(memoryImage.GetSize(), 20u);

    TransferTestObject* object = static_cast<TransferTestObject*>(
        Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Offset 8 skips two floats, so the three samples are 0.25, 0.5 and 4.0.
    ReadWithImage(*object, StreamWithSamplesInImage(3, 8), &memoryImage);
    ASSERT_EQ(object->m_Samples.size(), 3u);
    EXPECT_EQ(object->m_Samples[0], 0.25f);
    EXPECT_EQ(object->m_Samples[2], 4.0f);
    EXPECT_FALSE(object->m_Samples.owns_data());  // borrowed from the image, not copied

    // A streamed image leaves the array empty; only the place of the data is recorded.
    ReadWithImage(*object, StreamWithSamplesInImage(3, 8), &streamedImage);
    EXPECT_TRUE(object->m_Samples.empty());

    TestLogCapture log;
    // 12 bytes from offset 12 would end at 24, past the image's 20, so nothing is taken.
    ReadWithImage(*object, StreamWithSamplesInImage(3, 12), &memoryImage);
    EXPECT_TRUE(object->m_Samples.empty());
    EXPECT_EQ(log.Count("does not hold 12 bytes at offset 12"), 1);
    DeleteObject(object);
}

TEST(ResourceImage, LookupWithoutAPendingImageIsReported)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(reader, 0, 0);
    TestLogCapture log;
    // No image was set on this transfer, so the lookup gives null and names the reader's stream in
    // its report.
    EXPECT_EQ(transfer.GetResourceImageData(0, 4), nullptr);
    EXPECT_EQ(log.Count("Resource image for 'MemoryStream' couldn't be loaded!"), 1);
}

TEST(BinaryReadTransfer, TypelessDataOfCountZeroLeavesThePositionAlone)
{
    // A count of 0, then a count of 3 with its three bytes and one byte of padding, which is not
    // zero so that it would show if it were read as data.
    const std::vector<UInt8> stream = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0xEE};
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(stream.begin(), stream.end());
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    unsigned byteSize = 99;
    transfer.TransferTypeless(&byteSize, "image");
    EXPECT_EQ(byteSize, 0u);
    // A count of zero accepts a null destination. Nothing is read or aligned, so the next count is
    // found at 4.
    transfer.TransferTypelessData(byteSize, nullptr);
    EXPECT_EQ(transfer.GetCachedReader().GetPosition(), 4u);
    transfer.TransferTypeless(&byteSize, "image");
    char text[3];
    transfer.TransferTypelessData(byteSize, text);
    EXPECT_EQ(std::string(text, 3), "abc");
    // 4 + 4 + 3 is 11, and the alignment after the data moves it to 12.
    EXPECT_EQ(transfer.GetCachedReader().GetPosition(), 12u);
}
