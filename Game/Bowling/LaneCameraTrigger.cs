using KorvaEngine;

// A trigger along the lane that tells the camera rig when the ball enters and leaves the tracking
// stretch.
public class LaneCameraTrigger : MonoBehaviour
{
    public LaneCamera rig;

    void OnTriggerEnter(Collider other)
    {
        if (rig != null && other.CompareTag(LaneTags.Ball))
            rig.BeginTrack();
    }

    void OnTriggerExit(Collider other)
    {
        if (rig != null && other.CompareTag(LaneTags.Ball))
            rig.EndTrack();
    }
}
