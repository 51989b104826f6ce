/*
 * Converts a controller constant between its record tree in memory and a byte stream, and checks a
 * constant after it is read. The Read functions descend from controller to layers, state machines,
 * states, transitions and blend trees, allocating as they go, and the Write functions descend in
 * the same field order, so the two sides have to change together. The readers share one context
 * whose ok flag records failure: it is tested before a count is used to allocate or loop, and once
 * more at the end, not after each field. ReadControllerConstant hands out a constant only after
 * ValidateControllerConstant accepts it. The leaf count at the end of the code relies on the child
 * order that this validation enforces.
 */
#include "External/kinetra/constants/ControllerStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kinetra
{
namespace
{
using memory::AllocateArray;
using memory::Construct;

// Minimum stream sizes of the records, which bound the counts read before them.
constexpr std::size_t kLayerStreamSize = 36;
constexpr std::size_t kStateMachineStreamSize = 16;
// A state has four counts, four plain values and three flags padded to one word, so its smallest
// form is 16 + 16 + 4 = 36 bytes, with all its arrays empty. A field added to a reader and its
// writer changes the matching size here.
constexpr std::size_t kStateStreamSize = 36;
constexpr std::size_t kTransitionStreamSize = 28;
constexpr std::size_t kConditionStreamSize = 16;
constexpr std::size_t kTreeStreamSize = 8;
constexpr std::size_t kNodeStreamSize = 60;
constexpr std::size_t kLeafInfoStreamSize = 8;

// Reads count contiguous plain values into a new array.
template <class T>
void ReadPlainArray(StreamReadContext& context, std::uint32_t& count, OffsetPtr<T>& array, std::size_t alignment)
{
    count = context.Count(sizeof(T));
    if (!context.ok || count == 0)
        return;
    T* elements = AllocateArray<T>(context.allocator, count, alignment);
    if (elements == nullptr)
    {
        // The count goes back to 0 so that it never describes an array that was not allocated.
        context.Fail("out of memory");
        count = 0;
        return;
    }
    array.Set(elements);
    // The bytes go straight into the elements, so the memory layout of T is also its stream
    // layout. T has to stay plain data without pointers, and changing its fields changes the
    // format.
    if (!context.reader.Read(elements, sizeof(T) * count))
        context.Fail("the stream ends early");
}

// Flags pass through context.Bool one at a time instead of being copied in bulk like the other
// plain values. The loop does not stop on a failed read; the failure is left in the context for
// the caller.
void ReadBoolArray(StreamReadContext& context, std::uint32_t& count, OffsetPtr<bool>& array)
{
    count = context.Count(1);
    if (context.ok && count != 0)
    {
        bool* elements = AllocateArray<bool>(context.allocator, count, 1);
        if (elements == nullptr)
        {
            context.Fail("out of memory");
            count = 0;
            return;
        }
        array.Set(elements);
        for (std::uint32_t i = 0; i < count; ++i)
            context.Bool(elements[i]);
    }
    // The flags can end off a boundary, and the writer pads at this same point. The step runs for
    // an empty array too, which keeps both sides in step.
    context.Align();
}

// An array of records read one by one by readRecord.
template <class T, class ReadRecord>
void ReadRecordArray(StreamReadContext& context, std::uint32_t& count, OffsetPtr<OffsetPtr<T>>& array,
                     std::size_t minimumSize, ReadRecord readRecord)
{
    // The minimum size lets an impossible count be refused here, before the pointer array is
    // allocated from it.
    count = context.Count(minimumSize);
    if (!context.ok || count == 0)
        return;
    OffsetPtr<T>* pointers = AllocateArray<OffsetPtr<T>>(context.allocator, count, 4);
    if (pointers == nullptr)
    {
        context.Fail("out of memory");
        count = 0;
        return;
    }
    // The pointer array is attached before any record is read, so records built before a failure
    // are reachable from their owner.
    array.Set(pointers);
    for (std::uint32_t i = 0; i < count && context.ok; ++i)
    {
        T* record = Construct<T>(context.allocator, 4);
        if (record == nullptr)
        {
            context.Fail("out of memory");
            break;
        }
        // The record is linked before its fields are read. If reading it fails, it stays in the
        // array partly filled, with defaults in the fields not reached.
        pointers[i].Set(record);
        readRecord(*record);
    }
    // Records never read stay default, so the constant has no null element.
    for (std::uint32_t i = 0; i < count; ++i)
        if (pointers[i].IsNull())
        {
            // The array is cut at the first pointer that was never set. With a count of 5 and a
            // stream that fails inside the third record, pointers 0 to 2 are set and 3 is null, so
            // the count becomes 3.
            count = i;
            break;
        }
}

// Returns the record that the pointer already refers to, or builds and links a new one. Null means
// the allocation failed and the context is marked, so callers just skip the section.
template <class T>
T* ConstructSub(StreamReadContext& context, OffsetPtr<T>& pointer, std::size_t alignment = 4)
{
    if (!pointer.IsNull())
        return pointer.Get();
    T* record = Construct<T>(context.allocator, alignment);
    if (record == nullptr)
    {
        context.Fail("out of memory");
        return nullptr;
    }
    pointer.Set(record);
    return record;
}

// The order of bools, ints, floats and vectors is fixed by the format, and WriteValueArray repeats
// it.
void ReadValueArray(StreamReadContext& context, ValueArray& values)
{
    ReadBoolArray(context, values.m_BoolCount, values.m_BoolValues);
    ReadPlainArray(context, values.m_IntCount, values.m_IntValues, 4);
    ReadPlainArray(context, values.m_FloatCount, values.m_FloatValues, 4);
    // Vectors are placed on 16-byte boundaries in memory, unlike the 4 used for the other numbers.
    // This concerns only the allocation and adds no padding to the stream here.
    ReadPlainArray(context, values.m_VectorCount, values.m_VectorValues, 16);
}

void ReadSkeletonMask(StreamReadContext& context, SkeletonMask& mask)
{
    ReadPlainArray(context, mask.m_Count, mask.m_Data, 4);
}

// Smallest form: eight plain values and counts of four bytes, then two flags padded to four, which
// gives the 36 bytes of kLayerStreamSize.
void ReadLayer(StreamReadContext& context, HumanLayerConstant& layer)
{
    context.Value(layer.m_StateMachineIndex);
    context.Value(layer.m_StateMachineMotionSetIndex);
    context.Value(layer.m_BodyMask.word0);
    context.Value(layer.m_BodyMask.word1);
    // The stream has no marker for a missing mask, only its element count. A mask record is
    // therefore built even for a count of 0, and a null mask that was written comes back as an
    // empty one.
    if (SkeletonMask* mask = ConstructSub(context, layer.m_SkeletonMask))
        ReadSkeletonMask(context, *mask);
    context.Value(layer.m_Binding);
    context.Value(layer.m_LayerBlendingMode);
    context.Value(layer.m_DefaultWeight);
    context.Bool(layer.m_IKPass);
    context.Bool(layer.m_SyncedLayerAffectsTiming);
    context.Align();
}

void ReadCondition(StreamReadContext& context, ConditionConstant& condition)
{
    context.Value(condition.m_ConditionMode);
    context.Value(condition.m_EventID);
    context.Value(condition.m_EventThreshold);
    context.Value(condition.m_ExitTime);
}

void ReadTransition(StreamReadContext& context, TransitionConstant& transition)
{
    // The conditions come first, before the transition's own fields, and each is four plain
    // values, hence the 16-byte bound.
    ReadRecordArray(context, transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                    kConditionStreamSize, [&](ConditionConstant& condition) { ReadCondition(context, condition); });
    context.Value(transition.m_DestinationState);
    context.Value(transition.m_ID);
    context.Value(transition.m_UserID);
    context.Value(transition.m_TransitionDuration);
    context.Value(transition.m_TransitionOffset);
    context.Bool(transition.m_Atomic);
    context.Align();
}

// Both blend sections are present in the stream for each node, whatever its blend type, with zero
// counts where they don't apply. They must be read unconditionally, or the fields after them would
// be taken from the wrong place.
void ReadNode(StreamReadContext& context, BlendTreeNodeConstant& node)
{
    context.Value(node.m_BlendType);
    context.Value(node.m_BlendEventID);
    context.Value(node.m_BlendEventYID);
    ReadPlainArray(context, node.m_ChildCount, node.m_ChildIndices, 4);
    // The number of thresholds is read separately from the number of children. Nothing here
    // compares the two; ValidateTree does so later.
    if (Blend1dDataConstant* data = ConstructSub(context, node.m_Blend1dData))
        ReadPlainArray(context, data->m_ChildCount, data->m_ChildThresholdArray, 4);
    if (Blend2dDataConstant* data = ConstructSub(context, node.m_Blend2dData))
    {
        ReadPlainArray(context, data->m_ChildPositionCount, data->m_ChildPositionArray, 4);
        ReadPlainArray(context, data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray, 4);
        ReadPlainArray(context, data->m_ChildPairVectorCount, data->m_ChildPairVectorArray, 4);
        ReadPlainArray(context, data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray, 4);
        // A neighbour list takes at least the four bytes of its own count, which is what bounds
        // the number of lists.
        data->m_ChildNeighborListCount = context.Count(4);
        if (context.ok && data->m_ChildNeighborListCount != 0)
        {
            MotionNeighborList* lists = AllocateArray<MotionNeighborList>(context.allocator, data->m_ChildNeighborListCount, 4);
            if (lists == nullptr)
            {
                context.Fail("out of memory");
                data->m_ChildNeighborListCount = 0;
            }
            else
            {
                // The lists are stored by value, not through a pointer each as in ReadRecordArray.
                // Lists not reached after a failure keep the state the allocation gave them.
                data->m_ChildNeighborListArray.Set(lists);
                for (std::uint32_t i = 0; i < data->m_ChildNeighborListCount && context.ok; ++i)
                    ReadPlainArray(context, lists[i].m_Count, lists[i].m_NeighborArray, 4);
            }
        }
    }
    context.Value(node.m_ClipID);
    context.Value(node.m_Duration);
    context.Value(node.m_CycleOffset);
    context.Bool(node.m_Mirror);
    context.Align();
}

// The smallest tree is two zero counts, one for the nodes and one for the parameter table, which
// makes the 8 bytes of kTreeStreamSize.
void ReadTree(StreamReadContext& context, BlendTreeConstant& tree)
{
    ReadRecordArray(context, tree.m_NodeCount, tree.m_NodeArray, kNodeStreamSize,
                    [&](BlendTreeNodeConstant& node) { ReadNode(context, node); });
    if (ValueArrayConstant* events = ConstructSub(context, tree.m_BlendEventArrayConstant))
        ReadValueArrayConstant(context, *events);
}

// Reads the state's transitions, then two parallel arrays with one entry per motion set, then its
// blend trees and plain fields. The tree indices arrive before the trees they refer to, so their
// range can be checked only after the whole state is read.
void ReadState(StreamReadContext& context, StateConstant& state)
{
    ReadRecordArray(context, state.m_TransitionConstantCount, state.m_TransitionConstantArray, kTransitionStreamSize,
                    [&](TransitionConstant& transition) { ReadTransition(context, transition); });
    // The count goes into a local first, because m_MotionSetCount describes both the index array
    // and the leaf array and may be set only once both counts are known.
    std::uint32_t indexCount = 0;
    ReadPlainArray(context, indexCount, state.m_BlendTreeConstantIndexArray, 4);
    std::uint32_t leafInfoCount = context.Count(kLeafInfoStreamSize);
    // The stream carries the count twice, once per array. With 2 indices and 1 leaf record, a loop
    // over the motion sets would run past the leaf array, so unequal counts fail the read.
    if (context.ok && leafInfoCount != indexCount)
        context.Fail("a state whose two motion-set counts differ");
    state.m_MotionSetCount = indexCount;
    if (context.ok && leafInfoCount != 0)
    {
        LeafInfoConstant* leaves = AllocateArray<LeafInfoConstant>(context.allocator, leafInfoCount, 4);
        if (leaves == nullptr)
            context.Fail("out of memory");
        else
        {
            state.m_LeafInfoArray.Set(leaves);
            for (std::uint32_t i = 0; i < leafInfoCount && context.ok; ++i)
            {
                ReadPlainArray(context, leaves[i].m_Count, leaves[i].m_IDArray, 4);
                // The offset follows the variable-length ID list, so the entries differ in size
                // and cannot be read as one block.
                context.Value(leaves[i].m_IndexOffset);
            }
        }
    }
    // After a failure either array may be absent or incomplete, so the shared count is cleared to
    // keep it from promising entries in both.
    if (!context.ok)
        state.m_MotionSetCount = 0;
    ReadRecordArray(context, state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, kTreeStreamSize,
                    [&](BlendTreeConstant& tree) { ReadTree(context, tree); });
    context.Value(state.m_ID);
    context.Value(state.m_TagID);
    context.Value(state.m_Speed);
    context.Value(state.m_CycleOffset);
    context.Bool(state.m_IKOnFeet);
    context.Bool(state.m_Loop);
    context.Bool(state.m_Mirror);
    context.Align();
}

// States come before the any-state transitions, and the transitions use the same record format as
// those inside a state.
void ReadStateMachine(StreamReadContext& context, StateMachineConstant& machine)
{
    ReadRecordArray(context, machine.m_StateConstantCount, machine.m_StateConstantArray, kStateStreamSize,
                    [&](StateConstant& state) { ReadState(context, state); });
    ReadRecordArray(context, machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray,
                    kTransitionStreamSize, [&](TransitionConstant& transition) { ReadTransition(context, transition); });
    context.Value(machine.m_DefaultState);
    context.Value(machine.m_MotionSetCount);
}

// Writing.
template <class T>
void WritePlainArray(StreamWriteContext& context, std::uint32_t count, const OffsetPtr<T>& array)
{
    context.Count(count);
    // An empty array may have no storage behind its pointer, so Get is called only when there is
    // something to write.
    if (count != 0)
        context.writer.Write(array.Get(), sizeof(T) * count);
}

// Writes the count and then one record per element. A null element reaches the callback as null,
// and the callback must still write a full record of defaults, since the count already written
// includes it.
template <class T, class WriteRecord>
void WriteRecordArray(StreamWriteContext& context, std::uint32_t count, const OffsetPtr<OffsetPtr<T>>& array,
                      WriteRecord writeRecord)
{
    context.Count(count);
    for (std::uint32_t i = 0; i < count; ++i)
        writeRecord(array[i].GetOrNull());
}

// A null table is written as four zero counts, the same bytes as an empty one.
void WriteValueArray(StreamWriteContext& context, const ValueArray* values)
{
    const ValueArray empty;
    const ValueArray& v = values != nullptr ? *values : empty;
    context.Count(v.m_BoolCount);
    // The flag is read as a byte and only its lowest bit counts, because loading a bool whose byte
    // is neither 0 nor 1 is undefined. A byte of 3 is written as true and a byte of 2 as false.
    for (std::uint32_t i = 0; i < v.m_BoolCount; ++i)
        context.Bool((*reinterpret_cast<const std::uint8_t*>(v.m_BoolValues.Get() + i) & 1) != 0);
    // Matches the Align at the end of ReadBoolArray and is likewise done when there are no flags.
    context.Align();
    WritePlainArray(context, v.m_IntCount, v.m_IntValues);
    WritePlainArray(context, v.m_FloatCount, v.m_FloatValues);
    WritePlainArray(context, v.m_VectorCount, v.m_VectorValues);
}

// Field order must stay that of ReadLayer. A null layer is written from a default-constructed one,
// so it takes the same fields as a real layer.
void WriteLayer(StreamWriteContext& context, const HumanLayerConstant* layerOrNull)
{
    const HumanLayerConstant defaults;
    const HumanLayerConstant& layer = layerOrNull != nullptr ? *layerOrNull : defaults;
    context.Value(layer.m_StateMachineIndex);
    context.Value(layer.m_StateMachineMotionSetIndex);
    context.Value(layer.m_BodyMask.word0);
    context.Value(layer.m_BodyMask.word1);
    // Only the element count shows whether there is a mask, so a missing mask and one with no
    // elements produce the same bytes.
    const SkeletonMask* mask = layer.m_SkeletonMask.GetOrNull();
    if (mask != nullptr)
        WritePlainArray(context, mask->m_Count, mask->m_Data);
    else
        context.Count(0);
    context.Value(layer.m_Binding);
    context.Value(layer.m_LayerBlendingMode);
    context.Value(layer.m_DefaultWeight);
    context.Bool(layer.m_IKPass);
    context.Bool(layer.m_SyncedLayerAffectsTiming);
    context.Align();
}

// Mirrors ReadTransition: conditions first, then the plain fields, then the padded flag. A null
// transition or a null condition is replaced by its defaults.
void WriteTransition(StreamWriteContext& context, const TransitionConstant* transitionOrNull)
{
    const TransitionConstant defaults;
    const TransitionConstant& transition = transitionOrNull != nullptr ? *transitionOrNull : defaults;
    WriteRecordArray(context, transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                     [&](const ConditionConstant* conditionOrNull) {
                         const ConditionConstant condition = conditionOrNull != nullptr ? *conditionOrNull : ConditionConstant{};
                         context.Value(condition.m_ConditionMode);
                         context.Value(condition.m_EventID);
                         context.Value(condition.m_EventThreshold);
                         context.Value(condition.m_ExitTime);
                     });
    context.Value(transition.m_DestinationState);
    context.Value(transition.m_ID);
    context.Value(transition.m_UserID);
    context.Value(transition.m_TransitionDuration);
    context.Value(transition.m_TransitionOffset);
    context.Bool(transition.m_Atomic);
    context.Align();
}

// Writes the 1D and the 2D section for each node, as ReadNode expects, even when the node has
// neither.
void WriteNode(StreamWriteContext& context, const BlendTreeNodeConstant* nodeOrNull)
{
    const BlendTreeNodeConstant defaults;
    const BlendTreeNodeConstant& node = nodeOrNull != nullptr ? *nodeOrNull : defaults;
    context.Value(node.m_BlendType);
    context.Value(node.m_BlendEventID);
    context.Value(node.m_BlendEventYID);
    WritePlainArray(context, node.m_ChildCount, node.m_ChildIndices);
    const Blend1dDataConstant empty1d;
    const Blend1dDataConstant* data1d = node.m_Blend1dData.IsNull() ? &empty1d : node.m_Blend1dData.Get();
    WritePlainArray(context, data1d->m_ChildCount, data1d->m_ChildThresholdArray);
    const Blend2dDataConstant empty2d;
    const Blend2dDataConstant* data2d = node.m_Blend2dData.IsNull() ? &empty2d : node.m_Blend2dData.Get();
    WritePlainArray(context, data2d->m_ChildPositionCount, data2d->m_ChildPositionArray);
    WritePlainArray(context, data2d->m_ChildMagnitudeCount, data2d->m_ChildMagnitudeArray);
    WritePlainArray(context, data2d->m_ChildPairVectorCount, data2d->m_ChildPairVectorArray);
    WritePlainArray(context, data2d->m_ChildPairAvgMagInvCount, data2d->m_ChildPairAvgMagInvArray);
    // Each list is written with its own count, so this number is that of the lists and not of the
    // indices in them.
    context.Count(data2d->m_ChildNeighborListCount);
    for (std::uint32_t i = 0; i < data2d->m_ChildNeighborListCount; ++i)
    {
        const MotionNeighborList& list = data2d->m_ChildNeighborListArray[i];
        WritePlainArray(context, list.m_Count, list.m_NeighborArray);
    }
    context.Value(node.m_ClipID);
    context.Value(node.m_Duration);
    context.Value(node.m_CycleOffset);
    context.Bool(node.m_Mirror);
    context.Align();
}

// The motion set count goes out twice, ahead of the tree indices and ahead of the leaf records,
// and ReadState rejects the state if the two ever differ.
void WriteState(StreamWriteContext& context, const StateConstant* stateOrNull)
{
    const StateConstant defaults;
    const StateConstant& state = stateOrNull != nullptr ? *stateOrNull : defaults;
    WriteRecordArray(context, state.m_TransitionConstantCount, state.m_TransitionConstantArray,
                     [&](const TransitionConstant* transition) { WriteTransition(context, transition); });
    WritePlainArray(context, state.m_MotionSetCount, state.m_BlendTreeConstantIndexArray);
    context.Count(state.m_MotionSetCount);
    for (std::uint32_t i = 0; i < state.m_MotionSetCount; ++i)
    {
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[i];
        WritePlainArray(context, leaves.m_Count, leaves.m_IDArray);
        context.Value(leaves.m_IndexOffset);
    }
    WriteRecordArray(context, state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray,
                     [&](const BlendTreeConstant* treeOrNull) {
                         const BlendTreeConstant emptyTree;
                         const BlendTreeConstant& tree = treeOrNull != nullptr ? *treeOrNull : emptyTree;
                         WriteRecordArray(context, tree.m_NodeCount, tree.m_NodeArray,
                                          [&](const BlendTreeNodeConstant* node) { WriteNode(context, node); });
                         // A tree without a parameter table still needs its zero count here, which
                         // WriteValueArrayConstant writes for null.
                         WriteValueArrayConstant(context, tree.m_BlendEventArrayConstant.GetOrNull());
                     });
    context.Value(state.m_ID);
    context.Value(state.m_TagID);
    context.Value(state.m_Speed);
    context.Value(state.m_CycleOffset);
    context.Bool(state.m_IKOnFeet);
    context.Bool(state.m_Loop);
    context.Bool(state.m_Mirror);
    context.Align();
}

// Mirrors ReadStateMachine. A null machine is written from the defaults of StateMachineConstant.
void WriteStateMachine(StreamWriteContext& context, const StateMachineConstant* machineOrNull)
{
    const StateMachineConstant defaults;
    const StateMachineConstant& machine = machineOrNull != nullptr ? *machineOrNull : defaults;
    WriteRecordArray(context, machine.m_StateConstantCount, machine.m_StateConstantArray,
                     [&](const StateConstant* state) { WriteState(context, state); });
    WriteRecordArray(context, machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray,
                     [&](const TransitionConstant* transition) { WriteTransition(context, transition); });
    context.Value(machine.m_DefaultState);
    context.Value(machine.m_MotionSetCount);
}

// Validation.
struct Validator
{
    std::string& error;
    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }
};

// A missing table passes, since it has no values that could be wrong. The text in what becomes the
// start of the error message.
bool ValidateValueConstant(const ValueArrayConstant* constant, const char* what, std::string& error)
{
    if (constant != nullptr && !ValueSlotsAreConsistent(*constant))
    {
        error = std::string(what) + " has a value outside its slots";
        return false;
    }
    return true;
}

// Checks the parameter table, then the links between nodes, then the blend tables of the nodes
// that have children. ChildWeightsOfNode's helpers index those tables by child number without
// checking again, so a table added there needs its size checked here.
bool ValidateTree(const BlendTreeConstant& tree, std::string& error)
{
    if (!ValidateValueConstant(tree.m_BlendEventArrayConstant.GetOrNull(), "a blend tree's parameter table", error))
        return false;
    // A node shared by two parents would count its leaves once per path: a few dozen nodes
    // could then claim billions of leaves, and the clip records are sized by that count.
    std::vector<bool> hasParent(tree.m_NodeCount, false);
    for (std::uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = RecordAt(tree.m_NodeArray, i);
        const std::uint32_t n = node.m_ChildCount;
        for (std::uint32_t c = 0; c < n; ++c)
        {
            // Children after their parent keep every walk over the nodes a single forward pass.
            const std::uint32_t child = node.m_ChildIndices[c];
            // The first child must come after node i and each later child after the one before it.
            // For node 2 the list 3, 5 passes, 5, 3 fails because 3 is not above 5, and 2, 4 fails
            // because a node cannot be its own child.
            const std::uint32_t after = c == 0 ? i : node.m_ChildIndices[c - 1];
            if (child <= after || child >= tree.m_NodeCount)
                return (error = "a blend tree node's child index is out of order or out of range", false);
            // Ascending order rules out repeats within one node, so a mark found here was set by a
            // different parent.
            if (hasParent[child])
                return (error = "a blend tree node is the child of two nodes", false);
            hasParent[child] = true;
        }
        // A node without children is never blended, so its blend type and tables are not looked
        // at.
        if (n == 0)
            continue;
        if (node.m_BlendType == kBlend1D)
        {
            const Blend1dDataConstant* data = node.m_Blend1dData.GetOrNull();
            if (data == nullptr || data->m_ChildCount != n)
                return (error = "a 1D blend node's thresholds do not match its children", false);
        }
        else if (node.m_BlendType <= kBlendFreeformCartesian2D)
        {
            const Blend2dDataConstant* data = node.m_Blend2dData.GetOrNull();
            if (data == nullptr || data->m_ChildPositionCount != n)
                return (error = "a 2D blend node's positions do not match its children", false);
            // The simple directional blend uses only the positions, so its other tables may be
            // empty. The freeform blends need all of them.
            if (node.m_BlendType != kBlendSimpleDirectional2D)
            {
                // The pair tables hold one entry for each ordered pair of children, read as n * j
                // + i. The product is taken in 64 bits: for 65536 children a 32-bit product would
                // wrap to 0 and empty tables would seem to match.
                const std::uint64_t pairs = static_cast<std::uint64_t>(n) * n;
                if (data->m_ChildMagnitudeCount != n || data->m_ChildPairVectorCount != pairs ||
                    data->m_ChildPairAvgMagInvCount != pairs || data->m_ChildNeighborListCount != n)
                    return (error = "a freeform 2D blend node's tables do not match its children", false);
                for (std::uint32_t c = 0; c < n; ++c)
                {
                    const MotionNeighborList& list = data->m_ChildNeighborListArray[c];
                    // A neighbour index picks a row of the pair tables, so an index of n or more
                    // would read past their end. The lists themselves may have any length.
                    for (std::uint32_t k = 0; k < list.m_Count; ++k)
                        if (list.m_NeighborArray[k] >= n)
                            return (error = "a 2D blend node's neighbour index is out of range", false);
                }
            }
        }
    }
    return true;
}

// Used for a state's own transitions and for the any-state ones. With no states, no destination is
// in range, so a machine without states may not have transitions either.
bool ValidateTransition(const TransitionConstant& transition, std::uint32_t stateCount, std::string& error)
{
    if (transition.m_DestinationState >= stateCount)
        return (error = "a transition's destination state is out of range", false);
    return true;
}
}

