using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Collision with a terrain's height map and, optionally, its trees.
    public sealed class TerrainCollider : Collider
    {
        public extern TerrainData terrainData
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
