namespace KorvaEngine
{
    // Result of Network.TestConnection and Network.TestConnectionNAT.
    public enum ConnectionTesterStatus
    {
        Error = -2,
        Undetermined = -1,
        PublicAddressConnectable = 2,
        PublicAddressUnreachable = 3,
        PublicAddressNoServer = 4,
        NATType3 = 5,
        NATType4 = 6,
        NATType1 = 7,
        NATType2 = 8
    }
}
