using System;
using System.Collections.Generic;
using KorvaEngine;

// The three reels: they spin while a spin request is out and stop one after another on the
// result's icons, in a random order of reels.
public class SlotMachineReelSet : GameBehaviour
{
    public const float FirstStopSeconds = 1.5f;
    public const float StopInterval = 0.3f;

    public SlotMachineReel[] reels = new SlotMachineReel[0];
    public AudioClip spinLoopClip;
    public AudioClip stopStartClip;

    Action onStopped;
    bool waiting;
    float stopTime;

    public bool IsWaiting() { return waiting; }

    public void SpinAll()
    {
        foreach (SlotMachineReel reel in reels)
        {
            if (reel != null)
                reel.StartSpin();
        }
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && spinLoopClip != null)
            sound.PlayClip(spinLoopClip, true, true);
    }

    // stopped runs once, when the last reel has stopped.
    public void StopOn(int resultKey, Action stopped)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && spinLoopClip != null)
            sound.Stop(spinLoopClip);
        SoundManager.PlayOnce(stopStartClip);
        var candidates = new List<int>(SlotMachineInfoManager.GetInstance().GetIconValues(resultKey));
        float delay = 0f;
        foreach (SlotMachineReel reel in reels)
        {
            if (reel == null)
                continue;
            int icon = 0;
            if (candidates.Count > 0)
            {
                int pick = KorvaEngine.Random.Range(0, candidates.Count);
                icon = candidates[pick] - 1;
                candidates.RemoveAt(pick);
            }
            // Id 0 is any icon: one of the first five.
            if (icon < 0)
                icon = KorvaEngine.Random.Range(0, 5);
            reel.SpinTo(icon, FirstStopSeconds + delay);
            delay += StopInterval;
        }
        waiting = true;
        stopTime = GetTime() + FirstStopSeconds + delay - StopInterval;
        onStopped = stopped;
    }

    public void StopAll()
    {
        foreach (SlotMachineReel reel in reels)
        {
            if (reel != null)
                reel.Stop();
        }
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && spinLoopClip != null)
            sound.Stop(spinLoopClip);
    }

    void Update()
    {
        if (waiting && GetTime() >= stopTime)
        {
            waiting = false;
            Action stopped = onStopped;
            onStopped = null;
            if (stopped != null)
                stopped();
        }
        // Trying the reels by hand is for development builds only: in a released game a
        // keyboard's a and s would spin and stop the machine outside any spin.
        if (!Debug.isDebugBuild)
            return;
        if (Input.GetKeyDown(KeyCode.A))
        {
            Debug.Log("slot machine: key a spins the reels");
            SpinAll();
        }
        else if (Input.GetKeyDown(KeyCode.S))
        {
            Debug.Log("slot machine: key s stops the reels");
            StopOn(0, null);
        }
    }
}
