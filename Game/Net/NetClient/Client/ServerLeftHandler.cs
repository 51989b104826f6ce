namespace KorvaNet
{
    public delegate void ServerLeftHandler(ErrorInfo reason);
}
