namespace KorvaNet
{
    // A host name or address text and a port, as the server reports addresses.
    public class NamedAddrPort
    {
        public string Address = "";
        public ushort Port = 65535;

        public NamedAddrPort()
        {
        }

        public NamedAddrPort(string address, ushort port)
        {
            Address = address ?? "";
            Port = port;
        }

        public override string ToString()
        {
            return Address + ":" + Port;
        }
    }
}
