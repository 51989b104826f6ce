using KorvaEngine;

// Records each remote call it runs.
public class RpcReceiver : MonoBehaviour
{
    [RPC]
    void Knock(int pins)
    {
        MessageRecorder.Record("Knock(" + pins + ")");
    }
}
