/*
 * Spells out the type-tree nodes of two kinetra constants by hand. A helper class turns nested
 * callbacks into nested nodes: a composite call opens a node, runs the callback for its children
 * and closes the node, so the order of the calls is the order of the tree. Free functions hold the
 * parts that the two public functions assemble. Nothing is derived from the structures themselves,
 * so a change to a constant's stream needs the same change here in name, type, order and
 * alignment.
 */
#include "Runtime/Animation/KinetraTransfer.h"

#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
// Builds the nodes of a record layout; fields have no address in the object (the constant lives
// in the asset's allocator).
class Describer
{
public:
    explicit Describer(TypeTreeTransfer& transfer) : m_Transfer(transfer) {}

    // Emits a leaf node. T decides which basic type is transferred while the type string is only
    // the name recorded in the tree, so the two have to be kept in step by the caller.
    template <class T>
    void Basic(const char* name, const char* type)
    {
        // Gives TransferBasicData a T to work on; no value of the real constant is read here.
        T value{};
        m_Transfer.BeginTransfer(name, type, nullptr, kNoTransferFlags);
        m_Transfer.TransferBasicData(value);
        m_Transfer.EndTransfer();
    }
    void UInt32(const char* name) { Basic<unsigned int>(name, "UInt32"); }
    void SInt32(const char* name) { Basic<int>(name, "SInt32"); }
    void Float(const char* name) { Basic<float>(name, "float"); }
    void Bool(const char* name) { Basic<bool>(name, "bool"); }
    void Align() { m_Transfer.Align(); }

    // The callback runs between begin and end, so the nodes it emits become children of this one.
    // It has finished when the call returns, which is why callers can capture their locals by
    // reference.
    template <class Fields>
    void Record(const char* name, const char* type, Fields fields)
    {
        m_Transfer.BeginTransfer(name, type, nullptr, kNoTransferFlags);
        fields();
        m_Transfer.EndTransfer();
    }
    // An OffsetPtr node whose single child "data" is the record.
    template <class Fields>
    void Pointer(const char* name, const char* type, Fields fields)
    {
        Record(name, "OffsetPtr", [&] { Record("data", type, fields); });
    }
    // A "vector" whose element "data" is described by element().
    template <class Element>
    void Vector(const char* name, Element element)
    {
        // Two levels are opened, the "vector" node and the "Array" node inside it, and they must
        // be closed in reverse order.
        m_Transfer.BeginTransfer(name, "vector", nullptr, kNoTransferFlags);
        m_Transfer.BeginArrayTransfer("Array", "Array", kNoTransferFlags);
        element();
        m_Transfer.EndArrayTransfer();
        m_Transfer.EndTransfer();
    }
    void VectorOf(const char* name, const char* basicType)
    {
        // Only the first letter of the type name is looked at: 'f', 'b' and a capital 'S' pick
        // float, bool and SInt32. Other names, "int" among them, are described as UInt32.
        Vector(name, [&] {
            if (basicType[0] == 'f')
                Float("data");
            else if (basicType[0] == 'b')
                Bool("data");
            else if (basicType[0] == 'S')
                SInt32("data");
            else
                UInt32("data");
        });
    }
    template <class Fields>
    void VectorOfRecords(const char* name, const char* type, Fields fields)
    {
        Vector(name, [&] { Record("data", type, fields); });
    }
    // Each element gets two levels, both named "data": for m_NodeArray the path is vector, Array,
    // data (OffsetPtr), data (BlendTreeNodeConstant).
    template <class Fields>
    void VectorOfPointers(const char* name, const char* type, Fields fields)
    {
        Vector(name, [&] { Pointer("data", type, fields); });
    }
    void Float4(const char* name)
    {
        Record(name, "float4", [&] {
            Float("x");
            Float("y");
            Float("z");
            Float("w");
        });
    }
    // Twelve floats in the order t, q, s; all three parts use the four-component record, so t and
    // s also have a w.
    void Xform(const char* name)
    {
        Record(name, "xform", [&] {
            Float4("t");
            Float4("q");
            Float4("s");
        });
    }
    TypeTreeTransfer& GetTransfer() { return m_Transfer; }

private:
    TypeTreeTransfer& m_Transfer;
};

// Used for the controller's own values and for the blend events of each blend tree, which keeps
// the two descriptions alike.
void ValueArrayConstantFields(Describer& d)
{
    d.VectorOfRecords("m_ValueArray", "ValueConstant", [&] {
        d.UInt32("m_ID");
        d.UInt32("m_TypeID");
        d.UInt32("m_Type");
        d.UInt32("m_Index");
    });
}

