namespace KorvaEngine
{
    // One of the device's cameras, as WebCamTexture.devices lists them.
    public struct WebCamDevice
    {
        internal string m_Name;
        internal int m_Flags;

        public string name { get { return m_Name; } }

        // The camera faces the user.
        public bool isFrontFacing { get { return (m_Flags & 1) == 1; } }
    }
}
