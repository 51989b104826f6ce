namespace KorvaNet
{
    public delegate void ServerUdpChangedHandler(ErrorType reason);
}
