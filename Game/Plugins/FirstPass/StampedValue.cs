using System;

// A value with the time it was taken.
public struct StampedValue
{
    public readonly object value;
    public readonly DateTime time;

    public StampedValue(object value, DateTime time)
    {
        this.value = value;
        this.time = time;
    }

    // Stamped with the current local time.
    public StampedValue(object value) : this(value, DateTime.Now)
    {
    }
}
