namespace KorvaEngine
{
    // What a clip, a state or a curve does outside its time range.
    public enum WrapMode
    {
        Once = 1,
        Loop = 2,
        PingPong = 4,
        Default = 0,
        ClampForever = 8
    }
}
