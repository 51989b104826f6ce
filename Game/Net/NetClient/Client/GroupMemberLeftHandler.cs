namespace KorvaNet
{
    public delegate void GroupMemberLeftHandler(HostID member, HostID group, int memberCount);
}
