using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // The limits of one skinned-cloth particle: how far it may leave its skinned position, the
    // bias of that distance along the normal, and the sphere behind the position it may not
    // enter. Copied to and from the engine as it is laid out.
    [StructLayout(LayoutKind.Sequential)]
    public struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }
}
