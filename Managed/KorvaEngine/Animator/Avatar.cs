using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // An avatar asset: the skeleton an Animator binds to, for a humanoid with its human bones.
    public class Avatar : Object
    {
        public Avatar()
        {
        }

        public extern bool isValid { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isHuman { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Degrees on the muscle's axis of its bone's joint.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetMuscleMinMax(int muscleId, float min, float max);
        // 0 arm twist, 1 forearm twist, 2 upper-leg twist, 3 leg twist, 4 arm stretch, 5 leg stretch, 6 feet spacing.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetParameter(int parameterId, float value);
    }
}