void ReadValueArrayConstant(StreamReadContext& context, ValueArrayConstant& constant)
{
    ReadPlainArray(context, constant.m_Count, constant.m_ValueArray, 4);
}

// Null and an empty table both become a single zero count.
void WriteValueArrayConstant(StreamWriteContext& context, const ValueArrayConstant* constant)
{
    if (constant == nullptr)
        context.Count(0);
    else
        WritePlainArray(context, constant->m_Count, constant->m_ValueArray);
}

// Reads the layers, the state machines, the parameter table and the default values, in that order.
// Layers refer to machines that are read after them, so indices are checked only once everything
// is loaded.
ControllerConstant* ReadControllerConstant(ByteReader& reader, memory::Allocator& allocator, std::string& error)
{
    StreamReadContext context(reader, allocator);
    ControllerConstant* constant = Construct<ControllerConstant>(allocator, 4);
    if (constant == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    ReadRecordArray(context, constant->m_LayerCount, constant->m_HumanLayerArray, kLayerStreamSize,
                    [&](HumanLayerConstant& layer) { ReadLayer(context, layer); });
    ReadRecordArray(context, constant->m_StateMachineCount, constant->m_StateMachineArray, kStateMachineStreamSize,
                    [&](StateMachineConstant& machine) { ReadStateMachine(context, machine); });
    if (ValueArrayConstant* values = ConstructSub(context, constant->m_Values))
        ReadValueArrayConstant(context, *values);
    if (ValueArray* defaults = ConstructSub(context, constant->m_DefaultValues))
        ReadValueArray(context, *defaults);
    // This test must come before validation, because a failed read can leave counts and arrays
    // that don't belong together, and the validator indexes arrays by those counts.
    if (!context.ok)
    {
        error = context.error;
        return nullptr;
    }
    if (!ValidateControllerConstant(*constant, error))
        return nullptr;
    return constant;
}

void WriteControllerConstant(ByteWriter& writer, const ControllerConstant* constantOrNull)
{
    StreamWriteContext context(writer);
    const ControllerConstant empty;
    const ControllerConstant& constant = constantOrNull != nullptr ? *constantOrNull : empty;
    WriteRecordArray(context, constant.m_LayerCount, constant.m_HumanLayerArray,
                     [&](const HumanLayerConstant* layer) { WriteLayer(context, layer); });
    WriteRecordArray(context, constant.m_StateMachineCount, constant.m_StateMachineArray,
                     [&](const StateMachineConstant* machine) { WriteStateMachine(context, machine); });
    WriteValueArrayConstant(context, constant.m_Values.GetOrNull());
    WriteValueArray(context, constant.m_DefaultValues.GetOrNull());
}

// Works from the outside in: the parameter table, the layers against their machines, then each
// machine with its states, transitions and trees. It stops at the first problem and describes it
// in error, which is left alone on success.
bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error)
{
    if (!ValidateValueConstant(constant.m_Values.GetOrNull(), "the parameter table", error))
        return false;
    for (std::uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const HumanLayerConstant& layer = RecordAt(constant.m_HumanLayerArray, l);
        if (layer.m_StateMachineIndex >= constant.m_StateMachineCount)
            return (error = "layer " + std::to_string(l) + "'s state machine index is out of range", false);
        // The lookup depends on the range check just above. The motion set index is then tested
        // against this machine, since each machine has its own number of sets.
        const StateMachineConstant& machine = RecordAt(constant.m_StateMachineArray, layer.m_StateMachineIndex);
        if (layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return (error = "layer " + std::to_string(l) + "'s motion set index is out of range", false);
    }
    for (std::uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = RecordAt(constant.m_StateMachineArray, m);
        const std::uint32_t stateCount = machine.m_StateConstantCount;
        // Each motion set is a layer's (the machine's own layer and those synced to it); a machine
        // without states has no state to bound the count by.
        if (machine.m_MotionSetCount > std::max<std::uint32_t>(1, constant.m_LayerCount))
            return (error = "a state machine has more motion sets than the controller has layers", false);
        // A machine without states has nothing for its default state to refer to, so its value is
        // ignored.
        if (stateCount != 0 && machine.m_DefaultState >= stateCount)
            return (error = "a state machine's default state is out of range", false);
        for (std::uint32_t a = 0; a < machine.m_AnyStateTransitionConstantCount; ++a)
            if (!ValidateTransition(RecordAt(machine.m_AnyStateTransitionConstantArray, a), stateCount, error))
                return false;
        for (std::uint32_t s = 0; s < stateCount; ++s)
        {
            const StateConstant& state = RecordAt(machine.m_StateConstantArray, s);
            // A layer's motion set index is checked only against the machine, yet it selects an
            // entry in the arrays of a state. Equal counts make that one check hold for all of the
            // machine's states.
            if (state.m_MotionSetCount != machine.m_MotionSetCount)
                return (error = "a state's motion sets differ from its state machine's", false);
            for (std::uint32_t t = 0; t < state.m_TransitionConstantCount; ++t)
                if (!ValidateTransition(RecordAt(state.m_TransitionConstantArray, t), stateCount, error))
                    return false;
            for (std::uint32_t k = 0; k < state.m_MotionSetCount; ++k)
            {
                const std::int32_t tree = state.m_BlendTreeConstantIndexArray[k];
                // An index of -1 is allowed and stands for no tree. With 2 trees the accepted
                // values are -1, 0 and 1. The count is cast to signed because comparing -1 with an
                // unsigned count would turn it into a huge number.
                if (tree < -1 || tree >= static_cast<std::int32_t>(state.m_BlendTreeConstantCount))
                    return (error = "a state's blend tree index is out of range", false);
            }
            for (std::uint32_t b = 0; b < state.m_BlendTreeConstantCount; ++b)
                if (!ValidateTree(RecordAt(state.m_BlendTreeConstantArray, b), error))
                    return false;
        }
    }
    return true;
}

// Gives an upper bound on the leaves that can have weight at the same time, not the number of clip
// nodes. An empty tree gives 0.
std::uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree)
{
    const std::uint32_t n = tree.m_NodeCount;
    if (n == 0)
        return 0;
    // Children follow their parents, so one backward pass has every child's count ready.
    std::vector<std::uint32_t> counts(n, 0);
    // The decrement inside the condition makes i run from n - 1 down to 0 without the unsigned
    // index wrapping.
    for (std::uint32_t i = n; i-- > 0;)
    {
        const BlendTreeNodeConstant& node = RecordAt(tree.m_NodeArray, i);
        std::uint32_t count = node.m_ClipID != kNoClipID ? 1 : 0;
        std::uint32_t previous = 0;
        for (std::uint32_t c = 0; c < node.m_ChildCount; ++c)
        {
            const std::uint32_t child = node.m_ChildIndices[c];
            // A child that does not come after its parent, or lies outside the tree, counts as 0.
            // Its entry would be unfinished or out of bounds, as can happen with a tree that was
            // not validated.
            const std::uint32_t childCount = child > i && child < n ? counts[child] : 0;
            // A 1D blend gives weight to at most two neighbouring children, so the largest sum of
            // an adjacent pair is enough. Child counts 1, 2 and 3 give max(1, 1 + 2, 2 + 3) = 5,
            // where the other blend types add up all three to 6.
            if (node.m_BlendType != kBlend1D)
                count += childCount;
            else if (previous + childCount > count)
                count = previous + childCount;
            previous = childCount;
        }
        counts[i] = count;
    }
    // Node 0 is the root, where evaluation starts, so its count covers the whole tree.
    return counts[0];
}
}
