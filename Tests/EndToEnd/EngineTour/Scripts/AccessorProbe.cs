using System;
using KorvaEngine;

// Prints, for each object of the level, what every quick accessor answers (the component's class
// or "null"), asked of the game object and of its transform, then loads the next level. Lines
// begin with "AccessorProbe: ".
public class AccessorProbe : MonoBehaviour
{
    static readonly string[] s_Objects = { "Main Camera", "Sun", "Body", "Box", "Speaker", "Label", "Badge", "Sparks", "Plain" };
    int m_Frames;

    void Start()
    {
        foreach (string name in s_Objects)
        {
            GameObject go = GameObject.Find(name);
            Component c = go.transform;
            Report(name + " object " + Describe(go.rigidbody, go.camera, go.light, go.animation, go.constantForce, go.renderer, go.audio,
                                                 go.guiText, go.networkView, go.guiElement, go.guiTexture, go.collider, go.hingeJoint,
                                                 go.particleEmitter, go.particleSystem));
            Report(name + " component " + Describe(c.rigidbody, c.camera, c.light, c.animation, c.constantForce, c.renderer, c.audio,
                                                    c.guiText, c.networkView, c.guiElement, c.guiTexture, c.collider, c.hingeJoint,
                                                    c.particleEmitter, c.particleSystem));
        }
    }

    void Update()
    {
        if (++m_Frames == 2)
            Application.LoadLevel(1);
    }

    static string Describe(params Component[] components)
    {
        string[] names = new string[components.Length];
        for (int i = 0; i < components.Length; ++i)
            names[i] = components[i] == null ? "null" : components[i].GetType().Name;
        return string.Join(" ", names);
    }

    static void Report(string line)
    {
        Console.WriteLine("AccessorProbe: " + line);
    }
}
