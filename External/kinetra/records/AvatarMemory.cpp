/*
 * Saves an animator's lasting state as one run of bytes and puts such a run back into a caller's
 * block. Writing goes depth first: each helper copies a record into the image, links the pointer
 * that led to it, then does the same for the arrays and records below it. Places in the image are
 * kept as offsets, because a growing vector may move its storage. Placing is a single copy with no
 * pointer fixing, since the links are OffsetPtr values that stay valid when the whole block moves.
 */
#include "External/kinetra/records/AvatarMemory.h"

#include <cstring>

#include "External/kinetra/memory/BlobImageWriter.h"
#include "External/kinetra/memory/InPlaceAllocator.h"
#include "External/kinetra/records/ControllerMemory.h"

namespace kinetra
{
namespace
{
using memory::BlobImageWriter;

// pointerAt is the place in the image of the link to fill, and pointer is its counterpart in the
// live memory. A null source is written as an explicit null link.
void WriteStateMachine(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<StateMachineMemory>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    const StateMachineMemory& machine = *pointer.Get();
    const std::size_t at = writer.CopyRecord(machine);
    writer.Link(pointerAt, at, false);
    writer.LinkArray(at, machine, machine.m_MotionSetAutoWeightArray, machine.m_MotionSetCount);
    // The copied array holds OffsetPtr entries that still describe the live layout, so the loop
    // below links every entry again, to the copy of its own state. Entry s lies at statesAt + s *
    // sizeof(OffsetPtr<StateMemory>).
    const std::size_t statesAt = writer.LinkArray(at, machine, machine.m_StateMemoryArray, machine.m_StateMemoryCount);
    if (machine.m_StateMemoryArray.IsNull())
        return;
    for (std::uint32_t s = 0; s < machine.m_StateMemoryCount; ++s)
    {
        const OffsetPtr<StateMemory>& state = machine.m_StateMemoryArray[s];
        const std::size_t statePointerAt = statesAt + s * sizeof(OffsetPtr<StateMemory>);
        if (state.IsNull())
            writer.Link(statePointerAt, 0, true);
        else
            writer.Link(statePointerAt, writer.CopyRecord(*state.Get()), false);
    }
}

// Serves both the controller's current values and the values saved per layer. The typed arrays are
// linked relative to the copied record, so that record has to be in the image first.
void WriteValues(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<ValueArray>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    const ValueArray& values = *pointer.Get();
    const std::size_t at = writer.CopyRecord(values);
    writer.Link(pointerAt, at, false);
    writer.LinkArray(at, values, values.m_BoolValues, values.m_BoolCount);
    writer.LinkArray(at, values, values.m_IntValues, values.m_IntCount);
    writer.LinkArray(at, values, values.m_FloatValues, values.m_FloatCount);
    writer.LinkArray(at, values, values.m_VectorValues, values.m_VectorCount);
}

void WriteController(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<ControllerMemory>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    const ControllerMemory& controller = *pointer.Get();
    const std::size_t at = writer.CopyRecord(controller);
    writer.Link(pointerAt, at, false);
    const std::size_t machinesAt =
        writer.LinkArray(at, controller, controller.m_StateMachineMemory, controller.m_StateMachineCount);
    // The null test sits in the loop condition because CreateControllerMemory keeps the machine
    // count even when the array itself was refused.
    for (std::uint32_t m = 0; !controller.m_StateMachineMemory.IsNull() && m < controller.m_StateMachineCount; ++m)
        WriteStateMachine(writer, machinesAt + m * sizeof(OffsetPtr<StateMachineMemory>), controller.m_StateMachineMemory[m]);
    const std::size_t savedAt = writer.LinkArray(at, controller, controller.m_InteruptedTransitionsBlendingStateArray,
                                                 controller.m_HumanLayerCount);
    for (std::uint32_t l = 0; !controller.m_InteruptedTransitionsBlendingStateArray.IsNull() && l < controller.m_HumanLayerCount; ++l)
    {
        const BlendingState& state = controller.m_InteruptedTransitionsBlendingStateArray[l];
        const std::size_t stateAt = savedAt + l * sizeof(BlendingState);
        // state is the live element and stateAt the place of its copy. FieldAt carries a field's
        // position from the one to the other, so both must belong to the same layer l.
        const std::size_t poseAt = BlobImageWriter::FieldAt(stateAt, state, state.m_SkeletonPose);
        if (state.m_SkeletonPose.IsNull())
            writer.Link(poseAt, 0, true);
        else
        {
            const SkeletonPose& pose = *state.m_SkeletonPose.Get();
            const std::size_t copiedAt = writer.CopyRecord(pose);
            writer.Link(poseAt, copiedAt, false);
            writer.LinkArray(copiedAt, pose, pose.m_X, pose.m_Count);
        }
        const std::size_t humanAt = BlobImageWriter::FieldAt(stateAt, state, state.m_Pose);
        if (state.m_Pose.IsNull())
            writer.Link(humanAt, 0, true);
        else
            writer.Link(humanAt, writer.CopyRecord(*state.m_Pose.Get()), false);
        writer.LinkArray(stateAt, state, state.m_SkeletonPoseMask, state.m_SkeletonPoseMaskCount);
        WriteValues(writer, BlobImageWriter::FieldAt(stateAt, state, state.m_AdditionalValue), state.m_AdditionalValue);
        // The length is m_AdditionalCount, the number of entries CreateControllerMemory allocates
        // for each layer, and not the state's own m_AdditionalValueCount, which starts at 0.
        writer.LinkArray(stateAt, state, state.m_AdditionalValueIndexArray, controller.m_AdditionalCount);
    }
    writer.LinkArray(at, controller, controller.m_LayerWeights, controller.m_HumanLayerCount);
    writer.LinkArray(at, controller, controller.m_IsAdditionalArray, controller.m_AdditionalCount);
    WriteValues(writer, BlobImageWriter::FieldAt(at, controller, controller.m_Values), controller.m_Values);
}
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    return memory::Construct<AvatarMemory>(allocator, alignof(AvatarMemory));
}

// Gives back the record alone; the controller memory it points at is not destroyed here and needs
// its own release.
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    memory::Free(allocator, memory);
}

void WriteAvatarMemoryImage(const AvatarMemory& memory, std::vector<std::uint8_t>& image)
{
    // The AvatarMemory record must land at offset 0, because PlaceAvatarMemoryImage casts the
    // start of the copied bytes to that type.
    image.clear();
    BlobImageWriter writer(image);
    const std::size_t at = writer.CopyRecord(memory);
    WriteController(writer, BlobImageWriter::FieldAt(at, memory, memory.m_ControllerMemory), memory.m_ControllerMemory);
    // Whole records: a block copied from the image is as long as the record it starts with.
    writer.Reserve(0, alignof(AvatarMemory));
}

AvatarMemory* PlaceAvatarMemoryImage(const std::uint8_t* image, std::size_t size, void* block, std::size_t blockSize)
{
    // An image shorter than the record cannot hold one. Blocks above UINT32_MAX are refused
    // because the cast below would cut their size: 0x100000010 would turn into 16.
    if (size < sizeof(AvatarMemory) || block == nullptr || blockSize > UINT32_MAX)
        return nullptr;
    memory::InPlaceAllocator place(block, static_cast<std::uint32_t>(blockSize));
    void* at = place.Allocate(size, alignof(AvatarMemory));
    if (at == nullptr)
        return nullptr;
    std::memcpy(at, image, size);
    return static_cast<AvatarMemory*>(at);
}
}
