namespace KorvaNet
{
    // One key of the stream cipher: the keyed permutation every message starts from.
    public class StreamCipherKey
    {
        internal readonly ByteArray State = new ByteArray();

        public bool Ready { get; internal set; }

        public int Length { get { return State.Count; } }

        public void Clear()
        {
            State.Clear();
            Ready = false;
        }
    }
}
