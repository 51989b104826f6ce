namespace KorvaEngine
{
    // How a network view sends its observed state.
    public enum NetworkStateSynchronization
    {
        Off = 0,
        ReliableDeltaCompressed = 1,
        Unreliable = 2
    }
}
