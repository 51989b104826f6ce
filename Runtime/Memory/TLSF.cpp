/*
 * Carves variable-size blocks out of one region the caller supplies, with the bookkeeping in a
 * control record at its start. Free blocks sit in lists by size class, and two levels of bitmaps
 * find a non-empty list without a scan. Allocation rounds the request up to a class, unlinks a
 * block and gives its unused tail back to the lists; freeing merges a block with free neighbours
 * before listing it, so no two free blocks are adjacent. Nothing here locks: callers must
 * serialize calls on a region.
 */
#include "Runtime/Memory/TLSF.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kAlignSize = 4;
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexMax = 30;
// Sizes below 2^7 = 128 share first-level index 0, in 32 lists 4 bytes apart. Above that an index
// covers one power of two: index 1 is 128..255 and the last, 23, is 2^29..2^30 - 1.
constexpr int kFlIndexShift = kSlIndexCountLog2 + 2;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr uint32_t kSmallBlockSize = 1u << kFlIndexShift;

// Sizes are multiples of 4, so the two low bits of the size word are free for these flags.
constexpr uint32_t kFreeBit = 1;
constexpr uint32_t kPrevFreeBit = 2;

// Block header at offset B: B + 0 previous physical block (valid while that block is free; it
// lies in that block's last word), B + 4 size and flags, B + 8 / B + 12 free-list links (valid
// while free). The payload starts at B + 8. Links are offsets; offset 0 is the null block.
struct BlockHeader
{
    uint32_t prevPhysical;
    uint32_t size;
    uint32_t nextFree;
    uint32_t prevFree;
};

// A block costs only its size word, because its prevPhysical field lies in the payload of the
// block before it.
constexpr uint32_t kBlockHeaderOverhead = sizeof(uint32_t);
constexpr uint32_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(uint32_t);
// 12 bytes: a free payload must hold both list links and, in its last word, the prevPhysical of
// the next block.
constexpr uint32_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(uint32_t);
constexpr uint32_t kBlockSizeMax = 1u << kFlIndexMax;

struct Control
{
    BlockHeader nullBlock;  // every empty list points here
    // Bit sl of slBitmap[fl] is set exactly while blocks[fl][sl] is not 0, and bit fl of flBitmap
    // while slBitmap[fl] is not 0. The search relies on both.
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    uint32_t blocks[kFlIndexCount][kSlIndexCount];
};
static_assert(sizeof(Control) == kTlsfControlSize);
// First block header: 4 bytes before the end of the control; pool overhead: its size word and
// the sentinel's.
constexpr uint32_t kFirstBlockOffset = sizeof(Control) - kBlockHeaderOverhead;
constexpr size_t kPoolOverhead = 2 * kBlockHeaderOverhead;
static_assert(kTlsfMinRegionSize == kTlsfControlSize + kPoolOverhead + kBlockSizeMin);
static_assert(kTlsfMaxRegionSize == kTlsfControlSize + kPoolOverhead + kBlockSizeMax);

// The builtins are undefined for 0, hence the separate -1.
int FindLastSet(uint32_t word) { return word == 0 ? -1 : 31 - __builtin_clz(word); }
int FindFirstSet(uint32_t word) { return word == 0 ? -1 : __builtin_ctz(word); }

char* Base(Control* control) { return reinterpret_cast<char*>(control); }
BlockHeader* At(Control* control, uint32_t offset) { return reinterpret_cast<BlockHeader*>(Base(control) + offset); }
uint32_t OffsetOf(Control* control, const BlockHeader* block)
{
    return static_cast<uint32_t>(reinterpret_cast<const char*>(block) - Base(control));
}

uint32_t BlockSize(const BlockHeader* block) { return block->size & ~(kFreeBit | kPrevFreeBit); }
void SetBlockSize(BlockHeader* block, uint32_t size) { block->size = size | (block->size & (kFreeBit | kPrevFreeBit)); }
bool IsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
bool IsFree(const BlockHeader* block) { return (block->size & kFreeBit) != 0; }
void SetFree(BlockHeader* block) { block->size |= kFreeBit; }
void SetUsed(BlockHeader* block) { block->size &= ~kFreeBit; }
bool IsPrevFree(const BlockHeader* block) { return (block->size & kPrevFreeBit) != 0; }
void SetPrevFree(BlockHeader* block) { block->size |= kPrevFreeBit; }
void SetPrevUsed(BlockHeader* block) { block->size &= ~kPrevFreeBit; }

