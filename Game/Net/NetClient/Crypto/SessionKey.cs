namespace KorvaNet
{
    // One host's pair of keys: the block-cipher key (encryption mode 1) and the stream-cipher
    // key (mode 2).
    public class SessionKey
    {
        public readonly BlockCipherKey BlockKey = new BlockCipherKey();
        public readonly StreamCipherKey StreamKey = new StreamCipherKey();

        public bool IsReady { get { return BlockKey.IsValid && StreamKey.Ready; } }

        public void Clear()
        {
            BlockKey.Invalidate();
            StreamKey.Clear();
        }
    }
}
