namespace KorvaNet
{
    // The first Length bytes of an array, referred to, not copied.
    public class Segment
    {
        public readonly byte[] Array;
        public readonly int Length;

        public Segment(byte[] array, int length)
        {
            if (length < 0 || length > (array == null ? 0 : array.Length))
                NetException.ThrowArgument("segment of " + length + " bytes");
            Array = array;
            Length = length;
        }
    }
}
