// Makes the implementation behind the game's service classes.
public static class ServiceFactory
{
    public static IGameService Create()
    {
        return new NullGameService();
    }
}
