using KorvaEngine;

// State a script synchronizes itself: the host counts up and renames; the client reports each
// new value it reads. Every line it prints begins with "NetProbe: ".
public class StateProbe : MonoBehaviour
{
    int m_Count;
    string m_Label = "";
    bool m_Flag;
    int m_Reported = -1;
    float m_LastStep;

    void OnPlayerConnected(NetworkPlayer player)
    {
        m_Count = 0;
    }

    void Update()
    {
        // One step every 1/20 s of real time: a few steps per send interval of 1/15 s.
        float now = Time.realtimeSinceStartup;
        if (Network.isServer && Network.connections.Length > 0 && m_Count < 30 && now - m_LastStep >= 0.05f)
        {
            m_LastStep = now;
            ++m_Count;
            m_Label = "count " + m_Count;
            m_Flag = m_Count % 2 == 0;
        }
    }

    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        stream.Serialize(ref m_Count);
        stream.Serialize(ref m_Label);
        stream.Serialize(ref m_Flag);
        if (stream.isReading && m_Count != m_Reported)
        {
            m_Reported = m_Count;
            Debug.Log("NetProbe: state " + m_Count + " '" + m_Label + "' " + m_Flag + " from " + info.sender);
        }
    }
}
