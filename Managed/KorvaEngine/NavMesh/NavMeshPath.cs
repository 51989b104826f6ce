using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // A path over the navigation mesh: a native record of polygons this object owns (reached
    // through nativePath, which stays the first field) and the corners last computed from it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class NavMeshPath
    {
        internal IntPtr nativePath;
        internal Vector3[] cornerCache;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern NavMeshPath();

        ~NavMeshPath()
        {
            DestroyNavMeshPath();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyNavMeshPath();

        public Vector3[] corners
        {
            get { CalculateCorners(); return cornerCache; }
        }

        void CalculateCorners()
        {
            if (cornerCache == null)
                cornerCache = CalculateCornersInternal();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Vector3[] CalculateCornersInternal();

        public void ClearCorners()
        {
            ClearCornersInternal();
            cornerCache = null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ClearCornersInternal();

        public extern NavMeshPathStatus status { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
