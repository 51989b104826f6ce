// An enum stored as an int.
public enum Level
{
    Low = -3,
    High = 1000
}
