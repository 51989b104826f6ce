using System;
using System.Globalization;
using KorvaEngine;

// On the camera: prints each frame the time of the grower's clip (its animation is culled by the
// clip's bounds); turns the camera away after 30 frames and back after 60, and after 90 adds the
// lightmaps level (whose probe quits).
// Its culling mask is layers 0 and 8 from frame 10 to 19, every layer otherwise (what the
// terrains' culling is handed). Lines begin with "CullingProbe: ".
public class CullingProbe : MonoBehaviour
{
    int m_Frames;
    AnimationState m_State;

    void Start()
    {
        Animation animation = GameObject.Find("Grower").animation;
        m_State = animation["Grow"];
        Console.WriteLine("CullingProbe: culling " + (int)animation.cullingType + " playing " + animation.isPlaying);
    }

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 10)
            camera.cullingMask = (1 << 0) | (1 << 8);
        else if (m_Frames == 20)
            camera.cullingMask = -1;
        if (m_Frames == 30)
            transform.rotation = Quaternion.Euler(0, 180, 0);
        else if (m_Frames == 60)
            transform.rotation = Quaternion.identity;
        else if (m_Frames == 90)
            Application.LoadLevelAdditive("Lightmaps");
    }

    void LateUpdate()
    {
        Console.WriteLine("CullingProbe: frame " + m_Frames + " yaw " + Exact(transform.eulerAngles.y) + " time " + Exact(m_State.time));
    }

    static string Exact(float value)
    {
        return ((double)value).ToString("R", CultureInfo.InvariantCulture);
    }
}
