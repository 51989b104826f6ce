using KorvaEngine;

// A network-instantiated object: reports its name and view identifier on each peer. Every line
// it prints begins with "NetProbe: ".
public class CrateProbe : MonoBehaviour
{
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        Debug.Log("NetProbe: instantiated " + name + " view " + networkView.viewID + " from " + info.sender);
    }
}
