namespace KorvaNet
{
    // A group the client is in, as the client knew it when asked: its id and its members.
    public sealed class PeerGroup
    {
        public HostID GroupId;
        public HostIdList Members = new HostIdList();
    }
}
