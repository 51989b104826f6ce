namespace KorvaEngine
{
    // Yielded by a coroutine: resume after the fixed-update behaviours of the next fixed step.
    public sealed class WaitForFixedUpdate
    {
    }
}
