using KorvaEngine;

// A rigid body whose state its network view synchronizes: the host sets a velocity when a
// player joins; a client reports each new velocity it receives ("NetProbe: body velocity x").
public class BodyProbe : MonoBehaviour
{
    float m_Reported;

    void OnPlayerConnected(NetworkPlayer player)
    {
        GetComponent<Rigidbody>().velocity = new Vector3(2, 0, 0);
    }

    void Update()
    {
        if (!Network.isClient)
            return;
        float x = GetComponent<Rigidbody>().velocity.x;
        if (x != m_Reported)
        {
            m_Reported = x;
            Debug.Log("NetProbe: body velocity " + x.ToString("F2"));
        }
    }
}
