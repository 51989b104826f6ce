// An enum stored as one byte.
public enum Mood : byte
{
    Calm = 1,
    Angry = 7
}
