using System.Collections;
using KorvaEngine;

// The multiplier display: rolls through the multipliers a ticket price can win until the screen
// stops it on the won one.
public class SlotMachineMultiplierRoller : GameBehaviour
{
    public const string MultiplierKey = "SlotMultiplier";

    public UILabel label;
    public AudioClip rollClip;
    public AudioClip stopClip;
    public float stepInterval = 0.083f;

    public void SetValue(int value)
    {
        if (label != null)
            label.text = Localization.instance.Format(MultiplierKey, value);
    }

    public void Reset()
    {
        StopAllCoroutines();
        SetValue(SlotMachineInfoManager.GetInstance().GetBaseValue());
    }

    public void StartRoll(int ticketPrice)
    {
        StartCoroutine(Roll(ticketPrice));
        SoundManager.PlayOnce(rollClip);
    }

    // Never ends by itself: Reset or StopAt ends it.
    IEnumerator Roll(int ticketPrice)
    {
        int[] candidates = SlotMachineInfoManager.GetInstance().GetPayoutValues(ticketPrice);
        if (candidates.Length == 0)
        {
            Debug.LogWarning("slot machine: ticket price " + ticketPrice + " has no multipliers to roll");
            candidates = new[] { 1 };
        }
        int index = 0;
        float next = GetTime();
        while (true)
        {
            if (GetTime() >= next)
            {
                next = GetTime() + stepInterval;
                index = (index + 1) % candidates.Length;
                SetValue(candidates[index]);
            }
            yield return null;
        }
    }

    public void StopAt(int value)
    {
        StopAllCoroutines();
        SetValue(value);
        SoundManager.PlayOnce(stopClip);
    }
}
