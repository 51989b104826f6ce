using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Hands a mesh to the renderer of its game object.
    public sealed class MeshFilter : Component
    {
        public MeshFilter()
        {
        }

        // The filter's own mesh: a copy of a shared mesh is made on first read and kept.
        public extern Mesh mesh { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Mesh sharedMesh { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
