namespace KorvaEngine
{
    // A human bone's range in degrees per axis; with useDefaults the human model's range holds.
    public struct HumanLimit
    {
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
#pragma warning disable 0169
        // Room for two rotations the builder does not read.
        Quaternion m_Reserved0;
        Quaternion m_Reserved1;
#pragma warning restore 0169
        float m_AxisLength;
        int m_UseDefaultValues;

        public bool useDefaults { get { return m_UseDefaultValues != 0; } set { m_UseDefaultValues = value ? 1 : 0; } }
        public Vector3 min { get { return m_Min; } set { m_Min = value; } }
        public Vector3 max { get { return m_Max; } set { m_Max = value; } }
        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public float axisLength { get { return m_AxisLength; } set { m_AxisLength = value; } }
    }
}
