using KorvaEngine;

// Objects whose scripts destroy them at once inside a network call: a network-instantiated one
// in its OnNetworkInstantiate, a view's own in an RPC run on the calling peer. Every line it
// prints begins with "NetProbe: ".
public class FragileProbe : MonoBehaviour
{
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        Debug.Log("NetProbe: fragile arrived from " + info.sender + ", destroying it");
        DestroyImmediate(gameObject);
    }

    [RPC]
    void Vanish(string text)
    {
        Debug.Log("NetProbe: vanish '" + text + "', destroying it");
        DestroyImmediate(gameObject);
    }
}
