namespace KorvaEngine
{
    // A hinge motor: target speed in degrees per second, the largest force, and whether it only
    // ever speeds the joint up. The layout is the engine's record word for word.
    public struct JointMotor
    {
        float m_TargetVelocity;
        float m_Force;
        bool m_FreeSpin;

        public float targetVelocity { get { return m_TargetVelocity; } set { m_TargetVelocity = value; } }
        public float force { get { return m_Force; } set { m_Force = value; } }
        public bool freeSpin { get { return m_FreeSpin; } set { m_FreeSpin = value; } }
    }
}
