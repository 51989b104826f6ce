using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Levels of detail of one object, chosen per camera by the object's size on screen.
    public sealed class LODGroup : Component
    {
        public LODGroup()
        {
        }

        public Vector3 localReferencePoint
        {
            get
            {
                Vector3 value;
                INTERNAL_get_localReferencePoint(out value);
                return value;
            }
            set { INTERNAL_set_localReferencePoint(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localReferencePoint(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_localReferencePoint(ref Vector3 value);

        public extern float size { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int lodCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RecalculateBounds();

        // At most eight levels, each smaller than the one before; the bounds are recomputed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetLODS(LOD[] scriptingLODs);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ForceLOD(int index);
    }
}