BlockHeader* FromPayload(const void* payload)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(payload)) - kBlockStartOffset);
}
void* ToPayload(BlockHeader* block) { return reinterpret_cast<char*>(block) + kBlockStartOffset; }
BlockHeader* OffsetToBlock(void* at, uint32_t offset) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(at) + offset); }
// Not for the sentinel: its size of 0 less 4 would wrap in 32 bits and point far outside the
// region.
BlockHeader* NextPhysical(BlockHeader* block)
{
    return OffsetToBlock(ToPayload(block), BlockSize(block) - kBlockHeaderOverhead);
}

// Writes into the last word of the block's own payload, so that word must not hold user data at
// the time.
BlockHeader* LinkNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    next->prevPhysical = OffsetOf(control, block);
    return next;
}

void MarkAsFree(Control* control, BlockHeader* block)
{
    SetPrevFree(LinkNext(control, block));
    SetFree(block);
}

void MarkAsUsed(BlockHeader* block)
{
    SetPrevUsed(NextPhysical(block));
    SetUsed(block);
}

uint32_t AlignUp(uint32_t value) { return (value + (kAlignSize - 1)) & ~(kAlignSize - 1); }

// 0 for a request that cannot be served.
uint32_t AdjustRequestSize(size_t size)
{
    // The limit is tested on the full size_t, before the cast could drop high bits.
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    const uint32_t aligned = AlignUp(static_cast<uint32_t>(size));
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

void MappingInsert(uint32_t size, int* fl, int* sl)
{
    if (size < kSmallBlockSize)
    {
        *fl = 0;
        *sl = static_cast<int>(size / (kSmallBlockSize / kSlIndexCount));
    }
    else
    {
        // For 300 the highest bit is 8: 300 >> 3 is 37, the XOR strips the leading 32 to give sl
        // 5, and fl is 8 - 6 = 2. That list holds sizes 296..303.
        const int log2Size = FindLastSet(size);
        *sl = static_cast<int>(size >> (log2Size - kSlIndexCountLog2)) ^ kSlIndexCount;
        *fl = log2Size - (kFlIndexShift - 1);
    }
}

// Rounded up so that any block of the list found is large enough.
void MappingSearch(uint32_t size, int* fl, int* sl)
{
    // 300 becomes 307 and maps to sl 6 (304..311), since list 5 may hold a block of only 296
    // bytes. The price is that a fitting block in list 5 is passed over.
    if (size >= (1u << kSlIndexCountLog2))
        size += (1u << (FindLastSet(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fl, sl);
}

// Tries the lists from sl upwards within fl, then the smallest non-empty list of a higher fl, and
// updates both indices to the list used. The caller must have checked that fl is below
// kFlIndexCount.
uint32_t SearchSuitableBlock(Control* control, int* fl, int* sl)
{
    uint32_t slMap = control->slBitmap[*fl] & (~0u << *sl);
    if (slMap == 0)
    {
        const uint32_t flMap = *fl + 1 < 32 ? control->flBitmap & (~0u << (*fl + 1)) : 0;
        if (flMap == 0)
            return 0;
        *fl = FindFirstSet(flMap);
        slMap = control->slBitmap[*fl];
    }
    *sl = FindFirstSet(slMap);
    return control->blocks[*fl][*sl];
}

void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    const uint32_t prev = block->prevFree;
    const uint32_t next = block->nextFree;
    // At either end of the list the offset is 0, and the write lands harmlessly in the null block,
    // which saves two branches.
    At(control, next)->prevFree = prev;
    At(control, prev)->nextFree = next;
    if (control->blocks[fl][sl] == OffsetOf(control, block))
    {
        control->blocks[fl][sl] = next;
        if (next == 0)
        {
            control->slBitmap[fl] &= ~(1u << sl);
            if (control->slBitmap[fl] == 0)
                control->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    const uint32_t current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = 0;
    At(control, current)->prevFree = OffsetOf(control, block);
    control->blocks[fl][sl] = OffsetOf(control, block);
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

// The list is derived from the current size, so a listed block must be removed before its size
// changes; otherwise the wrong head and bitmap bits would be updated.
void BlockRemove(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
}

// The tail needs its own size word and at least 12 payload bytes. With a request of 40, a block of
// 56 splits into 40 and 12, while one of 52 is handed out whole.
bool CanSplit(const BlockHeader* block, uint32_t size) { return BlockSize(block) >= sizeof(BlockHeader) + size; }

// The tail's size word lies in old payload bytes, so its flag bits start out arbitrary. MarkAsFree
// settles the free bit; the caller must settle the prev-free bit.
BlockHeader* Split(Control* control, BlockHeader* block, uint32_t size)
{
    BlockHeader* remaining = OffsetToBlock(ToPayload(block), size - kBlockHeaderOverhead);
    const uint32_t remainingSize = BlockSize(block) - (size + kBlockHeaderOverhead);
    SetBlockSize(remaining, remainingSize);
    SetBlockSize(block, size);
    MarkAsFree(control, remaining);
    return remaining;
}

BlockHeader* Absorb(Control* control, BlockHeader* previous, BlockHeader* block)
{
    // Both terms are multiples of 4, so the flags of the surviving block are unchanged. The extra
    // 4 bytes are the size word that disappears.
    previous->size += BlockSize(block) + kBlockHeaderOverhead;
    LinkNext(control, previous);
    return previous;
}

BlockHeader* MergePrevious(Control* control, BlockHeader* block)
{
    if (IsPrevFree(block))
    {
        BlockHeader* previous = At(control, block->prevPhysical);
        BlockRemove(control, previous);
        block = Absorb(control, previous, block);
    }
    return block;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    if (IsFree(next))
    {
        BlockRemove(control, next);
        block = Absorb(control, block, next);
    }
    return block;
}

// The tail needs no merge: the block was free until now, so its upper neighbour is in use.
void TrimFree(Control* control, BlockHeader* block, uint32_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(control, block, size);
        LinkNext(control, block);
        SetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void TrimUsed(Control* control, BlockHeader* block, uint32_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(control, block, size);
        // The block below stays in use, so prevPhysical is not written here: that word is still
        // user data. Unlike in TrimFree, the upper neighbour may be free and has to be merged.
        SetPrevUsed(remaining);
        remaining = MergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* LocateFree(Control* control, uint32_t size)
{
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    // Requests above 2^30 - 2^24 round up past 2^30, giving fl 24, one beyond the arrays. They
    // fail even if a large enough block exists.
    if (fl >= kFlIndexCount)
        return nullptr;
    const uint32_t offset = SearchSuitableBlock(control, &fl, &sl);
    if (offset == 0)
        return nullptr;
    BlockHeader* block = At(control, offset);
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

void* PrepareUsed(Control* control, BlockHeader* block, uint32_t size)
{
    if (block == nullptr)
        return nullptr;
    // Trimming comes first: it sets the tail's prev-free bit, which MarkAsUsed then clears. The
    // other order would leave the tail claiming a free block below it.
    TrimFree(control, block, size);
    MarkAsUsed(block);
    return ToPayload(block);
}

BlockHeader* FirstBlock(Control* control) { return At(control, kFirstBlockOffset); }

void PrintBlock(void* payload, size_t size, int used, void*)
{
    std::printf("\t%p %s size: %x (%p)\n", payload, used ? "used" : "free", static_cast<unsigned>(size),
                static_cast<void*>(FromPayload(payload)));
}
}

tlsf_t tlsf_create(void* region, size_t bytes)
{
    if (bytes < kTlsfMinRegionSize || bytes > kTlsfMaxRegionSize)
    {
        std::printf("tlsf_create: Pool size must be between %u and %u bytes.\n", unsigned(kTlsfMinRegionSize),
                    unsigned(kTlsfMaxRegionSize));
        return nullptr;
    }
    Control* control = static_cast<Control*>(region);
    control->nullBlock = BlockHeader{0, 0, 0, 0};
    control->flBitmap = 0;
    std::memset(control->slBitmap, 0, sizeof(control->slBitmap));
    std::memset(control->blocks, 0, sizeof(control->blocks));

    // A block of exactly 2^30 bytes would map past the last class: keep the largest one below.
    uint32_t poolBytes = static_cast<uint32_t>((bytes - kTlsfControlSize - kPoolOverhead) & ~size_t(kAlignSize - 1));
    if (poolBytes >= kBlockSizeMax)
        poolBytes = kBlockSizeMax - kAlignSize;

    BlockHeader* block = FirstBlock(control);
    block->size = poolBytes;
    SetFree(block);
    // This bit must stay clear for the first block: its prevPhysical overlaps the last list head
    // in the control and is no block offset.
    SetPrevUsed(block);
    BlockInsert(control, block);

    BlockHeader* sentinel = LinkNext(control, block);
    // A used block of size 0 ends the heap: merges stop at it because it is not free, and walks
    // stop at its size.
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return control;
}

void tlsf_destroy(tlsf_t) {}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    const uint32_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    return PrepareUsed(control, LocateFree(control, adjusted), adjusted);
}

void tlsf_free(tlsf_t tlsf, void* payload)
{
    if (payload == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromPayload(payload);
    // Marking writes the link and flag in the block above first; the merges then redirect that
    // link if the block's start moves. One merge on each side is enough, as free blocks are never
    // adjacent.
    MarkAsFree(control, block);
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* payload, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (payload != nullptr && size == 0)
    {
        tlsf_free(tlsf, payload);
        return nullptr;
    }
    if (payload == nullptr)
        return tlsf_malloc(tlsf, size);

    const uint32_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    BlockHeader* block = FromPayload(payload);
    BlockHeader* next = NextPhysical(block);
    const uint32_t currentSize = BlockSize(block);
    // Growing in place also gains the neighbour's size word: 40 next to a free 56 gives 100.
    const uint32_t combinedSize = currentSize + BlockSize(next) + kBlockHeaderOverhead;

    if (adjusted > currentSize && (!IsFree(next) || adjusted > combinedSize))
    {
        void* moved = tlsf_malloc(tlsf, size);
        // On failure the old block stays allocated with its contents, and the caller still owns
        // it.
        if (moved != nullptr)
        {
            std::memcpy(moved, payload, currentSize < size ? currentSize : size);
            tlsf_free(tlsf, payload);
        }
        return moved;
    }
    if (adjusted > currentSize)
    {
        MergeNext(control, block);
        // The block after the absorbed one still has its prev-free bit set; this clears it before
        // the excess is trimmed.
        MarkAsUsed(block);
    }
    TrimUsed(control, block, adjusted);
    return payload;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int problems = 0;
    // Counts failed conditions, not distinct faults: second-level bits under a clear first-level
    // bit are counted once for each of the 32 lists. The result is 0 or negative.
    auto expect = [&problems](bool condition) { problems += condition ? 0 : 1; };
    for (int fl = 0; fl < kFlIndexCount; ++fl)
    {
        for (int sl = 0; sl < kSlIndexCount; ++sl)
        {
            const bool flBit = (control->flBitmap & (1u << fl)) != 0;
            const bool slBit = (control->slBitmap[fl] & (1u << sl)) != 0;
            const uint32_t head = control->blocks[fl][sl];
            if (!flBit)
                expect(control->slBitmap[fl] == 0);
            if (!slBit)
            {
                expect(head == 0);
                continue;
            }
            expect(head != 0);
            for (uint32_t offset = head; offset != 0; offset = At(control, offset)->nextFree)
            {
                BlockHeader* block = At(control, offset);
                int blockFl, blockSl;
                expect(IsFree(block));
                expect(!IsPrevFree(block));
                expect(!IsFree(NextPhysical(block)));
                expect(IsPrevFree(NextPhysical(block)));
                expect(BlockSize(block) >= kBlockSizeMin);
                MappingInsert(BlockSize(block), &blockFl, &blockSl);
                expect(blockFl == fl && blockSl == sl);
            }
        }
    }
    return -problems;
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    Control* control = static_cast<Control*>(tlsf);
    // The step to the next block reads the size word after the walker returns, so the walker must
    // not free or resize blocks.
    for (BlockHeader* block = FirstBlock(control); !IsLast(block); block = NextPhysical(block))
        walker(ToPayload(block), BlockSize(block), !IsFree(block), user);
}

// Gives the list where a free block of this size is kept, not where a search for it begins: 300
// yields sl 5, though an allocation starts at 6.
void tlsf_mapping(size_t size, int* fl, int* sl)
{
    MappingInsert(static_cast<uint32_t>(size), fl, sl);
}
