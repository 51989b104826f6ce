using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A group of light probes as placed in a scene. The probes the player uses are the lightmap
    // settings' light probes: the group's positions read back empty.
    public sealed class LightProbeGroup : Behaviour
    {
        public LightProbeGroup()
        {
        }

        public extern Vector3[] probePositions { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
