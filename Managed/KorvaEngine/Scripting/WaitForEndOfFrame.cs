namespace KorvaEngine
{
    // Yielded by a coroutine: resume after the current frame has been rendered.
    public sealed class WaitForEndOfFrame
    {
    }
}
