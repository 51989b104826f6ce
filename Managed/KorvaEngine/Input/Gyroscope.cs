using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The device's gyroscope and its sensor fusion, in the screen's frame while sensors are
    // compensated. Reached through Input.gyro.
    public class Gyroscope
    {
        int m_GyroIndex;

        internal Gyroscope(int index)
        {
            m_GyroIndex = index;
        }

        // Radians per second.
        public Vector3 rotationRate { get { return rotationRate_Internal(m_GyroIndex); } }
        public Vector3 rotationRateUnbiased { get { return rotationRateUnbiased_Internal(m_GyroIndex); } }
        public Vector3 gravity { get { return gravity_Internal(m_GyroIndex); } }
        public Vector3 userAcceleration { get { return userAcceleration_Internal(m_GyroIndex); } }
        public Quaternion attitude { get { return attitude_Internal(m_GyroIndex); } }

        public bool enabled
        {
            get { return getEnabled_Internal(m_GyroIndex); }
            set { setEnabled_Internal(m_GyroIndex, value); }
        }

        // Seconds; kept between 1/60 s and 1 s.
        public float updateInterval
        {
            get { return getUpdateInterval_Internal(m_GyroIndex); }
            set { setUpdateInterval_Internal(m_GyroIndex, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 rotationRate_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 rotationRateUnbiased_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 gravity_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 userAcceleration_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion attitude_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool getEnabled_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void setEnabled_Internal(int index, bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float getUpdateInterval_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void setUpdateInterval_Internal(int index, float interval);
    }
}
