namespace KorvaNet
{
    public delegate void PeerRouteChangedHandler(HostID peer, ErrorType reason);
}
