namespace KorvaEngine
{
    // Accepted by the message calls; a message without a receiver is not reported either way.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1
    }
}
