using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // One baked off-mesh connection of the navigation mesh.
    public sealed class OffMeshLink : Component
    {
        public OffMeshLink()
        {
        }

        public extern bool activated { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public extern bool occupied { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern float costOverride { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
