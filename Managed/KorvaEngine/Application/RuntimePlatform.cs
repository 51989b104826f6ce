namespace KorvaEngine
{
    // The platform the player runs on; this player reports the phone.
    public enum RuntimePlatform
    {
        IPhonePlayer = 8,
    }
}
