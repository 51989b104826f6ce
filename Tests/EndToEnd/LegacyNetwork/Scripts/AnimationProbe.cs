using KorvaEngine;

// An animation whose state its network view synchronizes: the host enables its clip at weight 1
// and time 1.5 when a player joins; a client reports each new state it receives
// ("NetProbe: animation enabled weight time"). Neither side lets the time run.
public class AnimationProbe : MonoBehaviour
{
    string m_Reported = "";

    void Start()
    {
        GetComponent<Animation>()["Grow"].speed = 0;
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        AnimationState state = GetComponent<Animation>()["Grow"];
        state.enabled = true;
        state.weight = 1;
        state.time = 1.5f;
    }

    void Update()
    {
        if (!Network.isClient)
            return;
        AnimationState state = GetComponent<Animation>()["Grow"];
        string now = state.enabled + " " + state.weight.ToString("F2") + " " + state.time.ToString("F2");
        if (now != m_Reported)
        {
            m_Reported = now;
            Debug.Log("NetProbe: animation " + now);
        }
    }
}
