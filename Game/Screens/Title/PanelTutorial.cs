using System.Collections;
using KorvaEngine;

// How to bowl: a looping sequence of demonstration clips on one animation, the hint objects of
// the running platform, and the way on (a close button) revealed only 4.5 s after each opening.
public class PanelTutorial : PanelBase
{
    public const float RevealSeconds = 4.5f;

    public Animation demoAnimation;
    public GameObject delayedObject;
    public string[] deviceClips = new string[0];
    public string[] webPlayerClips = new string[0];
    // Parallel to the clip list in use: how often each clip plays in a row; 0 skips it.
    public int[] repeatCounts = new int[0];
    public GameObject[] deviceObjects = new GameObject[0];
    public GameObject[] webPlayerObjects = new GameObject[0];

    public override void OnOpen(bool firstTime)
    {
        QueueClips();
        // An opening while still active (during the close clip, or a second tap) keeps the
        // earlier delay running, which would reveal the way on too early.
        StopAllCoroutines();
        StartCoroutine(RevealRoutine());
        bool web = Application.isWebPlayer;
        SetAll(deviceObjects, !web);
        SetAll(webPlayerObjects, web);
    }

    // The sequence runs out when its queue is empty: it starts again for as long as the screen
    // is open.
    public override void OnUpdate()
    {
        if (demoAnimation != null && !demoAnimation.isPlaying)
            QueueClips();
    }

    public void QueueClips()
    {
        if (demoAnimation == null)
            return;
        string[] clips = Application.isWebPlayer ? webPlayerClips : deviceClips;
        demoAnimation.Stop();
        for (int i = 0; i < clips.Length; ++i)
        {
            int count = i < repeatCounts.Length ? repeatCounts[i] : 0;
            if (string.IsNullOrEmpty(clips[i]) || demoAnimation.GetClip(clips[i]) == null)
            {
                if (count > 0)
                    Debug.LogWarning("PanelTutorial: no demonstration clip '" + clips[i] + "' on " + demoAnimation.name);
                continue;
            }
            for (int k = 0; k < count; ++k)
                demoAnimation.PlayQueued(clips[i]);
        }
    }

    public IEnumerator RevealRoutine()
    {
        if (delayedObject != null)
            delayedObject.SetActive(false);
        yield return new WaitForSeconds(RevealSeconds);
        if (delayedObject != null)
            delayedObject.SetActive(true);
    }

    // The screen going away never leaves the way on hidden.
    public void StopAll()
    {
        StopAllCoroutines();
        if (delayedObject != null)
            delayedObject.SetActive(true);
    }

    void OnDisable()
    {
        StopAll();
    }

    static void SetAll(GameObject[] objects, bool active)
    {
        foreach (GameObject target in objects)
        {
            if (target != null)
                target.SetActive(active);
        }
    }
}
