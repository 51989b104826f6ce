namespace KorvaEngine
{
    // Which transforms play which human bones, the default pose and the human's parameters.
    public struct HumanDescription
    {
        HumanBone[] m_Human;
        SkeletonBone[] m_Skeleton;
        float m_ArmTwist;
        float m_ForeArmTwist;
        float m_UpperLegTwist;
        float m_LegTwist;
        float m_ArmStretch;
        float m_LegStretch;
        float m_FeetSpacing;

        public HumanBone[] human { get { return m_Human; } set { m_Human = value; } }
        public SkeletonBone[] skeleton { get { return m_Skeleton; } set { m_Skeleton = value; } }
        public float armTwist { get { return m_ArmTwist; } set { m_ArmTwist = value; } }
        public float foreArmTwist { get { return m_ForeArmTwist; } set { m_ForeArmTwist = value; } }
        public float upperLegTwist { get { return m_UpperLegTwist; } set { m_UpperLegTwist = value; } }
        public float legTwist { get { return m_LegTwist; } set { m_LegTwist = value; } }
        public float armStretch { get { return m_ArmStretch; } set { m_ArmStretch = value; } }
        public float legStretch { get { return m_LegStretch; } set { m_LegStretch = value; } }
        public float feetSpacing { get { return m_FeetSpacing; } set { m_FeetSpacing = value; } }
    }
}