// Shared by the transitions of a state and the any-state transitions of a state machine, so an
// edit here changes both places in the tree.
void TransitionFields(Describer& d)
{
    d.VectorOfPointers("m_ConditionConstantArray", "ConditionConstant", [&] {
        d.UInt32("m_ConditionMode");
        d.UInt32("m_EventID");
        d.Float("m_EventThreshold");
        d.Float("m_ExitTime");
    });
    d.UInt32("m_DestinationState");
    d.UInt32("m_ID");
    d.UInt32("m_UserID");
    d.Float("m_TransitionDuration");
    d.Float("m_TransitionOffset");
    d.Bool("m_Atomic");
    // A one-byte bool comes last, so the record is padded before whatever follows it.
    d.Align();
}

// The node name is fixed to "data", so this fits only as the element callback of a vector.
void Vector2fElement(Describer& d)
{
    d.Record("data", "Vector2f", [&] {
        d.Float("x");
        d.Float("y");
    });
}

void BlendTreeFields(Describer& d)
{
    d.VectorOfPointers("m_NodeArray", "BlendTreeNodeConstant", [&] {
        // Called inside the element's callback, while the BlendTreeNodeConstant node is open and
        // before its first field. Outside the callback another node would be open.
        d.GetTransfer().SetVersion(2);
        d.UInt32("m_BlendType");
        d.UInt32("m_BlendEventID");
        d.UInt32("m_BlendEventYID");
        d.VectorOf("m_ChildIndices", "UInt32");
        // The 1D record carries the 2D record's type name.
        d.Pointer("m_Blend1dData", "Blend2dDataConstant", [&] { d.VectorOf("m_ChildThresholdArray", "float"); });
        d.Pointer("m_Blend2dData", "Blend2dDataConstant", [&] {
            d.Vector("m_ChildPositionArray", [&] { Vector2fElement(d); });
            d.VectorOf("m_ChildMagnitudeArray", "float");
            d.Vector("m_ChildPairVectorArray", [&] { Vector2fElement(d); });
            d.VectorOf("m_ChildPairAvgMagInvArray", "float");
            // A vector within a vector: each element is a record that holds its own index array.
            d.VectorOfRecords("m_ChildNeighborListArray", "MotionNeighborList",
                              [&] { d.VectorOf("m_NeighborArray", "UInt32"); });
        });
        d.UInt32("m_ClipID");
        d.Float("m_Duration");
        d.Float("m_CycleOffset");
        d.Bool("m_Mirror");
        d.Align();
    });
    d.Pointer("m_BlendEventArrayConstant", "ValueArrayConstant", [&] { ValueArrayConstantFields(d); });
}

void StateFields(Describer& d)
{
    d.VectorOfPointers("m_TransitionConstantArray", "TransitionConstant", [&] { TransitionFields(d); });
    // The indices are signed, unlike the identifier arrays around them, so the type name must stay
    // "SInt32" for VectorOf to choose it.
    d.VectorOf("m_BlendTreeConstantIndexArray", "SInt32");
    d.VectorOfRecords("m_LeafInfoArray", "LeafInfoConstant", [&] {
        d.VectorOf("m_IDArray", "UInt32");
        d.UInt32("m_IndexOffset");
    });
    d.VectorOfPointers("m_BlendTreeConstantArray", "BlendTreeConstant", [&] { BlendTreeFields(d); });
    d.UInt32("m_ID");
    d.UInt32("m_TagID");
    d.Float("m_Speed");
    d.Float("m_CycleOffset");
    d.Bool("m_IKOnFeet");
    d.Bool("m_Loop");
    d.Bool("m_Mirror");
    // One alignment covers the run of three bools; aligning after each of them would describe
    // padding between them.
    d.Align();
}

// Describes both the avatar's skeleton and the human's own skeleton.
void SkeletonFields(Describer& d)
{
    d.VectorOfRecords("m_Node", "Node", [&] {
        d.SInt32("m_ParentId");
        d.SInt32("m_AxesId");
    });
    d.VectorOf("m_ID", "UInt32");
    d.VectorOfRecords("m_AxesArray", "Axes", [&] {
        d.Float4("m_PreQ");
        d.Float4("m_PostQ");
        d.Float4("m_Sgn");
        // A record held in place: it is emitted with Record rather than Pointer, so there is no
        // OffsetPtr level above its fields.
        d.Record("m_Limit", "Limit", [&] {
            d.Float4("m_Min");
            d.Float4("m_Max");
        });
        d.Float("m_Length");
        d.UInt32("m_Type");
    });
}

void PoseFields(Describer& d)
{
    d.Vector("m_X", [&] { d.Xform("data"); });
}

// Differs from Vector in the outer type name, "staticvector". Here only a leading 'f' selects
// float and any other name gives SInt32, so bool or UInt32 elements would be described wrongly.
void StaticVector(Describer& d, const char* name, const char* basicType)
{
    d.Record(name, "staticvector", [&] {
        d.GetTransfer().BeginArrayTransfer("Array", "Array", kNoTransferFlags);
        if (basicType[0] == 'f')
            d.Float("data");
        else
            d.SInt32("data");
        d.GetTransfer().EndArrayTransfer();
    });
}
}

