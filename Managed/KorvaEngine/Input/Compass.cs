using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The device's heading. Reached through Input.compass.
    public class Compass
    {
        // Degrees.
        public extern float magneticHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float trueHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The raw magnetometer reading, microtesla.
        public extern Vector3 rawVector
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds since 1970-01-01 of the last heading.
        public extern double timestamp
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
