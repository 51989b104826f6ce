using System;
using QVXNetKit;

public partial class SharingManager
{
    static Action<string> sFinished;
    static Action sCancelled;

    // The platform's identifier of the activity the user shared through.
    public static event Action<string> sharingFinishedWithActivityTypeEvent
    {
        add { lock (typeof(SharingManager)) sFinished += value; }
        remove { lock (typeof(SharingManager)) sFinished -= value; }
    }

    public static event Action sharingCancelledEvent
    {
        add { lock (typeof(SharingManager)) sCancelled += value; }
        remove { lock (typeof(SharingManager)) sCancelled -= value; }
    }

    public void sharingFinishedWithActivityType(string activityType)
    {
        ActionFiring.Fire(sFinished, activityType);
    }

    public void sharingCancelled(string empty)
    {
        ActionFiring.Fire(sCancelled);
    }
}
