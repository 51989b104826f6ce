namespace KorvaEngine
{
    // How a state combines with the others.
    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1
    }
}
