using System;
using System.Globalization;
using KorvaEngine;

// Starts the tween level's groups by touch and prints what they do, every line beginning with
// "TweenProbe: ". A first touch in the middle of the screen moves the cube to (10, 0, 0) in one
// second with Tween.MoveTo and tweens the driven quad's colour to that of the reference quad, then
// prints every frame's delta time, the cube's x and its tween count. A first touch on the right
// instead creates the camera fade object, prints what it shows, tries a second one and fades the
// screen to black in one second; it also starts the look, shake and punch objects, colours the lamp
// and its two child lamps, fades the speaker's volume and plays the speaker's clip as a looping
// one-shot on the shooter, which has no source, for two passes. Every frame it prints where the
// scene's tween examples have moved and turned.
public class TweenProbe : MonoBehaviour
{
    GameObject m_Cube;
    bool m_Launched;
    GameObject m_Fade;
    GameObject m_MoveExample;
    GameObject m_RotateExample;
    GameObject m_Speaker;
    GameObject m_Shooter;
    GameObject m_Looker;
    GameObject m_Shaker;
    GameObject m_Puncher;
    GameObject m_Lamp;
    int m_Passes;

    void Start()
    {
        m_Cube = GameObject.Find("Cube");
        m_MoveExample = GameObject.Find("Move example");
        m_RotateExample = GameObject.Find("Rotate example");
        Report("start x " + Exact(m_Cube.transform.position.x));
    }

    void Update()
    {
        if (m_Launched)
            return;
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase != TouchPhase.Began)
                continue;
            m_Launched = true;
            if (touch.position.x > Screen.width * 0.75f)
            {
                StartFade();
                return;
            }
            Tween.MoveTo(m_Cube, Tween.MakeArgs("position", new Vector3(10, 0, 0), "duration", 1f,
                                                "completemessage", "OnMoveComplete", "completemessagetarget", gameObject));
            Report("launched in frame " + Time.frameCount + " registry " + Tween.registry.Count);
            // The driven quad's colour overshoots on the way and must end exactly on its reference's.
            Tween.ColorTo(GameObject.Find("Driven"), Tween.MakeArgs("color", new Color(0.7f, 0.3f, 0.9f, 1f), "duration", 0.5f, "ease", "outElastic"));
            return;
        }
    }

    void StartFade()
    {
        m_Fade = Tween.CreateCameraFade();
        var texture = (Texture2D)m_Fade.guiTexture.texture;
        Color corner = texture.GetPixel(0, 0);
        Report("fade screen " + Screen.width + "x" + Screen.height + " texture " + texture.width + "x" + texture.height + " " +
               texture.format + " pixel " + Exact(corner.r) + " " + Exact(corner.g) + " " + Exact(corner.b) + " " + Exact(corner.a) +
               " z " + Exact(m_Fade.transform.position.z) + " alpha " + Exact(m_Fade.guiTexture.color.a));
        Report("second create " + (Tween.CreateCameraFade() == null ? "nothing" : "an object"));
        Tween.CameraFadeTo(1f, 1f);
        Report("fading registry " + Tween.Count("colorto"));
        // Look from y 350 to a point facing y 10, a shake and a punch.
        m_Looker = GameObject.Find("Looker");
        float yaw = 10f * Mathf.Deg2Rad;
        Tween.LookTo(m_Looker, Tween.MakeArgs("lookat", new Vector3(Mathf.Sin(yaw), 0, Mathf.Cos(yaw)), "duration", 0.5f, "ease", "linear"));
        Report("look from " + Exact(m_Looker.transform.eulerAngles.y));
        m_Shaker = GameObject.Find("Shaker");
        Tween.ShakePosition(m_Shaker, new Vector3(1, 0, 0), 0.5f);
        m_Puncher = GameObject.Find("Puncher");
        Tween.PunchPosition(m_Puncher, new Vector3(0, -2, 0), 0.5f);
        // The lamp and its two child lamps, coloured as one.
        m_Lamp = GameObject.Find("Lamp");
        Tween.ColorTo(m_Lamp, new Color(1, 0, 0, 1), 0.5f);
        Report("lamps colouring " + Tween.Count("colorto"));
        // The speaker's volume alone fades; its clip, played by a source-less object at pitch 2,
        // passes twice with half a second between.
        m_Speaker = GameObject.Find("Speaker");
        Tween.AudioTo(m_Speaker, Tween.MakeArgs("volume", 0f, "duration", 0.5f));
        m_Shooter = GameObject.Find("Shooter");
        Tween.OneShot(m_Shooter, Tween.MakeArgs("audioclip", m_Speaker.audio.clip, "pitch", 2, "volume", 0.5, "delay", 0.5,
                                                "loop", "loop", "completemessage", "OnShotPass", "completemessagetarget", gameObject));
    }

    void OnShotPass()
    {
        ++m_Passes;
        Report("shot pass " + m_Passes + " frame " + Time.frameCount + " time " + Exact(Time.time));
        if (m_Passes == 2)
            Tween.Stop(m_Shooter);
    }

    void LateUpdate()
    {
        Vector3 forward = m_RotateExample.transform.forward;
        Report("example frame " + Time.frameCount + " move x " + Exact(m_MoveExample.transform.position.x) + " forward " +
               Exact(forward.y) + " " + Exact(forward.z));
        if (m_Fade != null)
        {
            Report("fade frame " + Time.frameCount + " alpha " + Exact(m_Fade.guiTexture.color.a) + " tweens " + Tween.Count());
            if (Time.frameCount == 100)
            {
                string lamps = "";
                foreach (Light light in m_Lamp.GetComponentsInChildren<Light>())
                    lamps += " " + Exact(light.color.r) + "," + Exact(light.color.g) + "," + Exact(light.color.b);
                Vector3 shaken = m_Shaker.transform.position, punched = m_Puncher.transform.position;
                Report("motion look " + Exact(m_Looker.transform.eulerAngles.y) + " shake " + Exact(shaken.x) + " " + Exact(shaken.y) + " " +
                       Exact(shaken.z) + " punch " + Exact(punched.x) + " " + Exact(punched.y) + " " + Exact(punched.z) + " lamps" + lamps);
            }
            AudioSource source = m_Shooter.GetComponent<AudioSource>();
            Report("shot frame " + Time.frameCount + " time " + Exact(Time.time) + " oneshots " + Tween.Count("oneshot") +
                   (source != null ? " source pitch " + Exact(source.pitch) + " awake " + source.playOnAwake : " no source"));
            Report("speaker frame " + Time.frameCount + " volume " + Exact(m_Speaker.audio.volume) + " pitch " + Exact(m_Speaker.audio.pitch));
            return;
        }
        if (m_Launched)
            Report("frame " + Time.frameCount + " dt " + Exact(Time.deltaTime) + " x " + Exact(m_Cube.transform.position.x) +
                   " tweens " + m_Cube.GetComponents(typeof(Tween)).Length);
    }

    void OnMoveComplete()
    {
        Report("complete in frame " + Time.frameCount + " registry " + Tween.registry.Count + " x " +
               Exact(m_Cube.transform.position.x));
        Color driven = GameObject.Find("Driven").renderer.material.color;
        Report("driven colour " + Exact(driven.r) + " " + Exact(driven.g) + " " + Exact(driven.b) + " " + Exact(driven.a));
    }

    // A single's exact value.
    static string Exact(float value)
    {
        return ((double)value).ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Console.WriteLine("TweenProbe: " + line);
    }
}
