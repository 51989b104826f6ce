// The one instance of T, made on first request.
public class LazyInstance<T> where T : new()
{
    static T sInstance;
    static bool sMade;

    public static T Instance
    {
        get
        {
            if (!sMade)
            {
                sInstance = new T();
                sMade = true;
            }
            return sInstance;
        }
    }
}
