namespace KorvaEngine
{
    // A location fix, copied from the engine's record (the time stamp first).
    public struct LocationInfo
    {
#pragma warning disable 649
        double m_Timestamp;
        float m_Latitude;
        float m_Longitude;
        float m_Altitude;
        float m_HorizontalAccuracy;
        float m_VerticalAccuracy;
#pragma warning restore 649

        // Degrees.
        public float latitude { get { return m_Latitude; } }
        public float longitude { get { return m_Longitude; } }
        // Metres.
        public float altitude { get { return m_Altitude; } }
        public float horizontalAccuracy { get { return m_HorizontalAccuracy; } }
        public float verticalAccuracy { get { return m_VerticalAccuracy; } }
        // Seconds since 1970-01-01 00:00 UTC.
        public double timestamp { get { return m_Timestamp; } }
    }
}
