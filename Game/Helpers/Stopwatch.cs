// A real-time stopwatch that can be paused: real seconds since start-up, whatever the time scale.
// The web request queue keeps one for its time-out.
public class Stopwatch : GameBehaviour
{
    float startTime;
    float pausedAt;

    public void Start()
    {
        startTime = GetRealtime();
        pausedAt = 0f;
    }

    public void Reset()
    {
        startTime = 0f;
        pausedAt = 0f;
    }

    // The elapsed time keeps growing while paused, until Resume moves the start past the pause.
    public void Pause()
    {
        pausedAt = GetRealtime();
    }

    // The pause is used once: a second Resume without a Pause between must not move the start
    // again, or the elapsed time would shrink below what really ran.
    public void Resume()
    {
        if (pausedAt > 0f)
        {
            startTime += GetRealtime() - pausedAt;
            pausedAt = 0f;
        }
    }

    public bool IsRunning()
    {
        return startTime > 0f;
    }

    public float Elapsed()
    {
        return IsRunning() ? GetRealtime() - startTime : 0f;
    }
}
