namespace KorvaNet
{
    public delegate void JoinCompletedHandler(ErrorInfo result, ByteArray reply);
}
