namespace KorvaEngine
{
    // The older name of an accelerometer sample, in the same 16-byte layout.
    public struct iPhoneAccelerationEvent
    {
#pragma warning disable 649
        Vector3 m_Acceleration;
        float m_TimeDelta;
#pragma warning restore 649

        public Vector3 acceleration { get { return m_Acceleration; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public float timeDelta { get { return m_TimeDelta; } }
    }
}
