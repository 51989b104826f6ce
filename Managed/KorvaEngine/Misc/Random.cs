using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The engine's one pseudo-random sequence (xorshift, 128 bits of state), shared by every
    // script; seeded from the clock at start-up.
    public sealed class Random
    {
        // Get: the first state word, equal to the last seed only until the next draw.
        public static extern int seed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Between min and max inclusive, whichever is larger.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // In [min, max) for min < max, in (max, min] for min > max; min without a draw when equal.
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        // The same draw as Range(min, max).
        public static int IntRange(int min, int max)
        {
            return Range(min, max);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);

        // Each element a draw of Range(min, max), in order: the same numbers that many calls give,
        // at the cost of one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FillRange(int min, int max, int[] draws);

        // In [0, 1], both ends included.
        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static Vector3 insideUnitSphere
        {
            get { Vector3 value; INTERNAL_get_insideUnitSphere(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_insideUnitSphere(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRandomUnitCircle(out Vector2 output);

        public static Vector2 insideUnitCircle
        {
            get
            {
                Vector2 value = new Vector2();
                GetRandomUnitCircle(out value);
                return value;
            }
        }

        public static Vector3 onUnitSphere
        {
            get { Vector3 value; INTERNAL_get_onUnitSphere(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_onUnitSphere(out Vector3 value);

        // A normalized sample of the four-dimensional cube; w >= 0.
        public static Quaternion rotation
        {
            get { Quaternion value; INTERNAL_get_rotation(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_rotation(out Quaternion value);

        // Uniformly distributed over all rotations; w >= 0.
        public static Quaternion rotationUniform
        {
            get { Quaternion value; INTERNAL_get_rotationUniform(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_rotationUniform(out Quaternion value);

        public static float RandomRange(float min, float max)
        {
            return Range(min, max);
        }
    }
}
