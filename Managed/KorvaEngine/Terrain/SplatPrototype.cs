namespace KorvaEngine
{
    // A ground texture of a terrain: its texture, normal map and the world size and offset of one
    // repetition along x and z. Terrain data copies it when the array is assigned.
    public sealed class SplatPrototype
    {
        Texture2D m_Texture;
        Texture2D m_NormalMap;
        Vector2 m_TileSize = new Vector2(15f, 15f);
        Vector2 m_TileOffset = new Vector2(0f, 0f);

        public Texture2D texture { get { return m_Texture; } set { m_Texture = value; } }
        public Texture2D normalMap { get { return m_NormalMap; } set { m_NormalMap = value; } }
        public Vector2 tileSize { get { return m_TileSize; } set { m_TileSize = value; } }
        public Vector2 tileOffset { get { return m_TileOffset; } set { m_TileOffset = value; } }
    }
}
