namespace KorvaNet
{
    public delegate void GroupMemberJoinedHandler(HostID member, HostID group, int memberCount, ByteArray customData);
}
