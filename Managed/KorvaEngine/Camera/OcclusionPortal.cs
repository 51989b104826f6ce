using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A gate of the level's occlusion data; closing it hides what lies behind it.
    public sealed class OcclusionPortal : Component
    {
        public OcclusionPortal()
        {
        }

        public extern bool open { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
