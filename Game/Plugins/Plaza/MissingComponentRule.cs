namespace Plaza
{
    // What asking the host object for a component does when it has none.
    public enum MissingComponentRule
    {
        AddNew = 0,
        ReturnNone = 1,
    }
}
