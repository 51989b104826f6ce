namespace KorvaNet
{
    // Category of a library log line, one byte on the wire.
    public enum TraceID : byte
    {
        None = 0,
    }
}
