using System.Net;

namespace KorvaNet
{
    // A host's three candidate addresses, unassigned (255.255.255.255:65535) until filled.
    public class EndPointTriple
    {
        public IPEndPoint First = AddressUtil.NewUnassigned();
        public IPEndPoint Second = AddressUtil.NewUnassigned();
        public IPEndPoint Third = AddressUtil.NewUnassigned();

        public bool AllUnicast
        {
            get { return AddressUtil.IsUnicast(First) && AddressUtil.IsUnicast(Second) && AddressUtil.IsUnicast(Third); }
        }
    }
}
