namespace KorvaEngine
{
    // Stands in for the engine module's LayerMask (one int of layer bits) until the module has one.
    public struct LayerMask
    {
        public int m_Mask;
    }
}