// Emits only the children; the caller opens the "m_Controller" node before the call and closes it
// afterwards.
void DescribeControllerConstant(TypeTreeTransfer& transfer)
{
    Describer d(transfer);
    d.VectorOfPointers("m_HumanLayerArray", "HumanLayerConstant", [&] {
        d.UInt32("m_StateMachineIndex");
        d.UInt32("m_StateMachineMotionSetIndex");
        // The mask is two plain words held in place, while the skeleton mask after it sits behind
        // an OffsetPtr.
        d.Record("m_BodyMask", "HumanPoseMask", [&] {
            d.UInt32("word0");
            d.UInt32("word1");
        });
        d.Pointer("m_SkeletonMask", "SkeletonMask", [&] {
            d.VectorOfRecords("m_Data", "SkeletonMaskElement", [&] {
                d.UInt32("m_Index");
                d.Float("m_Weight");
            });
        });
        d.UInt32("m_Binding");
        // The name includes the cast text and the type is "int", so Basic is called directly; the
        // SInt32 helper would record "SInt32" as the type.
        d.Basic<int>("(int&)m_LayerBlendingMode", "int");
        d.Float("m_DefaultWeight");
        d.Bool("m_IKPass");
        d.Bool("m_SyncedLayerAffectsTiming");
        d.Align();
    });
    d.VectorOfPointers("m_StateMachineArray", "StateMachineConstant", [&] {
        d.VectorOfPointers("m_StateConstantArray", "StateConstant", [&] { StateFields(d); });
        d.VectorOfPointers("m_AnyStateTransitionConstantArray", "TransitionConstant", [&] { TransitionFields(d); });
        d.UInt32("m_DefaultState");
        d.UInt32("m_MotionSetCount");
    });
    d.Pointer("m_Values", "ValueArrayConstant", [&] { ValueArrayConstantFields(d); });
    d.Pointer("m_DefaultValues", "ValueArray", [&] {
        d.VectorOf("m_BoolValues", "bool");
        // The bool elements are one byte each and can end off the alignment boundary, so padding
        // comes before the integer vector.
        d.Align();
        d.VectorOf("m_IntValues", "SInt32");
        d.VectorOf("m_FloatValues", "float");
        d.Vector("m_VectorValues", [&] { d.Float4("data"); });
    });
}

void DescribeAvatarConstant(TypeTreeTransfer& transfer)
{
    Describer d(transfer);
    d.Pointer("m_Skeleton", "Skeleton", [&] { SkeletonFields(d); });
    d.Pointer("m_SkeletonPose", "SkeletonPose", [&] { PoseFields(d); });
    d.Pointer("m_Human", "Human", [&] {
        d.Xform("m_RootX");
        // The human carries a skeleton and pose of its own, with the same layout as the avatar's
        // pair above.
        d.Pointer("m_Skeleton", "Skeleton", [&] { SkeletonFields(d); });
        d.Pointer("m_SkeletonPose", "SkeletonPose", [&] { PoseFields(d); });
        d.Pointer("m_LeftHand", "Hand", [&] { StaticVector(d, "m_HandBoneIndex", "SInt32"); });
        d.Pointer("m_RightHand", "Hand", [&] { StaticVector(d, "m_HandBoneIndex", "SInt32"); });
        d.VectorOfRecords("m_Handles", "Handle", [&] {
            d.Xform("m_X");
            d.UInt32("m_ParentHumanIndex");
            d.UInt32("m_ID");
        });
        d.VectorOfRecords("m_ColliderArray", "Collider", [&] {
            d.Xform("m_X");
            d.UInt32("m_Type");
            d.UInt32("m_XMotionType");
            d.UInt32("m_YMotionType");
            d.UInt32("m_ZMotionType");
            // Only the X axis has a minimum as well as a maximum; Y and Z have a maximum alone.
            d.Float("m_MinLimitX");
            d.Float("m_MaxLimitX");
            d.Float("m_MaxLimitY");
            d.Float("m_MaxLimitZ");
        });
        StaticVector(d, "m_HumanBoneIndex", "SInt32");
        StaticVector(d, "m_HumanBoneMass", "float");
        StaticVector(d, "m_ColliderIndex", "SInt32");
        // Emits eight float nodes in the order of the list, so reordering the names reorders the
        // tree.
        for (const char* name : {"m_Scale", "m_ArmTwist", "m_ForeArmTwist", "m_UpperLegTwist", "m_LegTwist", "m_ArmStretch",
                                 "m_LegStretch", "m_FeetSpacing"})
            d.Float(name);
        d.Bool("m_HasLeftHand");
        d.Bool("m_HasRightHand");
        d.Align();
    });
    d.VectorOf("m_HumanSkeletonIndexArray", "SInt32");
    d.SInt32("m_RootMotionBoneIndex");
    d.Xform("m_RootMotionBoneX");
}
