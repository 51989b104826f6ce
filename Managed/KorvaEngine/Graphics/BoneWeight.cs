using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // The skinning weights of one vertex, laid out as the engine's per-vertex skin record.
    public struct BoneWeight
    {
        float m_Weight0;
        float m_Weight1;
        float m_Weight2;
        float m_Weight3;
        int m_BoneIndex0;
        int m_BoneIndex1;
        int m_BoneIndex2;
        int m_BoneIndex3;

        public float weight0 { get { return m_Weight0; } set { m_Weight0 = value; } }
        public float weight1 { get { return m_Weight1; } set { m_Weight1 = value; } }
        public float weight2 { get { return m_Weight2; } set { m_Weight2 = value; } }
        public float weight3 { get { return m_Weight3; } set { m_Weight3 = value; } }
        public int boneIndex0 { get { return m_BoneIndex0; } set { m_BoneIndex0 = value; } }
        public int boneIndex1 { get { return m_BoneIndex1; } set { m_BoneIndex1 = value; } }
        public int boneIndex2 { get { return m_BoneIndex2; } set { m_BoneIndex2 = value; } }
        public int boneIndex3 { get { return m_BoneIndex3; } set { m_BoneIndex3 = value; } }

        [StructLayout(LayoutKind.Explicit)]
        struct FloatBits
        {
            [FieldOffset(0)] public float value;
            [FieldOffset(0)] public int bits;
        }

        static int Bits(float value)
        {
            FloatBits union = new FloatBits();
            union.value = value;
            return union.bits;
        }

        // The weights' raw bit patterns (the runtime's float hash would merge -0 with 0 and every
        // NaN); the right shifts keep the sign.
        public override int GetHashCode()
        {
            return boneIndex0 ^ (boneIndex1 << 2) ^ (boneIndex2 >> 2) ^ (boneIndex3 >> 1) ^ (Bits(weight0) << 5) ^
                   (Bits(weight1) << 4) ^ (Bits(weight2) >> 4) ^ (Bits(weight3) >> 3);
        }

        public override bool Equals(object other)
        {
            if (!(other is BoneWeight))
                return false;
            BoneWeight rhs = (BoneWeight)other;
            return boneIndex0.Equals(rhs.boneIndex0) && boneIndex1.Equals(rhs.boneIndex1) && boneIndex2.Equals(rhs.boneIndex2) &&
                   boneIndex3.Equals(rhs.boneIndex3) &&
                   new Vector4(weight0, weight1, weight2, weight3).Equals(new Vector4(rhs.weight0, rhs.weight1, rhs.weight2, rhs.weight3));
        }

        public static bool operator ==(BoneWeight lhs, BoneWeight rhs)
        {
            return lhs.boneIndex0 == rhs.boneIndex0 && lhs.boneIndex1 == rhs.boneIndex1 && lhs.boneIndex2 == rhs.boneIndex2 &&
                   lhs.boneIndex3 == rhs.boneIndex3 &&
                   new Vector4(lhs.weight0, lhs.weight1, lhs.weight2, lhs.weight3) ==
                       new Vector4(rhs.weight0, rhs.weight1, rhs.weight2, rhs.weight3);
        }

        public static bool operator !=(BoneWeight lhs, BoneWeight rhs)
        {
            return !(lhs == rhs);
        }
    }
}
