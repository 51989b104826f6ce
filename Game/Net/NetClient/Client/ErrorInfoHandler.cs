namespace KorvaNet
{
    public delegate void ErrorInfoHandler(ErrorInfo info);
}
