// An enum whose underlying type cannot be stored.
public enum NarrowKind : short
{
    First = 1
}
