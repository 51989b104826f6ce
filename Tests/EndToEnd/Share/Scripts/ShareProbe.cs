using KorvaEngine;

// The level's share button: a tap shares as the match result does; after it, the probe logs when
// the share helper is gone (finished at once, or on the service's reply).
public class ShareProbe : MonoBehaviour
{
    int tapFrame = -1;
    bool helperSeen;

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
            {
                Debug.Log("Share: tap at frame " + Time.frameCount);
                tapFrame = Time.frameCount;
                helperSeen = true;
                ShareHelper.Share(true);
            }
        }
        // From two frames on, so that the touch script's wait after the tap sees a share that
        // finishes at once.
        if (tapFrame < 0 || Time.frameCount < tapFrame + 2)
            return;
        bool helper = GameObject.Find(ShareHelper.ObjectName) != null;
        if (helperSeen && !helper)
            Debug.Log("Share: helper gone at frame " + Time.frameCount);
        helperSeen = helper;
    }
}
