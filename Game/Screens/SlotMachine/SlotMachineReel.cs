using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// One reel of the slot machine: a strip of icons in a random order that spins freely or eases
// to a stop on a chosen icon, laid out every frame around the window at local y = 0.
public class SlotMachineReel : GameBehaviour
{
    // An icon id is an index into this array.
    public Transform[] icons = new Transform[0];
    public AudioClip stopClip;
    public float spacing = 113.0f;
    // Strip lengths per second.
    public float speed = 15.0f;
    // In strip lengths: 1.0 is one full turn.
    public float position;
    public bool spinning;

    // Strip slot i shows icon stripOrder[i]: a random order made at start.
    readonly List<int> stripOrder = new List<int>();
    int iconCount;

    void Start()
    {
        var remaining = new List<int>();
        for (int i = 0; i < icons.Length; ++i)
            remaining.Add(i);
        stripOrder.Clear();
        for (int i = 0; i < icons.Length; ++i)
        {
            int pick = KorvaEngine.Random.Range(0, remaining.Count);
            stripOrder.Add(remaining[pick]);
            remaining.RemoveAt(pick);
        }
        iconCount = icons.Length;
        Layout();
    }

    void Update()
    {
        if (spinning)
            position += speed * GetDeltaTime();
        Layout();
    }

    public int GetIconCount() { return iconCount; }
    public List<int> GetStripOrder() { return stripOrder; }

    // The strip slot in the window. The window's slot and the strip's offset below are taken from
    // one product, position x icon count: computed apart, a position that lands on a slot would
    // round to the slot before in one and a whole slot's offset in the other, showing the wrong icon.
    public int CurrentIndex()
    {
        if (iconCount == 0)
            return 0;
        int slot = Mathf.FloorToInt(position * iconCount) % iconCount;
        return slot < 0 ? slot + iconCount : slot;
    }

    public Vector3 SlotPosition(int slot, int current)
    {
        int k = (slot + iconCount - current) % iconCount;
        // The last slot waits one place below the window, ready to come in.
        return new Vector3(0f, k == iconCount - 1 ? -spacing : spacing * k, 0f);
    }

    // Between -spacing and 0: how far the strip has moved past the window's slot.
    public Vector3 StripOffset()
    {
        float slots = position * iconCount;
        return new Vector3(0f, -spacing * (slots - Mathf.Floor(slots)), 0f);
    }

    public void Layout()
    {
        if (iconCount == 0)
            return;
        int current = CurrentIndex();
        Vector3 offset = StripOffset();
        for (int slot = 0; slot < stripOrder.Count; ++slot)
        {
            int icon = stripOrder[slot];
            if (icon >= 0 && icon < icons.Length && icons[icon] != null)
                icons[icon].localPosition = SlotPosition(slot, current) + offset;
        }
    }

    // The strip slot that holds the icon; 0 when the reel has none.
    public int SlotOf(int icon)
    {
        for (int slot = 0; slot < stripOrder.Count; ++slot)
        {
            if (stripOrder[slot] == icon)
                return slot;
        }
        return 0;
    }

    // Eases to a stop with the icon in the window after six more full turns.
    public void SpinTo(int icon, float duration)
    {
        spinning = false;
        StopAllCoroutines();
        if (iconCount == 0)
            return;
        int target = SlotOf(icon);
        int steps = iconCount + (iconCount - CurrentIndex()) + target;
        // What the position is past the window's slot, from the same product as CurrentIndex: a
        // remainder of its own (position mod 1 / icon count) may round to a whole slot and stop
        // one icon off.
        float remainder = position - Mathf.Floor(position * iconCount) / iconCount;
        float targetPosition = position + (float)steps / iconCount - remainder + 6.0f;
        StartCoroutine(SpinToRoutine(position, targetPosition, duration));
    }

    IEnumerator SpinToRoutine(float from, float to, float duration)
    {
        float start = GetTime();
        float end = start + duration;
        while (GetTime() < end)
        {
            position = BackOut(from, to, (GetTime() - start) / duration);
            yield return null;
        }
        position = to;
        SoundManager.PlayOnce(stopClip);
    }

    // Overshoots the end by a little and settles back (overshoot 0.5).
    public static float BackOut(float from, float to, float t)
    {
        float d = t - 1f;
        return from + (to - from) * (d * d * (1.5f * d + 0.5f) + 1f);
    }

    public void StartSpin()
    {
        spinning = true;
    }

    public void Stop()
    {
        spinning = false;
        StopAllCoroutines();
    }
}
