// Arbitrary bytes as a controller constant and as an avatar constant: each is refused or read
// whole; a controller that reads gets its records and steps its state machines, an avatar that
// reads is written again and laid out as one image.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "External/kinetra/constants/AvatarImage.h"
#include "External/kinetra/constants/AvatarStream.h"
#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/evaluation/StateMachine.h"
#include "External/kinetra/memory/ChainedAllocator.h"

namespace
{
// Backs the chained allocators as well as the controller's memory and workspace, so all of them
// draw on the C heap.
class Heap : public kinetra::memory::Allocator
{
public:
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        // The size is rounded up to a multiple of 16 and the alignment raised to at least 16: a
        // request for 20 bytes aligned to 4 becomes 32 bytes aligned to 16.
        return std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) & ~std::size_t(15));
    }
    void Deallocate(void* pointer) override { std::free(pointer); }
};

// Keeps no bytes, only their count, which is enough to compare a written constant's length with
// what was read.
class Discard : public kinetra::ByteWriter
{
public:
    void Write(const void* source, std::size_t size) override { written += size; }
    // Padding counts as written: 5 bytes so far become 8, while 8 stay 8.
    void Align() override { written = (written + 3) & ~std::size_t(3); }
    std::size_t written = 0;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Heap heap;
    {
        kinetra::memory::ChainedAllocator chain(4096, heap);
        // The reserve grows with the input: 1000 bytes of data reserve 4000.
        chain.Reserve(size * 4);
        kinetra::MemoryByteReader reader(data, size);
        std::string error;
        if (kinetra::ControllerConstant* constant = kinetra::ReadControllerConstant(reader, chain, error))
        {
            Discard writer;
            kinetra::WriteControllerConstant(writer, constant);
            // Writing must produce as many bytes as reading consumed. Bytes left after the
            // constant are allowed: with 100 bytes of input and 8 remaining, 92 must be written.
            if (writer.written != size - reader.Remaining())
                std::abort();
            // The records are sized from the constant (clips per motion set and state): keep the
            // run within the fuzzer's memory limit.
            std::uint64_t slots = 0;
            // A machine with 3 states and 2 motion sets adds (3 + 2) * (2 + 1) = 15 slots.
            for (std::uint32_t m = 0; m < constant->m_StateMachineCount; ++m)
            {
                const kinetra::StateMachineConstant& machine = kinetra::RecordAt(constant->m_StateMachineArray, m);
                slots += static_cast<std::uint64_t>(machine.m_StateConstantCount + 2) * (machine.m_MotionSetCount + 1);
            }
            // Checked before either record is created. Returning here also skips the avatar pass
            // for this input.
            if (slots * kinetra::GetClipCapacity(*constant) > 1000000)
                return 0;
            kinetra::ControllerMemory* memory = kinetra::CreateControllerMemory(*constant, heap);
            kinetra::ControllerWorkspace* workspace = kinetra::CreateControllerWorkspace(*constant, heap);
            for (int frame = 0; frame < 8 && memory != nullptr && workspace != nullptr; ++frame)
            {
                // The modulo needs a count above zero. With 3 bools, frames 0, 3 and 6 set the
                // first to false, true and false, so conditions on it can flip during the run.
                if (memory->m_Values->m_BoolCount != 0)
                    memory->m_Values->m_BoolValues[frame % memory->m_Values->m_BoolCount] = (frame & 1) != 0;
                kinetra::UpdateStateMachines(*constant, *memory, *workspace, 0.1f * frame, frame == 5, 0.3f);
            }
            kinetra::DestroyControllerWorkspace(workspace, heap);
            kinetra::DestroyControllerMemory(memory, heap);
        }
    }
    {
        // The avatar pass starts again at the first byte with its own chain and reader, whether or
        // not the controller was refused.
        kinetra::memory::ChainedAllocator chain(4096, heap);
        chain.Reserve(size * 4);
        kinetra::MemoryByteReader reader(data, size);
        std::string error;
        if (kinetra::AvatarConstant* avatar = kinetra::ReadAvatarConstant(reader, chain, error))
        {
            Discard writer;
            kinetra::WriteAvatarConstant(writer, avatar);
            std::vector<std::uint8_t> image;
            kinetra::WriteAvatarImage(*avatar, image);
        }
    }
    return 0;
}
