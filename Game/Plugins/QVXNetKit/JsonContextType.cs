namespace QVXNetKit
{
    public enum JsonContextType
    {
        InObject = 0,
        InArray = 1,
    }
}
