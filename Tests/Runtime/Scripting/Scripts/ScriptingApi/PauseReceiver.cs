using KorvaEngine;

// Records OnApplicationPause with its game object's name, and destroys the other receiver when
// it is the first to get the message.
public class PauseReceiver : MonoBehaviour
{
    public static GameObject s_Victim;

    void OnApplicationPause(bool paused)
    {
        MessageRecorder.Record("Pause:" + name);
        if (s_Victim != null && s_Victim != gameObject)
        {
            Object.DestroyImmediate(s_Victim);
            s_Victim = null;
        }
    }

    public static void SetVictim(GameObject victim) { s_Victim = victim; }
}
