namespace KorvaNet
{
    public delegate void UserMessageHandler(HostID sender, RmiContext context, ByteArray payload);
}
