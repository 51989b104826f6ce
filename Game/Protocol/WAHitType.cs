// The kind of an analytics hit.
public enum WAHitType
{
    Page = 0,
    Event = 1,
    Item = 2,
    Timing = 3,
}
