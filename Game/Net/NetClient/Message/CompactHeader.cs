namespace KorvaNet
{
    // A 16-bit word and three values, each sent in the smallest of 1, 2 or 4 bytes; the size
    // classes travel in bits 8 to 13 of the word, which the owner of the word keeps zero.
    public struct CompactHeader
    {
        public ushort Word;
        public int A;
        public int B;
        public int C;   // on the wire only when A exceeds NetConfig.UdpMtu

        public CompactHeader(ushort word, int a, int b, int c)
        {
            Word = word;
            A = a;
            B = b;
            C = c;
        }
    }
}
