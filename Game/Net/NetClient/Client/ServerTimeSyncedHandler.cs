namespace KorvaNet
{
    public delegate void ServerTimeSyncedHandler();
}
