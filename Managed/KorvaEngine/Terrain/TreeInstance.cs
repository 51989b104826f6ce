namespace KorvaEngine
{
    // One placed tree, laid out as the engine's record (arrays of it are copied as raw memory).
    // The position is normalised: x and z across the terrain, y as a fraction of its height.
    public struct TreeInstance
    {
        Vector3 m_Position;
        float m_WidthScale;
        float m_HeightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        int m_Index;
        float m_SquaredCameraDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        public int index { get { return m_Index; } set { m_Index = value; } }
        // Written by the tree renderer while it draws.
        public float squaredCameraDistance { get { return m_SquaredCameraDistance; } set { m_SquaredCameraDistance = value; } }
    }
}
