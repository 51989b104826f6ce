using System;
using QVXNetKit;

public partial class MurmurManager
{
    static Action<string> sLoginSucceeded;
    static Action<string> sLoginFailed;
    static Action<object> sRequestSucceeded;
    static Action<string> sRequestFailed;
    static Action<bool> sSheetCompleted;

    // Runs the class initialisation, which registers the receiver object.
    public static void EnsureRegistered()
    {
    }

    // The user name.
    public static event Action<string> loginSucceededEvent
    {
        add { lock (typeof(MurmurManager)) sLoginSucceeded += value; }
        remove { lock (typeof(MurmurManager)) sLoginSucceeded -= value; }
    }

    public static event Action<string> loginFailedEvent
    {
        add { lock (typeof(MurmurManager)) sLoginFailed += value; }
        remove { lock (typeof(MurmurManager)) sLoginFailed -= value; }
    }

    // The decoded response: a dictionary, a list or a value.
    public static event Action<object> requestSucceededEvent
    {
        add { lock (typeof(MurmurManager)) sRequestSucceeded += value; }
        remove { lock (typeof(MurmurManager)) sRequestSucceeded -= value; }
    }

    public static event Action<string> requestFailedEvent
    {
        add { lock (typeof(MurmurManager)) sRequestFailed += value; }
        remove { lock (typeof(MurmurManager)) sRequestFailed -= value; }
    }

    // Whether the compose sheet sent the message.
    public static event Action<bool> murmurSheetCompletedEvent
    {
        add { lock (typeof(MurmurManager)) sSheetCompleted += value; }
        remove { lock (typeof(MurmurManager)) sSheetCompleted -= value; }
    }

    public void loginSucceeded(string userName)
    {
        ActionFiring.Fire(sLoginSucceeded, userName);
    }

    public void loginFailed(string reason)
    {
        ActionFiring.Fire(sLoginFailed, reason);
    }

    public void requestSucceeded(string response)
    {
        if (sRequestSucceeded != null)
            ActionFiring.Fire(sRequestSucceeded, RestJson.Decode(response));
    }

    public void requestFailed(string error)
    {
        ActionFiring.Fire(sRequestFailed, error);
    }

    public void murmurSheetCompleted(string sent)
    {
        ActionFiring.Fire(sSheetCompleted, sent == "1");
    }
}
