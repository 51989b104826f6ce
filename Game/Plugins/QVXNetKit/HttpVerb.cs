namespace QVXNetKit
{
    public enum HttpVerb
    {
        Get = 0,
        Post = 1,
        Put = 2,
    }
}
