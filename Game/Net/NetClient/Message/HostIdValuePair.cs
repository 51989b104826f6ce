namespace KorvaNet
{
    // One destination of a relayed message: the host and a value the relay needs for it.
    public struct HostIdValuePair
    {
        public HostID Host;
        public int Value;

        public HostIdValuePair(HostID host, int value)
        {
            Host = host;
            Value = value;
        }
    }
}
