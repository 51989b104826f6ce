using System;
using System.Globalization;
using KorvaEngine;

// On the first touch moves the cube to (10, 0, 0) in one second with Tween.MoveTo and tweens the
// driven cube's colour to that of the reference cube, then prints
// every frame's delta time, the cube's x and its tween count. A first touch on the right of the
// screen instead creates the camera fade object, prints what it shows, tries a second one, and
// fades the screen to black in one second, printing the fade's alpha every frame; it also adds the
// tween example components and prints where they move and turn. Every line it
// prints begins with "TweenProbe: ".
public class TweenProbe : MonoBehaviour
{
    GameObject m_Cube;
    bool m_Launched;
    GameObject m_Fade;
    GameObject m_MoveExample;
    GameObject m_RotateExample;
    GameObject m_Speaker;
    GameObject m_Looker;
    GameObject m_Shaker;
    GameObject m_Puncher;
    GameObject m_Lamp;

    void Start()
    {
        m_Cube = GameObject.Find("Cube");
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
            // The driven cube's colour overshoots on the way and must end exactly on its reference's.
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
        // The examples, added by name as a scene would have them.
        m_MoveExample = new GameObject("Move example");
        m_MoveExample.AddComponent("TweenMoveExample");
        m_RotateExample = new GameObject("Rotate example");
        m_RotateExample.AddComponent("TweenRotateExample");
        new GameObject("Example info").AddComponent("TweenExampleInfo");
        // Look, shake and punch objects, and a lamp with two child lamps coloured as one.
        m_Looker = new GameObject("Looker");
        m_Looker.transform.eulerAngles = new Vector3(0, 350, 0);
        float yaw = 10f * Mathf.Deg2Rad;
        Tween.LookTo(m_Looker, Tween.MakeArgs("lookat", new Vector3(Mathf.Sin(yaw), 0, Mathf.Cos(yaw)), "duration", 0.5f, "ease", "linear"));
        m_Shaker = new GameObject("Shaker");
        m_Shaker.transform.position = new Vector3(1, 2, 3);
        Tween.ShakePosition(m_Shaker, new Vector3(1, 0, 0), 0.5f);
        m_Puncher = new GameObject("Puncher");
        Tween.PunchPosition(m_Puncher, new Vector3(0, -2, 0), 0.5f);
        m_Lamp = new GameObject("Lamp", typeof(Light));
        for (int i = 0; i < 2; ++i)
            new GameObject("Child lamp", typeof(Light)).transform.parent = m_Lamp.transform;
        Tween.ColorTo(m_Lamp, new Color(1, 0, 0, 1), 0.5f);
        Report("lamps colouring " + Tween.Count("colorto"));
        // A 3 s tone of 440 Hz played once at pitch 2 on an object without a source.
        m_Speaker = new GameObject("Speaker");
        Tween.OneShot(m_Speaker, Tween.MakeArgs("audioclip", Tone(3f), "pitch", 2, "volume", 0.5));
    }

    static AudioClip Tone(float seconds)
    {
        const int rate = 44100;
        int samples = (int)(seconds * rate);
        AudioClip clip = AudioClip.CreateUserClip("tone 440", samples, 1, rate, false, false);
        var data = new float[samples];
        for (int i = 0; i < samples; ++i)
            data[i] = Mathf.Sin(2f * Mathf.PI * 440f * i / rate);
        clip.SetData(data, 0);
        return clip;
    }

    void LateUpdate()
    {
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
            AudioSource source = m_Speaker.GetComponent<AudioSource>();
            Report("shot frame " + Time.frameCount + " time " + Exact(Time.time) + " oneshots " + Tween.Count("oneshot") +
                   (source != null ? " source pitch " + Exact(source.pitch) + " awake " + source.playOnAwake : " no source"));
            Vector3 forward = m_RotateExample.transform.forward;
            Report("example frame " + Time.frameCount + " move x " + Exact(m_MoveExample.transform.position.x) + " forward " +
                   Exact(forward.y) + " " + Exact(forward.z));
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
