using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // One finger's state, copied word for word from the engine's 32-byte touch record.
    public struct Touch
    {
        // Written only by the engine's copy of its record.
#pragma warning disable 649
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        TouchPhase m_Phase;
#pragma warning restore 649

        // The touch slot (0 to 15) that follows this finger for the whole touch.
        public int fingerId { get { return m_FingerId; } }
        // Screen pixels.
        public Vector2 position { get { return m_Position; } }
        // Pixels moved since the previous frame.
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        // Seconds of event time the movement covers.
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }

        // The managed wrapper of the engine object at an address.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_GetPtr(IntPtr nativeObject);
    }
}
