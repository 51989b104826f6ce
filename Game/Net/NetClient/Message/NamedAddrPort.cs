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

        // The address parsed as IPv4 with the port; the unassigned address when it does not parse.
        public System.Net.IPEndPoint ToIPEndPoint()
        {
            System.Net.IPAddress address;
            if (!System.Net.IPAddress.TryParse(Address, out address)
                || address.AddressFamily != System.Net.Sockets.AddressFamily.InterNetwork)
                return AddressUtil.NewUnassigned();
            return new System.Net.IPEndPoint(address, Port);
        }

        // Trims the address in place; then true for a usable address text and port.
        public bool IsUnicast()
        {
            Address = (Address ?? "").Trim();
            return Port != 0 && Port != 65535 && Address.Length > 0 && Address != "0.0.0.0" && Address != "255.255.255.255";
        }

        public override string ToString()
        {
            return Address + ":" + Port;
        }
    }
}
