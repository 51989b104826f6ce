using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A collider made from a mesh: its convex hull or its triangles.
    public class MeshCollider : Collider
    {
        public MeshCollider()
        {
        }

        public extern bool convex
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool smoothSphereCollisions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
