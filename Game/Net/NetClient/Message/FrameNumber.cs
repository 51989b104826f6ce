namespace KorvaNet
{
    // A frame counter carried by remote calls as four bytes.
    public enum FrameNumber
    {
        None = 0,
    }
}
