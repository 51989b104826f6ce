using KorvaEngine;

// A call the announcer may make: recorded variants of which one is spoken, its priority in the
// waiting list, and the percent chance of an exclamation before it.
[System.Serializable]
public class Announcement
{
    public AudioClip[] variants;
    // 2 interrupts whatever is spoken; -2 is only made when nothing waits.
    public int priority;
    public int prefixChance;
}
