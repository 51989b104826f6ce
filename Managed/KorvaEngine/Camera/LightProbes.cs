using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The baked light probes: positions, 27 spherical-harmonics coefficients per probe (nine for
    // each of red, green and blue) and the tetrahedra between them.
    public sealed class LightProbes : Object
    {
        public LightProbes()
        {
        }

        // Writes the probe lighting blended at the position into the 27 coefficients (all zero
        // where no tetrahedron holds it); a renderer keeps the tetrahedron found for its next search.
        public void GetInterpolatedLightProbe(Vector3 position, Renderer renderer, float[] coefficients)
        {
            INTERNAL_CALL_GetInterpolatedLightProbe(this, ref position, renderer, coefficients);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_GetInterpolatedLightProbe(LightProbes self, ref Vector3 position, Renderer renderer, float[] coefficients);

        public extern Vector3[] positions { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // count x 27 values; setting takes exactly that many.
        public extern float[] coefficients { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public extern int count { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int cellCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
