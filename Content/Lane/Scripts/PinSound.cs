using System;
using KorvaEngine;

// A pin knocks when the ball or another pin strikes it hard enough to hear; the first knock of
// the run is reported with its time, so that a capture of the sound can be checked against it.
public class PinSound : MonoBehaviour
{
    // Slower contacts (pins settling, a pin rocking against its neighbour) stay quiet.
    public float minimumSpeed = 0.3f;

    static bool s_Reported;

    void OnCollisionEnter(Collision collision)
    {
        string tag = collision.gameObject.tag;
        if ((tag != "Ball" && tag != "Pin") || collision.relativeVelocity.magnitude < minimumSpeed)
            return;
        GetComponent<AudioSource>().Play();
        if (!s_Reported)
        {
            s_Reported = true;
            Console.WriteLine("PinSound: first knock at " + FourDecimals.Format(Time.time));
        }
    }
}
