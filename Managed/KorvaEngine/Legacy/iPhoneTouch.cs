namespace KorvaEngine
{
    // The older name of a touch, in the same 32-byte layout as Touch.
    public struct iPhoneTouch
    {
#pragma warning disable 649
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        int m_Phase;
#pragma warning restore 649

        public int fingerId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public Vector2 positionDelta { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public float timeDelta { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        // The touch phase code (0 began ... 4 canceled).
        public int phase { get { return m_Phase; } }
    }
}
