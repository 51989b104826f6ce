using System.Globalization;

// A countdown on the scaled game time whose duration is held only as scrambled text, so that a
// memory scanner does not find the number of seconds to change.
public class ScrambledCountdown
{
    string durationText;
    readonly char scrambleKey;
    bool running;
    float startTime;
    float pausedAt;
    float frozenElapsed;

    public ScrambledCountdown()
    {
        scrambleKey = (char)0x5A3C;
        SetDuration(0f);
    }

    // Invariant round-trip text: the duration must read back the same whatever the culture.
    public void SetDuration(float seconds)
    {
        durationText = GameUtil.XorChars(seconds.ToString("R", CultureInfo.InvariantCulture), scrambleKey);
    }

    public float GetDuration()
    {
        return float.Parse(GameUtil.XorChars(durationText, scrambleKey), NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    public void Extend(float seconds)
    {
        float duration = GetDuration();
        if (duration > 0f)
            SetDuration(duration + seconds);
    }

    public void Start()
    {
        running = true;
        startTime = GameBehaviour.GetTime();
        pausedAt = 0f;
        frozenElapsed = 0f;
    }

    public void Stop()
    {
        frozenElapsed = Elapsed();
        running = false;
        startTime = 0f;
        pausedAt = 0f;
    }

    public void Pause()
    {
        if (running && !IsPaused())
            pausedAt = GameBehaviour.GetTime();
    }

    public void Resume()
    {
        if (IsPaused())
        {
            startTime += GameBehaviour.GetTime() - pausedAt;
            pausedAt = 0f;
        }
    }

    public bool IsRunning() { return running; }

    public bool IsPaused()
    {
        return running && pausedAt > 0f;
    }

    public float Elapsed()
    {
        if (IsPaused())
            return pausedAt - startTime;
        if (!running)
            return frozenElapsed;
        float elapsed = GameBehaviour.GetTime() - startTime;
        return elapsed > 0f ? elapsed : 0f;
    }

    public float Remaining()
    {
        float remaining = GetDuration() - Elapsed();
        return remaining > 0f ? remaining : 0f;
    }
}
