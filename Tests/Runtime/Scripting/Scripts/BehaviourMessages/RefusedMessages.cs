using KorvaEngine;

// Message handlers whose parameters do not suit their messages.
public class RefusedMessages : MonoBehaviour
{
    void OnApplicationPause(int paused) { }
    void OnCollisionEnter(int collision) { }
    void OnBecameVisible(int visible) { }
    void OnLevelWasLoaded(int level, int again) { }
}
