using System.Globalization;
using KorvaEngine;

// On the UI camera: logs after each frame's updates the colour of every watched widget, switches a
// button's enabled state and another button's tint component off at the frames given, and logs
// the messages a button message component sends here.
public class ControlsReport : MonoBehaviour
{
    public UITexture[] watched;
    public UIButton disabler;
    public int disableFrame;
    public UIButton midBlend;
    public int midBlendOffFrame;

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    void Update()
    {
        if (Time.frameCount == disableFrame)
        {
            disabler.isEnabled = false;
            Debug.Log("probe disabled frame " + Time.frameCount + " " + disabler.name);
        }
        if (Time.frameCount == midBlendOffFrame)
        {
            midBlend.enabled = false;
            Debug.Log("probe tint off frame " + Time.frameCount + " " + midBlend.name);
        }
    }

    void LateUpdate()
    {
        for (int i = 0; i < watched.Length; ++i)
        {
            Color c = watched[i].color;
            Debug.Log("probe colour frame " + Time.frameCount + " " + watched[i].name + " " + F(c.r) + " " + F(c.g) + " " + F(c.b) + " " +
                      F(c.a));
        }
    }

    void OnButtonMessage(GameObject sender)
    {
        Debug.Log("probe message frame " + Time.frameCount + " " + sender.name);
    }
}
