using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A set of layers, one bit per layer 0 to 31; scripts' fields of this type are stored.
    public struct LayerMask
    {
        public int value;

        public static implicit operator int(LayerMask mask)
        {
            return mask.value;
        }

        public static implicit operator LayerMask(int bits)
        {
            LayerMask mask;
            mask.value = bits;
            return mask;
        }

        // Empty for an unnamed layer; a number outside 0 to 31 is reported and gives "".
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LayerToName(int layer);

        // -1 for a name no layer has; the match is exact.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);
    }
}
