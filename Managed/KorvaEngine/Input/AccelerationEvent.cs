namespace KorvaEngine
{
    // One accelerometer sample, copied from the engine's 16-byte record.
    public struct AccelerationEvent
    {
        // Written only by the engine's copy of its record.
#pragma warning disable 649
        Vector3 m_Acceleration;
        float m_TimeDelta;
#pragma warning restore 649

        // In units of gravity.
        public Vector3 acceleration { get { return m_Acceleration; } }
        // Seconds since the previous sample; 0 for the first the process received.
        public float deltaTime { get { return m_TimeDelta; } }
    }
}
