namespace KorvaEngine
{
    // A kind of tree on a terrain: its prefab and how strongly wind bends it. Terrain data copies
    // it when the array is assigned.
    public sealed class TreePrototype
    {
        GameObject m_Prefab;
        float m_BendFactor;

        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }
}
